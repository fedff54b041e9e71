/*
 * Lays out a scrolling table of sections, each with an optional header, its rows and an optional
 * footer, between an optional table header and table footer. reloadData and the per-section and
 * per-row updates measure sections through the data source and delegate into m_sections. restack
 * then gives each section its top and fills m_sectionBottoms for binary search, and
 * updateContentSize sizes the content. layoutContent finds the rows in view, keeps or requests
 * cells through the reuse pool, and places headers and footers, pinning the top header in a plain
 * table. pressed, moved and cellTapped drive swipe-to-delete and selection, and a section index
 * strip on the right edge scrolls to a section.
 */
#include "platform/TableView.h"

#include "platform/SystemStyle.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TableViewHeaderFooterView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

// A section index title equal to this string is drawn as the magnifier glyph instead of as text.
const QString TableView::kIndexSearch = QStringLiteral("{search}");

namespace {

// Reuse identifiers of the plain title views built from data-source titles, so makeHeader and
// makeFooter can dequeue them from the pool again.
const QString kTitleHeaderIdentifier = QStringLiteral("pmqTableTitleHeader");
const QString kTitleFooterIdentifier = QStringLiteral("pmqTableTitleFooter");
// A swipe this far to the left shows the delete button.
constexpr qreal kSwipeDistance = 30.0;

} // namespace

// The section index along the table's right edge: one short title per entry; touching or
// dragging over it jumps to the entry under the finger.
class TableViewSectionIndex : public QWidget
{
public:
    // `chosen` is called with an entry's index each time the finger moves onto a different entry.
    TableViewSectionIndex(QWidget *parent, std::function<void(int)> chosen)
        : QWidget(parent)
        , m_chosen(std::move(chosen))
    {
        setObjectName(QStringLiteral("sectionIndex"));
    }

    // Rebuilds every label from scratch, so the label list and m_titles stay index-aligned; a
    // kIndexSearch title gets the 12-pixel magnifier instead of text.
    void setTitles(const QStringList &titles)
    {
        qDeleteAll(m_labels);
        m_labels.clear();
        m_titles = titles;
        const QColor ink = SystemStyle::darkText();
        for (const QString &title : titles) {
            auto *label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(SystemStyle::boldFont(11));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, ink);
            label->setPalette(palette);
            if (title == TableView::kIndexSearch) {
                label->setObjectName(QStringLiteral("sectionIndexSearch"));
                label->setPixmap(SystemStyle::searchGlyph(12, ink));
            } else {
                label->setText(title);
            }
            label->show();
            m_labels.append(label);
        }
        layoutLabels();
    }

    QStringList titles() const { return m_titles; }

    // Entries are at most 16 pixels tall and the column is centred vertically: with a height of
    // 300 and 10 titles, entry is 16 and top is (300 - 160) / 2 = 70.
    void layoutLabels()
    {
        const int n = int(m_labels.size());
        if (n == 0)
            return;
        const int entry = std::min(16, height() / n);
        const int top = (height() - entry * n) / 2;
        for (int i = 0; i < n; ++i)
            m_labels.at(i)->setGeometry(0, top + i * entry, width(), entry);
    }

protected:
    void resizeEvent(QResizeEvent *) override { layoutLabels(); }
    void mousePressEvent(QMouseEvent *event) override { choose(event->position().y()); }
    void mouseMoveEvent(QMouseEvent *event) override { choose(event->position().y()); }
    // Forgetting the last entry lets the next touch report even the same entry again.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        m_last = -1;
    }

private:
    // Finds the label whose rows contain y; bottom() + 1 turns QRect's inclusive bottom into an
    // exclusive one. It calls back only when the entry differs from the last one reported, and a y
    // in the margins above or below the labels reports nothing.
    void choose(qreal y)
    {
        for (int i = 0; i < m_labels.size(); ++i) {
            const QRect r = m_labels.at(i)->geometry();
            if (y >= r.top() && y < r.bottom() + 1) {
                if (i != m_last && m_chosen)
                    m_chosen(i);
                m_last = i;
                return;
            }
        }
    }

    QStringList m_titles;
    QList<QLabel *> m_labels;
    std::function<void(int)> m_chosen;
    // Index last reported during this touch, or -1 after a release.
    int m_last = -1;
};

// ---- geometry of one section

qreal TableView::Section::rowsHeight() const
{
    // A fixedHeight of 0 or more marks a section whose rows all share that height. Otherwise
    // rowEnds holds running sums, rowEnds[i] being the bottom of row i measured from the rows'
    // top.
    if (fixedHeight >= 0)
        return fixedHeight * rows;
    return rowEnds.empty() ? 0 : rowEnds.back();
}

qreal TableView::Section::rowTop(int row) const
{
    if (fixedHeight >= 0)
        return rowsTop() + fixedHeight * row;
    // Row 0 starts at rowsTop, and row r starts where row r-1 ends: with rowEnds {44, 100, 144},
    // row 2 starts at rowsTop + 100.
    return rowsTop() + (row <= 0 ? 0 : rowEnds[size_t(row - 1)]);
}

qreal TableView::Section::rowBottom(int row) const
{
    if (fixedHeight >= 0)
        return rowsTop() + fixedHeight * (row + 1);
    // row must be a valid row here, since it indexes rowEnds directly.
    return rowsTop() + rowEnds[size_t(row)];
}

int TableView::Section::rowAt(qreal y) const
{
    // Gives -1 for a section without rows. Otherwise the result is always in range: a y above the
    // rows gives row 0 and one below them gives the last row.
    if (rows <= 0)
        return -1;
    const qreal local = y - rowsTop();
    int row = 0;
    // With a fixed height of 0 neither branch runs, so every y maps to row 0.
    if (fixedHeight > 0) {
        row = int(std::floor(local / fixedHeight));
    } else if (fixedHeight < 0) {
        // upper_bound finds the first row ending after local, so a y exactly on a row's bottom
        // belongs to the next row: with rowEnds {44, 100}, a local y of 44 gives row 1.
        row = int(std::upper_bound(rowEnds.begin(), rowEnds.end(), local) - rowEnds.begin());
    }
    return std::clamp(row, 0, rows - 1);
}

// ---- the table

TableView::TableView(QWidget *parent)
    : ScrollView(parent)
{
    init();
}

TableView::TableView(Style style, QWidget *parent)
    : ScrollView(parent)
    , m_style(style)
{
    init();
}

// Both constructors share this setup; vertical bouncing is on even when the content is shorter
// than the view.
void TableView::init()
{
    setObjectName(QStringLiteral("tableView"));
    setAlwaysBounceVertical(true);
    viewport()->setAutoFillBackground(true);
}

TableView::~TableView()
{
    // With m_laidOut cleared, any layoutContent reached while the children are torn down returns
    // at once.
    m_laidOut = false;
    m_pool.clear();
}

TableView::Style TableView::style() const
{
    return m_style;
}

TableViewDataSource *TableView::dataSource() const
{
    return liveDataSource();
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
}

TableViewDelegate *TableView::delegate() const
{
    return liveDelegate();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_delegate = delegate;
}

// Every internal use of the data source and delegate goes through these two accessors.
TableViewDataSource *TableView::liveDataSource() const
{
    return m_dataSource.get();
}

TableViewDelegate *TableView::liveDelegate() const
{
    return m_delegate.get();
}

qreal TableView::rowHeight() const
{
    return m_rowHeight;
}

void TableView::setRowHeight(qreal height)
{
    // A negative height is stored as 0. The value is used at the next measurement; rows already
    // measured keep their heights.
    m_rowHeight = std::max<qreal>(0, height);
}

qreal TableView::sectionHeaderHeight() const
{
    return m_headerHeight;
}

void TableView::setSectionHeaderHeight(qreal height)
{
    // Used only for sections whose delegate gives no header height but whose data source gives a
    // title; negative values are clamped to 0.
    m_headerHeight = std::max<qreal>(0, height);
}

qreal TableView::sectionFooterHeight() const
{
    return m_footerHeight;
}

void TableView::setSectionFooterHeight(qreal height)
{
    m_footerHeight = std::max<qreal>(0, height);
}

TableView::SeparatorStyle TableView::separatorStyle() const
{
    return m_separatorStyle;
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    // The style applies at once to the cells on screen, and updateCells gives it to cells created
    // later.
    m_separatorStyle = style;
    for (TableViewCell *cell : std::as_const(m_cells))
        cell->setSeparatorVisible(style == SeparatorStyle::SingleLine);
}

QWidget *TableView::tableHeaderView() const
{
    return m_tableHeader;
}

void TableView::setTableHeaderView(QWidget *view)
{
    // The old header is only hidden, not deleted or reparented. The new one moves into the content
    // view at the viewport's full width and keeps its own height, which pushes every section down
    // through restack(0).
    if (m_tableHeader && m_tableHeader != view)
        m_tableHeader->hide();
    m_tableHeader = view;
    if (view) {
        view->setParent(contentView());
        view->setGeometry(0, 0, viewportSize().width(), view->height());
        view->show();
    }
    restack(0);
    updateContentSize();
    layoutContent();
}

QWidget *TableView::tableFooterView() const
{
    return m_tableFooter;
}

void TableView::setTableFooterView(QWidget *view)
{
    // The footer is only parented and shown here; updateContentSize places it directly under the
    // last section and adds its height to the content.
    if (m_tableFooter && m_tableFooter != view)
        m_tableFooter->hide();
    m_tableFooter = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    updateContentSize();
    layoutContent();
}

// ---- measuring

void TableView::measureRows(Section &section, int index, int firstRow)
{
    // Measures rows firstRow..rows-1 of section `index`. With firstRow 0 the section starts over
    // as fixed-height at m_rowHeight; with a larger firstRow the earlier rows keep their
    // measurements and the new ones are appended after them.
    TableViewDelegate *delegate = liveDelegate();
    const int rows = section.rows;
    if (firstRow == 0) {
        section.fixedHeight = m_rowHeight;
        section.rowEnds.clear();
    }
    // Without a delegate, every row keeps m_rowHeight.
    if (!delegate || rows <= firstRow)
        return;
    std::vector<qreal> heights;
    heights.reserve(size_t(rows - firstRow));
    const qreal first = delegate->tableViewHeightForRowAtIndexPath(this, IndexPath::forRow(firstRow, index));
    if (first < 0) {
        // A delegate without heights answers negative for every row: one answer is enough.
        heights.assign(size_t(rows - firstRow), m_rowHeight);
    } else {
        heights.push_back(first);
        for (int row = firstRow + 1; row < rows; ++row) {
            const qreal h = delegate->tableViewHeightForRowAtIndexPath(this, IndexPath::forRow(row, index));
            // A negative answer for a later row falls back to m_rowHeight.
            heights.push_back(h < 0 ? m_rowHeight : h);
        }
    }
    const bool uniform = std::all_of(heights.begin(), heights.end(), [&](qreal h) { return h == heights.front(); });
    // The section stays in fixed mode only when every new height is equal and, when appending,
    // equal to the height the earlier rows already share. Appending two 44-pixel rows to a
    // 44-pixel section keeps it fixed, while appending one 60-pixel row switches it to running
    // sums.
    if (uniform && (firstRow == 0 || heights.front() == section.fixedHeight)) {
        // One height for the whole section: a row's place is a multiplication.
        section.fixedHeight = heights.front();
        return;
    }
    // Mixed heights: running sums, so a row's place is one look-up and a point's row a binary search.
    if (section.fixedHeight >= 0) {
        // When converting from fixed mode, the rows already measured are first written out as
        // running sums before fixedHeight becomes -1: three 44-pixel rows give {44, 88, 132}.
        const qreal fixed = section.fixedHeight;
        section.rowEnds.resize(size_t(firstRow));
        for (int row = 0; row < firstRow; ++row)
            section.rowEnds[size_t(row)] = fixed * (row + 1);
        section.fixedHeight = -1;
    }
    // The new sums continue from the last existing end.
    qreal sum = section.rowEnds.empty() ? 0 : section.rowEnds.back();
    for (qreal h : heights) {
        sum += h;
        section.rowEnds.push_back(sum);
    }
}

TableView::Section TableView::measureSection(int index)
{
    Section section;
    TableViewDataSource *source = liveDataSource();
    TableViewDelegate *delegate = liveDelegate();
    // Without a data source, the section is empty, with no rows, header or footer.
    if (!source)
        return section;
    // A negative row count becomes 0.
    section.rows = std::max(0, source->tableViewNumberOfRowsInSection(this, index));
    const qreal header = delegate ? delegate->tableViewHeightForHeaderInSection(this, index) : -1;
    const qreal footer = delegate ? delegate->tableViewHeightForFooterInSection(this, index) : -1;
    // A delegate height of 0 or more wins. Otherwise a non-empty title gets the table's default
    // height, and no title means no header. hasHeader and hasFooter are just height > 0, so a
    // delegate answering 0 hides the view.
    section.headerHeight = header >= 0 ? header
                                       : (source->tableViewTitleForHeaderInSection(this, index).isEmpty() ? 0 : m_headerHeight);
    section.footerHeight = footer >= 0 ? footer
                                       : (source->tableViewTitleForFooterInSection(this, index).isEmpty() ? 0 : m_footerHeight);
    section.hasHeader = section.headerHeight > 0;
    section.hasFooter = section.footerHeight > 0;
    measureRows(section, index, 0);
    return section;
}

void TableView::restack(int fromSection)
{
    // Marks cell placement stale, so the next layoutContent repositions cells even when the same
    // rows stay in view.
    m_placementDirty = true;
    qreal top = m_tableHeader ? m_tableHeader->height() : 0;
    const int n = int(m_sections.size());
    m_sectionBottoms.resize(size_t(n));
    // A fromSection of 0 or out of range restacks everything from under the table header. A
    // fromSection equal to n moves nothing but still marks placement dirty.
    if (fromSection > 0 && fromSection <= n)
        top = m_sections[size_t(fromSection - 1)].bottom();
    else
        fromSection = 0;
    for (int i = fromSection; i < n; ++i) {
        m_sections[size_t(i)].top = top;
        top = m_sections[size_t(i)].bottom();
        // The bottoms are kept in order for the binary search in sectionAt.
        m_sectionBottoms[size_t(i)] = top;
    }
}

void TableView::updateContentSize()
{
    m_placementDirty = true;
    // The content height is the end of the sections (or the table header alone) plus the table
    // footer, which sits right under the last section. Both table views are stretched to the
    // viewport width.
    const qreal sectionsEnd = m_sections.empty() ? (m_tableHeader ? m_tableHeader->height() : 0)
                                                 : m_sections.back().bottom();
    const int width = viewportSize().width();
    if (m_tableHeader)
        m_tableHeader->setGeometry(0, 0, width, m_tableHeader->height());
    qreal height = sectionsEnd;
    if (m_tableFooter) {
        m_tableFooter->setGeometry(0, int(std::lround(sectionsEnd)), width, m_tableFooter->height());
        height += m_tableFooter->height();
    }
    setContentSize(QSizeF(width, height));
}

int TableView::sectionAt(qreal y) const
{
    if (m_sections.empty())
        return -1;
    // Finds the first section whose bottom lies past y. A y exactly on a bottom belongs to the
    // next section, and a y below every section gives the last one; -1 comes back only when there
    // are no sections.
    const auto it = std::upper_bound(m_sectionBottoms.begin(), m_sectionBottoms.end(), y);
    return std::min(int(it - m_sectionBottoms.begin()), int(m_sections.size()) - 1);
}

// ---- reloading

void TableView::dropHeaderFooter(QWidget *view)
{
    if (!view)
        return;
    // Views with a reuse identifier go back to the pool, where makeHeader, makeFooter or the
    // delegate can dequeue them. Any other view is hidden and its deletion is deferred to the
    // event loop.
    if (auto *reusable = qobject_cast<ReusableView *>(view); reusable && !reusable->reuseIdentifier().isEmpty()) {
        m_pool.enqueue(reusable);
        return;
    }
    view->hide();
    view->deleteLater();
}

void TableView::enqueueCell(TableViewCell *cell)
{
    // Any open delete button is closed before pooling, so a reused cell never comes back showing
    // one.
    cell->hideDeleteButton();
    m_pool.enqueue(cell);
}

void TableView::dropSectionViews(int section)
{
    // Pools every cell of `section`. take() also removes the header and footer entries, and a
    // missing entry gives nullptr, which dropHeaderFooter ignores.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key().section == section) {
            enqueueCell(it.value());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    dropHeaderFooter(m_headers.take(section));
    dropHeaderFooter(m_footers.take(section));
}

void TableView::dropAll()
{
    for (TableViewCell *cell : std::as_const(m_cells))
        enqueueCell(cell);
    m_cells.clear();
    for (QWidget *view : std::as_const(m_headers))
        dropHeaderFooter(view);
    m_headers.clear();
    for (QWidget *view : std::as_const(m_footers))
        dropHeaderFooter(view);
    m_footers.clear();
    // The swipe-to-delete row is forgotten, since its cell has been pooled.
    m_editing.reset();
}

void TableView::reloadData()
{
    // Full rebuild: every view is pooled and every section is measured again from the data source.
    dropAll();
    m_sections.clear();
    TableViewDataSource *source = liveDataSource();
    const int count = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
    m_sections.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_sections.push_back(measureSection(i));
    restack(0);
    m_laidOut = true;
    // The selection survives only if its row still exists in the newly measured sections.
    if (m_selected && (m_selected->section >= count || m_selected->row >= numberOfRowsInSection(m_selected->section)))
        m_selected.reset();
    updateSectionIndex();
    updateContentSize();
    // A shorter list than before is not left scrolled past its end (unless the user holds it).
    if (!isScrolling()) {
        const QPointF max = maximumContentOffset();
        const QPointF offset = contentOffset();
        if (offset.y() > max.y() || offset.x() > max.x())
            setContentOffset(QPointF(std::min(offset.x(), max.x()), std::min(offset.y(), max.y())));
    }
    layoutContent();
}

void TableView::reloadSections(const QList<int> &sections)
{
    TableViewDataSource *source = liveDataSource();
    // A table never reloaded, a missing data source or any change in the section count falls back
    // to reloadData, since per-section updates assume the section indices keep their meaning.
    if (!m_laidOut || !source || source->numberOfSectionsInTableView(this) != int(m_sections.size())) {
        reloadData();
        return;
    }
    // first starts past the end. Each out-of-range index is skipped, and restacking from the
    // lowest changed section is enough because the sections above it keep their tops.
    int first = int(m_sections.size());
    for (int s : sections) {
        if (s < 0 || s >= int(m_sections.size()))
            continue;
        m_sections[size_t(s)] = measureSection(s);
        dropSectionViews(s);
        // A delete button in a reloaded section is forgotten along with its cell.
        if (m_editing && m_editing->section == s)
            m_editing.reset();
        first = std::min(first, s);
    }
    restack(first);
    updateContentSize();
    layoutContent();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    TableViewDataSource *source = liveDataSource();
    if (!m_laidOut || !source || source->numberOfSectionsInTableView(this) != int(m_sections.size())) {
        reloadData();
        return;
    }
    // Groups the new rows by section, so each section is counted and measured once.
    QHash<int, QList<int>> bySection;
    for (const IndexPath &path : indexPaths)
        bySection[path.section].append(path.row);
    int first = int(m_sections.size());
    for (auto it = bySection.cbegin(); it != bySection.cend(); ++it) {
        const int s = it.key();
        if (s < 0 || s >= int(m_sections.size()))
            continue;
        Section &section = m_sections[size_t(s)];
        const int before = section.rows;
        const int after = std::max(0, source->tableViewNumberOfRowsInSection(this, s));
        // A section counts as appended to only when its row count grew by exactly the number of
        // paths and each path is at or past the old count: 5 rows, paths {5, 6} and now 7 rows.
        const bool appended = after == before + int(it.value().size())
                              && std::all_of(it.value().begin(), it.value().end(), [&](int row) { return row >= before; });
        if (appended) {
            // The rows shown stay as they are; only the new ones are measured.
            section.rows = after;
            measureRows(section, s, before);
        } else {
            // Otherwise the section is measured anew and its views are dropped, since rows may
            // have shifted.
            m_sections[size_t(s)] = measureSection(s);
            dropSectionViews(s);
        }
        first = std::min(first, s);
    }
    restack(first);
    updateContentSize();
    layoutContent();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    // Each touched section is reloaded once. reloadSections measures from the data source, so it
    // must already report the smaller counts. The selection is cleared only when it is one of the
    // deleted paths.
    QList<int> sections;
    for (const IndexPath &path : indexPaths) {
        if (!sections.contains(path.section))
            sections.append(path.section);
        if (m_selected && *m_selected == path)
            m_selected.reset();
    }
    m_editing.reset();
    reloadSections(sections);
}

// ---- reuse

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    // The qobject_cast gives nullptr when the pooled view under that identifier is not a cell.
    return qobject_cast<TableViewCell *>(m_pool.dequeue(identifier));
}

ReusableView *TableView::dequeueReusableHeaderFooterViewWithIdentifier(const QString &identifier)
{
    return m_pool.dequeue(identifier);
}

const ReusePool &TableView::reusePool() const
{
    return m_pool;
}

// ---- queries

int TableView::numberOfSections() const
{
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return m_sections[size_t(section)].rows;
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    // Gives an empty rect for any path outside the measured rows; coordinates are in the content
    // view.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return QRectF();
    const Section &s = m_sections[size_t(indexPath.section)];
    const qreal top = s.rowTop(indexPath.row);
    return QRectF(0, top, viewportSize().width(), s.rowBottom(indexPath.row) - top);
}

QRectF TableView::rectForSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section &s = m_sections[size_t(section)];
    return QRectF(0, s.top, viewportSize().width(), s.bottom() - s.top);
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section &s = m_sections[size_t(section)];
    return QRectF(0, s.top, viewportSize().width(), s.headerHeight);
}

QRectF TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section &s = m_sections[size_t(section)];
    // The footer is the last footerHeight of the section's height.
    return QRectF(0, s.bottom() - s.footerHeight, viewportSize().width(), s.footerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &point) const
{
    const int section = sectionAt(point.y());
    if (section < 0)
        return std::nullopt;
    const Section &s = m_sections[size_t(section)];
    // Points in a section's header or footer, or in a section without rows, give no path.
    if (s.rows == 0 || point.y() < s.rowsTop() || point.y() >= s.rowsTop() + s.rowsHeight())
        return std::nullopt;
    return IndexPath::forRow(s.rowAt(point.y()), section);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths;
    // Only laid-out cells are checked. m_cells also holds the extra row just below the view, which
    // the intersection test filters out, and the hash's order is undefined, hence the sort.
    const QRectF visible = visibleContentRect();
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (rectForRowAtIndexPath(it.key()).intersects(visible))
            paths.append(it.key());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleRows())
        cells.append(m_cells.value(path));
    return cells;
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    return m_cells.value(indexPath, nullptr);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

QWidget *TableView::headerViewForSection(int section) const
{
    return m_headers.value(section, nullptr);
}

QWidget *TableView::footerViewForSection(int section) const
{
    return m_footers.value(section, nullptr);
}

int TableView::cellWidgetCount() const
{
    int count = 0;
    // Counts every TableViewCell child of the content view, whether or not it is in m_cells.
    for (QObject *child : contentView()->children())
        count += qobject_cast<TableViewCell *>(child) ? 1 : 0;
    return count;
}

// ---- scrolling to places

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return;
    const QRectF row = rectForRowAtIndexPath(indexPath);
    const qreal view = viewportSize().height();
    // In a plain table the pinned header covers the top of the rows.
    const qreal pinned = m_style == Style::Plain ? m_sections[size_t(indexPath.section)].headerHeight : 0;
    QPointF target = contentOffset();
    // Top puts the row just under the pinned header and the top inset, Middle centres it, and
    // Bottom lines its bottom up with the view's bottom. None scrolls only as far as needed to
    // bring a partly hidden row fully into view. A row spanning 500–544 in a 400-high view gives
    // 144 for Bottom.
    switch (position) {
    case ScrollPosition::Top:
        target.setY(row.top() - pinned - contentInset().top());
        break;
    case ScrollPosition::Middle:
        target.setY(row.center().y() - view / 2.0);
        break;
    case ScrollPosition::Bottom:
        target.setY(row.bottom() - view);
        break;
    case ScrollPosition::None:
        if (row.top() - pinned < target.y() + contentInset().top())
            target.setY(row.top() - pinned - contentInset().top());
        else if (row.bottom() > target.y() + view - contentInset().bottom())
            target.setY(row.bottom() - view + contentInset().bottom());
        break;
    }
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    // Only y is clamped to the scroll range; x keeps its current value.
    target.setY(std::clamp(target.y(), min.y(), max.y()));
    setContentOffset(target, animated);
}

void TableView::scrollToSection(int section, bool animated)
{
    if (section < 0 || section >= int(m_sections.size()))
        return;
    // Puts the section's top, where its header starts, at the top inset, clamped to the scroll
    // range.
    const qreal top = m_sections[size_t(section)].top - contentInset().top();
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    setContentOffset(QPointF(contentOffset().x(), std::clamp(top, min.y(), max.y())), animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    return m_selected;
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath)
{
    // One row is selected at a time. An on-screen cell is marked now, and updateCells marks a cell
    // created for it later.
    if (m_selected)
        deselectRowAtIndexPath(*m_selected, false);
    m_selected = indexPath;
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool)
{
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
    if (m_selected && *m_selected == indexPath)
        m_selected.reset();
}

// ---- swipe to delete

std::optional<IndexPath> TableView::editingIndexPath() const
{
    return m_editing;
}

void TableView::showDeleteConfirmationForRowAtIndexPath(const IndexPath &indexPath)
{
    TableViewDataSource *source = liveDataSource();
    TableViewCell *cell = cellForRowAtIndexPath(indexPath);
    // Does nothing unless the row's cell is on screen and the data source allows editing. At most
    // one row shows its button, because any open one is closed first.
    if (!source || !cell || !source->tableViewCanEditRowAtIndexPath(this, indexPath))
        return;
    hideDeleteConfirmation();
    TableViewDelegate *delegate = liveDelegate();
    // Without a delegate, the button gets a built-in default title.
    const QString title = delegate ? delegate->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath)
                                   : QStringLiteral("删除");
    cell->showDeleteButton(title);
    m_editing = indexPath;
}

void TableView::hideDeleteConfirmation()
{
    if (!m_editing)
        return;
    if (TableViewCell *cell = cellForRowAtIndexPath(*m_editing))
        cell->hideDeleteButton();
    m_editing.reset();
}

void TableView::commitDelete(TableViewCell *cell)
{
    // The path is looked up before the button closes. A cell not in m_cells commits nothing, and
    // what happens to the row is up to the data source.
    const std::optional<IndexPath> path = indexPathForCell(cell);
    hideDeleteConfirmation();
    TableViewDataSource *source = liveDataSource();
    if (path && source)
        source->tableViewCommitDeleteForRowAtIndexPath(this, *path);
}

void TableView::pressed(const QPointF &viewportPos)
{
    m_swipeSwallowsTap = false;
    // Marks the start of a touch. The point is moved from viewport to content coordinates by
    // adding the offset, and the row under it becomes a possible swipe.
    const QPointF point = viewportPos + contentOffset();
    m_swipeCandidate = indexPathForRowAtPoint(point);
    if (!m_editing)
        return;
    // A touch anywhere but on the delete button puts the row back.
    if (TableViewCell *cell = cellForRowAtIndexPath(*m_editing)) {
        QPushButton *button = cell->deleteConfirmationButton();
        // A touch on the open delete button leaves it open, so the button's own click can still
        // commit.
        if (button && button->rect().contains(button->mapFrom(viewport(), viewportPos.toPoint())))
            return;
    }
    hideDeleteConfirmation();
    // This touch only closed the button; it selects nothing.
    m_swipeCandidate.reset();
    m_swipeSwallowsTap = true;
}

void TableView::moved(const QPointF &delta, const QPointF &)
{
    // Opens the delete button once the reported delta is at least 30 pixels leftwards and at least
    // twice its vertical travel. (-40, 15) qualifies, but (-40, 25) does not, since 40 < 50.
    // Clearing the candidate means one drag opens at most one button.
    if (!m_swipeCandidate || delta.x() > -kSwipeDistance || std::abs(delta.x()) < 2 * std::abs(delta.y()))
        return;
    const IndexPath path = *m_swipeCandidate;
    m_swipeCandidate.reset();
    showDeleteConfirmationForRowAtIndexPath(path);
    // The tap that ends this swipe must not also select the row.
    if (m_editing)
        m_swipeSwallowsTap = true;
}

void TableView::cellTapped(TableViewCell *cell)
{
    // A tap swallowed by pressed or moved is consumed once, and the flag is reset for the next
    // touch.
    if (m_swipeSwallowsTap) {
        m_swipeSwallowsTap = false;
        return;
    }
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path)
        return;
    // A row whose selection style is None is not selected, but the delegate still hears of the
    // tap.
    if (cell->selectionStyle() != TableViewCell::SelectionStyle::None)
        selectRowAtIndexPath(*path);
    if (TableViewDelegate *delegate = liveDelegate())
        delegate->tableViewDidSelectRowAtIndexPath(this, *path);
}

// ---- section index

QWidget *TableView::sectionIndexView() const
{
    // Gives nullptr while the index is hidden, which includes when the data source has no titles.
    return m_sectionIndex && !m_sectionIndex->isHidden() ? m_sectionIndex : nullptr;
}

void TableView::updateSectionIndex()
{
    TableViewDataSource *source = liveDataSource();
    const QStringList titles = source ? source->sectionIndexTitlesForTableView(this) : QStringList();
    if (titles.isEmpty()) {
        if (m_sectionIndex)
            m_sectionIndex->hide();
        return;
    }
    // The strip is created lazily on the first non-empty titles. Its callback holds a QPointer, so
    // it does nothing once the table is destroyed.
    if (!m_sectionIndex) {
        QPointer<TableView> self(this);
        m_sectionIndex = new TableViewSectionIndex(this, [self](int index) {
            if (self)
                self->selectSectionIndex(index);
        });
    }
    // Labels are rebuilt only when the titles change; the strip is 24 pixels wide on the table's
    // right edge, raised above the scroll content.
    if (m_sectionIndex->titles() != titles)
        m_sectionIndex->setTitles(titles);
    m_sectionIndex->setGeometry(width() - 24, 0, 24, height());
    m_sectionIndex->show();
    m_sectionIndex->raise();
}

void TableView::selectSectionIndex(int index)
{
    TableViewDataSource *source = liveDataSource();
    if (!source || !m_sectionIndex)
        return;
    const QStringList titles = m_sectionIndex->titles();
    if (index < 0 || index >= titles.size())
        return;
    // The data source maps the chosen title to a section; a negative answer scrolls nothing.
    const int section = source->tableViewSectionForSectionIndexTitle(this, titles.at(index), index);
    if (section >= 0)
        scrollToSection(section, false);
}

// ---- layout

void TableView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    if (m_sectionIndex)
        m_sectionIndex->setGeometry(width() - 24, 0, 24, height());
    // The content size follows the new width only after the first reload.
    if (m_laidOut)
        updateContentSize();
}

QWidget *TableView::makeHeader(int section)
{
    TableViewDelegate *delegate = liveDelegate();
    TableViewDataSource *source = liveDataSource();
    // The delegate's own view wins. Otherwise a non-empty title becomes a pooled or new plain
    // title view, and nullptr means no header is shown.
    QWidget *view = delegate ? delegate->tableViewViewForHeaderInSection(this, section) : nullptr;
    if (!view && source) {
        const QString title = source->tableViewTitleForHeaderInSection(this, section);
        if (!title.isEmpty()) {
            auto *plain = qobject_cast<TableViewHeaderFooterView *>(m_pool.dequeue(kTitleHeaderIdentifier));
            if (!plain)
                plain = new TableViewHeaderFooterView(kTitleHeaderIdentifier);
            plain->setTitle(title);
            view = plain;
        }
    }
    return view;
}

QWidget *TableView::makeFooter(int section)
{
    TableViewDelegate *delegate = liveDelegate();
    TableViewDataSource *source = liveDataSource();
    // Same order as makeHeader: the delegate's view, then a plain view for a non-empty title, then
    // nullptr.
    QWidget *view = delegate ? delegate->tableViewViewForFooterInSection(this, section) : nullptr;
    if (!view && source) {
        const QString title = source->tableViewTitleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            auto *plain = qobject_cast<TableViewHeaderFooterView *>(m_pool.dequeue(kTitleFooterIdentifier));
            if (!plain)
                plain = new TableViewHeaderFooterView(kTitleFooterIdentifier);
            plain->setTitle(title);
            view = plain;
        }
    }
    return view;
}

void TableView::placeCell(TableViewCell *cell, const IndexPath &indexPath)
{
    const QRectF r = rectForRowAtIndexPath(indexPath);
    // Each edge is rounded on its own, so adjacent rows share a pixel boundary with no gap or
    // overlap. A row at 44.4–88.8 is placed at 44 with height 89 − 44 = 45, and the geometry is
    // set only when it changes.
    const int top = int(std::lround(r.top()));
    const QRect place(0, top, viewportSize().width(), int(std::lround(r.bottom())) - top);
    if (cell->geometry() != place)
        cell->setGeometry(place);
}

void TableView::layoutContent()
{
    // The re-entry guard keeps calls into the data source during layout from starting a nested
    // layout.
    if (!m_laidOut || m_layingOut)
        return;
    TableViewDataSource *source = liveDataSource();
    if (!source)
        return;
    m_layingOut = true;
    const QRectF visible = visibleContentRect();
    const qreal top = visible.top();
    const qreal bottom = visible.bottom();

    // The rows in view, found by binary search, and the one after them.
    QList<IndexPath> needed;
    // Starts at the section under the view's top, clamped to 0 when the table is pulled past its
    // top. It collects the rows that overlap [top, bottom) plus the first row starting at or below
    // bottom.
    int section = sectionAt(std::max<qreal>(0, top));
    bool extraTaken = false;
    for (; section >= 0 && section < int(m_sections.size()); ++section) {
        const Section &s = m_sections[size_t(section)];
        // A section starting below the view ends the walk only once the extra row is taken; empty
        // sections are skipped.
        if (s.top >= bottom && extraTaken)
            break;
        if (s.rows == 0)
            continue;
        // Rows begin at the one under top, or at 0 when top lies above this section's rows.
        int row = top <= s.rowsTop() ? 0 : s.rowAt(top);
        for (; row < s.rows; ++row) {
            if (s.rowTop(row) >= bottom) {
                needed.append(IndexPath::forRow(row, section));
                extraTaken = true;
                break;
            }
            if (s.rowBottom(row) > top)
                needed.append(IndexPath::forRow(row, section));
        }
        if (extraTaken)
            break;
    }
    // Scrolling within the same rows moves only the content view: the rows stay where they are.
    bool same = !m_placementDirty && needed.size() == m_cells.size();
    // The same count with every needed path present means the set of rows is unchanged.
    // m_placementDirty still forces an update after restack or updateContentSize.
    for (qsizetype i = 0; same && i < needed.size(); ++i)
        same = m_cells.contains(needed.at(i));
    if (!same) {
        updateCells(needed);
        m_placementDirty = false;
    }
    // Headers and footers are laid out on every pass, since a pinned header moves with each scroll
    // step.
    layoutHeadersAndFooters(top, bottom);
    m_layingOut = false;
}

void TableView::updateCells(const QList<IndexPath> &needed)
{
    TableViewDataSource *source = liveDataSource();
    const QSet<IndexPath> wanted(needed.cbegin(), needed.cend());
    // Cells no longer needed go back to the pool before new ones are requested, so the data source
    // can dequeue them for the new rows.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (!wanted.contains(it.key())) {
            enqueueCell(it.value());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    const bool separators = m_separatorStyle == SeparatorStyle::SingleLine;
    for (const IndexPath &path : std::as_const(needed)) {
        TableViewCell *cell = m_cells.value(path, nullptr);
        if (!cell) {
            cell = source->tableViewCellForRowAtIndexPath(this, path);
            // A null cell from the data source leaves that row empty. The count check in
            // layoutContent then makes the next pass ask again.
            if (!cell)
                continue;
            // A cell is moved into the content view if needed, then given its separator, selection
            // and geometry before it is shown.
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            cell->setSeparatorVisible(separators);
            cell->setSelected(m_selected && *m_selected == path);
            m_cells.insert(path, cell);
            placeCell(cell, path);
            cell->show();
        } else {
            placeCell(cell, path);
        }
    }

}

void TableView::layoutHeadersAndFooters(qreal top, qreal bottom)
{
    // Headers and footers of the sections in view; a plain table pins the top one.
    QSet<int> headerSections;
    QSet<int> footerSections;
    // Walks the sections that overlap [top, bottom), starting from the one under top.
    const int firstSection = sectionAt(std::max<qreal>(0, top));
    for (int s = firstSection; s >= 0 && s < int(m_sections.size()); ++s) {
        const Section &sec = m_sections[size_t(s)];
        if (sec.top >= bottom)
            break;
        if (sec.bottom() <= top)
            continue;
        // A plain table's header shows while any of its section does; a grouped one only where it lies.
        if (sec.hasHeader && (m_style == Style::Plain || (sec.top + sec.headerHeight > top && sec.top < bottom)))
            headerSections.insert(s);
        // A footer shows only where it overlaps the view.
        if (sec.hasFooter && sec.bottom() - sec.footerHeight < bottom && sec.bottom() > top)
            footerSections.insert(s);
    }
    // Views of sections that left the view are released before new ones are made, so the pool can
    // supply them.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!headerSections.contains(it.key())) {
            dropHeaderFooter(it.value());
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_footers.begin(); it != m_footers.end();) {
        if (!footerSections.contains(it.key())) {
            dropHeaderFooter(it.value());
            it = m_footers.erase(it);
        } else {
            ++it;
        }
    }
    const int width = viewportSize().width();
    // The line that headers pin to: the view's top plus the top inset.
    const qreal pinLine = top + contentInset().top();
    // Footers are placed and raised before headers, so a header pinned over a footer stays on top.
    for (int s : std::as_const(footerSections)) {
        QWidget *view = m_footers.value(s, nullptr);
        if (!view) {
            view = makeFooter(s);
            if (!view)
                continue;
            view->setParent(contentView());
            m_footers.insert(s, view);
        }
        const QRectF r = rectForFooterInSection(s);
        view->setGeometry(0, int(std::lround(r.top())), width, int(std::lround(r.height())));
        view->show();
        view->raise();
    }
    for (int s : std::as_const(headerSections)) {
        QWidget *view = m_headers.value(s, nullptr);
        if (!view) {
            view = makeHeader(s);
            if (!view)
                continue;
            view->setParent(contentView());
            m_headers.insert(s, view);
        }
        const Section &sec = m_sections[size_t(s)];
        qreal y = sec.top;
        // A plain table pins once scrolled past its rest position. The header follows pinLine but
        // stays inside its section, so the next section pushes it up. A section at 100–400 with a
        // 28-pixel header and a pinLine of 380 puts the header at 372.
        if (m_style == Style::Plain && contentOffset().y() > -contentInset().top())
            y = std::clamp(pinLine, sec.top, std::max(sec.top, sec.bottom() - sec.headerHeight));
        view->setGeometry(0, int(std::lround(y)), width, int(std::lround(sec.headerHeight)));
        view->show();
        view->raise();
    }
    // The table header is raised last, so it stays above any section header.
    if (m_tableHeader)
        m_tableHeader->raise();
}

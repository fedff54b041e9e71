/*
 * Lays out a sectioned flow grid and keeps widgets only for items in view. reloadData asks the
 * data source for counts and the delegate for sizes, then layoutItems builds item rectangles, row
 * bottoms and section offsets. layoutContent uses those to find the items in view, returns
 * out-of-view cells to the reuse pool, and asks the data source for missing ones. Lookups by index
 * path or point use only these stored tables, so they reflect the last reload.
 */
#include "platform/CollectionView.h"

#include "platform/CollectionViewCell.h"
#include "platform/CollectionViewDataSource.h"
#include "platform/CollectionViewDelegate.h"

#include <QResizeEvent>
#include <QSet>

#include <algorithm>
#include <cmath>

CollectionView::CollectionView(QWidget *parent)
    : ScrollView(parent)
{
    setObjectName(QStringLiteral("collectionView"));
}

CollectionView::~CollectionView()
{
    // Once m_laidOut is false, layoutContent returns early, so any later layout call places no
    // cells.
    m_laidOut = false;
    m_pool.clear();
}

CollectionViewDataSource *CollectionView::dataSource() const
{
    return m_dataSource.get();
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
}

CollectionViewDelegate *CollectionView::delegate() const
{
    return m_delegate.get();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_delegate = delegate;
}

QSizeF CollectionView::itemSize() const
{
    return m_itemSize;
}

void CollectionView::setItemSize(const QSizeF &size)
{
    m_itemSize = size;
}

qreal CollectionView::minimumLineSpacing() const
{
    return m_lineSpacing;
}

void CollectionView::setMinimumLineSpacing(qreal spacing)
{
    m_lineSpacing = std::max<qreal>(0, spacing);
}

qreal CollectionView::minimumInteritemSpacing() const
{
    return m_itemSpacing;
}

void CollectionView::setMinimumInteritemSpacing(qreal spacing)
{
    m_itemSpacing = std::max<qreal>(0, spacing);
}

QMarginsF CollectionView::sectionInset() const
{
    return m_sectionInset;
}

void CollectionView::setSectionInset(const QMarginsF &inset)
{
    m_sectionInset = inset;
}

void CollectionView::layoutItems()
{
    m_items.clear();
    m_rowBottoms.clear();
    m_sectionCounts.clear();
    m_sectionStarts.clear();
    CollectionViewDataSource *source = m_dataSource.get();
    CollectionViewDelegate *delegate = m_delegate.get();
    // Rows wrap against the viewport width, so a width change needs a new layout; resizeEvent does
    // this.
    const qreal width = viewportSize().width();
    qreal y = 0;
    // A missing source gives no sections, and negative counts become zero, so the content height
    // is 0.
    const int sections = source ? std::max(0, source->numberOfSectionsInCollectionView(this)) : 0;
    for (int s = 0; s < sections; ++s) {
        const int count = std::max(0, source->collectionViewNumberOfItemsInSection(this, s));
        m_sectionStarts.push_back(int(m_items.size()));
        m_sectionCounts.push_back(count);
        y += m_sectionInset.top();
        const qreal left = m_sectionInset.left();
        const qreal right = width - m_sectionInset.right();
        // The items of the row being filled, placed once it is complete.
        std::vector<QSizeF> row;
        int rowFirst = 0;
        // A full row spreads its spare width between its items; the last row takes the same gaps,
        // so the columns line up (the least spacing when the section has a single row).
        qreal fullGap = m_itemSpacing;
        // Places the buffered row with its items vertically centred, then moves y to the row's
        // bottom. With full set, n > 1 items share the spare width. Width 320, no insets, three
        // 90-wide items: used 270, gap (320 − 270) / 2 = 25, so x = 0, 115 and 230.
        auto flush = [&](bool full) {
            if (row.empty())
                return;
            qreal used = 0;
            qreal height = 0;
            for (const QSizeF &size : row) {
                used += size.width();
                height = std::max(height, size.height());
            }
            const int n = int(row.size());
            // A one-item row or the last row keeps the previous gap, so the last row's columns
            // line up with the full rows above it.
            if (n > 1 && full)
                fullGap = (right - left - used) / (n - 1);
            const qreal gap = fullGap;
            qreal x = left;
            for (int i = 0; i < n; ++i) {
                const QSizeF &size = row[size_t(i)];
                // Items of a row share its middle line.
                m_items.push_back({QRectF(x, y + (height - size.height()) / 2, size.width(), size.height()),
                                   IndexPath::forRow(rowFirst + i, s)});
                // Every item of a row gets the same bottom, so m_rowBottoms never decreases and
                // can be binary-searched.
                m_rowBottoms.push_back(y + height);
                x += size.width() + gap;
            }
            y += height;
            row.clear();
        };
        for (int i = 0; i < count; ++i) {
            QSizeF size = delegate ? delegate->collectionViewSizeForItemAtIndexPath(this, IndexPath::forRow(i, s)) : QSizeF();
            // An invalid QSizeF is empty, so a missing delegate or an empty answer falls back to
            // m_itemSize.
            if (size.isEmpty())
                size = m_itemSize;
            qreal used = 0;
            for (const QSizeF &placed : row)
                used += placed.width() + m_itemSpacing;
            // The 0.001 tolerance keeps an exact fit from wrapping through rounding error. An item
            // wider than the row still goes into an empty row alone.
            if (!row.empty() && left + used + size.width() > right + 0.001) {
                flush(true);
                // Line spacing is added only between rows inside a section; the insets stand at
                // its top and bottom.
                y += m_lineSpacing;
            }
            if (row.empty())
                rowFirst = i;
            row.push_back(size);
        }
        flush(false);
        y += m_sectionInset.bottom();
    }
    setContentSize(QSizeF(width, y));
}

void CollectionView::reloadData()
{
    // Every current cell goes back to the pool, so each item in view is asked from the data source
    // again.
    for (CollectionViewCell *cell : std::as_const(m_cells))
        m_pool.enqueue(cell);
    m_cells.clear();
    layoutItems();
    m_laidOut = true;
    // While not scrolling, the offset is clamped to the new maximum so shrinking content leaves no
    // empty space below.
    if (!isScrolling()) {
        const QPointF max = maximumContentOffset();
        if (contentOffset().y() > max.y())
            setContentOffset(QPointF(contentOffset().x(), max.y()));
    }
    layoutContent();
}

CollectionViewCell *CollectionView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    return qobject_cast<CollectionViewCell *>(m_pool.dequeue(identifier));
}

const ReusePool &CollectionView::reusePool() const
{
    return m_pool;
}

int CollectionView::numberOfSections() const
{
    return int(m_sectionCounts.size());
}

int CollectionView::numberOfItemsInSection(int section) const
{
    if (section < 0 || section >= int(m_sectionCounts.size()))
        return 0;
    return m_sectionCounts[size_t(section)];
}

QRectF CollectionView::rectForItemAtIndexPath(const IndexPath &indexPath) const
{
    // numberOfItemsInSection gives 0 for a bad section, which also keeps m_sectionStarts from
    // being read out of range.
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section))
        return QRectF();
    // The flat item index is the section's start plus the row.
    return m_items[size_t(m_sectionStarts[size_t(indexPath.section)] + indexPath.row)].rect;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &point) const
{
    // This finds the first item whose row ends below the point. The scan stops at the first item
    // starting below it, so a point in a gap between rows, or above a shorter centred item, finds
    // nothing.
    auto it = std::upper_bound(m_rowBottoms.begin(), m_rowBottoms.end(), point.y());
    for (size_t i = size_t(it - m_rowBottoms.begin()); i < m_items.size() && m_items[i].rect.top() <= point.y(); ++i) {
        if (m_items[i].rect.contains(point))
            return m_items[i].path;
    }
    return std::nullopt;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    QList<IndexPath> paths;
    const QRectF visible = visibleContentRect();
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (rectForItemAtIndexPath(it.key()).intersects(visible))
            paths.append(it.key());
    }
    // QHash order is arbitrary, so the paths are sorted to give grid order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    QList<CollectionViewCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleItems())
        cells.append(m_cells.value(path));
    return cells;
}

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) const
{
    return m_cells.value(indexPath, nullptr);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

int CollectionView::cellWidgetCount() const
{
    int count = 0;
    // Counts every cell child of the content view, whether or not it is in m_cells.
    for (QObject *child : contentView()->children())
        count += qobject_cast<CollectionViewCell *>(child) ? 1 : 0;
    return count;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath &indexPath, bool animated)
{
    const QRectF rect = rectForItemAtIndexPath(indexPath);
    // A null rect means the index path is outside the last layout, so nothing scrolls.
    if (rect.isNull())
        return;
    scrollRectToVisible(rect, animated);
}

void CollectionView::itemTapped(CollectionViewCell *cell)
{
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // A cell not in m_cells, such as a pooled one, causes no selection.
    if (!path)
        return;
    if (CollectionViewDelegate *delegate = m_delegate.get())
        delegate->collectionViewDidSelectItemAtIndexPath(this, *path);
}

void CollectionView::resizeEvent(QResizeEvent *event)
{
    const bool widthChanged = event->oldSize().width() != event->size().width();
    ScrollView::resizeEvent(event);
    // Only a width change moves items between rows. Nothing happens before the first reloadData.
    if (m_laidOut && widthChanged)
        reloadData();
}

void CollectionView::layoutContent()
{
    CollectionViewDataSource *source = m_dataSource.get();
    // m_layingOut blocks re-entry while cells are created, parented, moved and shown.
    if (!m_laidOut || m_layingOut || !source)
        return;
    m_layingOut = true;
    const QRectF visible = visibleContentRect();
    QSet<IndexPath> wanted;
    QList<IndexPath> order;
    // Item tops never decrease, so the scan starts at the first row reaching below the visible top
    // and stops at the first item starting at or past the visible bottom.
    const auto first = std::upper_bound(m_rowBottoms.begin(), m_rowBottoms.end(), visible.top());
    for (size_t i = size_t(first - m_rowBottoms.begin()); i < m_items.size(); ++i) {
        if (m_items[i].rect.top() >= visible.bottom())
            break;
        // An empty rect never intersects, so empty items are kept explicitly when they fall inside
        // the scanned range.
        if (m_items[i].rect.intersects(visible) || m_items[i].rect.isEmpty()) {
            wanted.insert(m_items[i].path);
            order.append(m_items[i].path);
        }
    }
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (!wanted.contains(it.key())) {
            m_pool.enqueue(it.value());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath &path : std::as_const(order)) {
        CollectionViewCell *cell = m_cells.value(path, nullptr);
        if (!cell) {
            cell = source->collectionViewCellForItemAtIndexPath(this, path);
            // A null cell from the data source leaves that item without a widget.
            if (!cell)
                continue;
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            m_cells.insert(path, cell);
        }
        const QRectF r = rectForItemAtIndexPath(path);
        // Each edge is rounded on its own so neighbouring items meet without gaps. For example,
        // left 10.5 and right 20.4 become 11 and 20, giving width 9.
        const QRect place(int(std::lround(r.left())), int(std::lround(r.top())),
                          int(std::lround(r.right())) - int(std::lround(r.left())),
                          int(std::lround(r.bottom())) - int(std::lround(r.top())));
        // Setting geometry only when it differs avoids needless move and resize events on every
        // scroll.
        if (cell->geometry() != place)
            cell->setGeometry(place);
        cell->show();
    }
    m_layingOut = false;
}

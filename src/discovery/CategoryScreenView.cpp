/*
 * Builds the category drop-down as two tables in the panel's white area and acts as data source
 * and delegate for both. The left table lists the groups of the tree read in the constructor. The
 * right table lists the items of the group at m_selectedLeftIndex, so any change to that index
 * needs both tables reloaded. Taps update the two selected indices, and a complete choice is
 * passed to the weakly held delegate. itemTextAt and typeIdAt turn a pair of indices into the
 * button text and the search type id.
 */
#include "discovery/CategoryScreenView.h"

#include "discovery/AreaScreenView.h"
#include "discovery/CategoryScreenLeftCell.h"
#include "discovery/CategoryScreenRightCell.h"

#include "core/ControlUtil.h"
#include "net/SearchTypeNetApi.h"
#include "platform/ImageNames.h"
#include "platform/TableView.h"

#include <QLabel>

namespace {

// A plain table with separators off; the row lines come from each cell's own 1-pixel view.
TableView *makeColumn(const QString &name, const QRect &frame, QWidget *parent)
{
    auto *table = new TableView(TableView::Style::Plain, parent);
    table->setObjectName(name);
    table->setGeometry(frame);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    return table;
}

} // namespace

CategoryScreenView::CategoryScreenView(const QRect &frame, QWidget *parent)
    : DropDownPanel(frame, AreaScreenView::kWhiteHeight, parent)
    // A stored tree that cannot be read counts as no tree.
    , m_cagetoryDataList(SearchTypeNetApi::getSearchTypes().value_or(QList<SearchTypeModel>()))
{
    setObjectName(QStringLiteral("categoryScreenView"));
    const int w = frame.width();
    // A third of the width in single precision, as the columns are split.
    const int left = int(float(w) / 3.0f);
    // The tables fill the white area above a strip kShouqiHeight high, where the fold picture sits
    // centred.
    const int tableHeight = AreaScreenView::kWhiteHeight - AreaScreenView::kShouqiHeight;
    QWidget *white = panel();
    m_leftTableView = makeColumn(QStringLiteral("categoryLeftTable"), QRect(0, 0, left, tableHeight), white);
    m_rightTableView = makeColumn(QStringLiteral("categoryRightTable"), QRect(left + 1, 0, w - left - 1, tableHeight), white);
    // Both tables share this object, and every callback tells them apart by comparing the table
    // pointer with m_leftTableView.
    for (TableView *table : {m_leftTableView, m_rightTableView}) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    // The vertical line fills the one-point gap at x = left between the columns, and the
    // horizontal line closes the tables' bottom edge.
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(left, 0, 1, tableHeight), white));
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(0, tableHeight - 1, w, 1), white));
    const int fold = AreaScreenView::kShouqiHeight;
    static_cast<void>(ControlUtil::imageView(ImageNames::name(ImageNames::FilterFold), QRect((w - fold) / 2, tableHeight, fold, fold), white));
    // A cancel of the panel is passed on only when the weak holder still gives a delegate.
    connect(this, &DropDownPanel::cancelled, this, [this] {
        if (ScreenViewProtocol *delegate = m_screenViewDelegate.get())
            delegate->screenViewDidCancel(this);
    });
}

void CategoryScreenView::setScreenViewDelegate(ScreenViewProtocol *delegate)
{
    m_screenViewDelegate = delegate;
}

// Any index outside the tree, such as −1 or an index set before the tree changed, gives nullptr
// instead of an element.
const SearchTypeModel *CategoryScreenView::groupAt(int left) const
{
    if (left < 0 || left >= m_cagetoryDataList.size())
        return nullptr;
    return &m_cagetoryDataList.at(left);
}

void CategoryScreenView::reloadTables()
{
    m_leftTableView->reloadData();
    m_rightTableView->reloadData();
}

void CategoryScreenView::showAnimation()
{
    // The columns scroll at their full height, before they fold up for the opening; scrolled
    // while folded, the chosen row would be pushed out of sight.
    m_leftTableView->reloadData();
    if (groupAt(m_selectedLeftIndex))
        m_leftTableView->scrollToRowAtIndexPath(IndexPath{0, m_selectedLeftIndex}, TableView::ScrollPosition::None, false);
    m_rightTableView->reloadData();
    const SearchTypeModel *group = groupAt(m_selectedLeftIndex);
    // The right column is scrolled only when the chosen item exists in the group shown; with −1,
    // meaning the group itself, it stays where it was.
    if (group && m_selectedRightIndex >= 0 && m_selectedRightIndex < group->list().size())
        m_rightTableView->scrollToRowAtIndexPath(IndexPath{0, m_selectedRightIndex}, TableView::ScrollPosition::None, false);
    showAnimated();
}

QString CategoryScreenView::itemTextAt(int left, int right) const
{
    const SearchTypeModel *group = groupAt(left);
    // The group is checked first, so an empty tree or an out-of-range left index still yields a
    // button text.
    if (!group)
        return kAllCategories;
    if (right < 0 || right >= group->list().size())
        return group->name();
    const QString &item = group->list().at(right).name();
    if (item == QStringLiteral("其他"))
        return QStringLiteral("%1-%2").arg(group->name(), item);
    if (item == QStringLiteral("全部"))
        return group->name();
    return item;
}

// Falls back the same way as itemTextAt. A right index outside the group gives the group's own id,
// so a group without items, chosen by its own row with right at −1, searches by that group's id.
QString CategoryScreenView::typeIdAt(int left, int right) const
{
    const SearchTypeModel *group = groupAt(left);
    if (!group)
        return QString();
    if (right < 0 || right >= group->list().size())
        return group->typeId();
    return group->list().at(right).typeId();
}

QString CategoryScreenView::getSelectedItem() const
{
    return itemTextAt(m_selectedLeftIndex, m_selectedRightIndex);
}

QString CategoryScreenView::getSelectedTypeId() const
{
    return typeIdAt(m_selectedLeftIndex, m_selectedRightIndex);
}

// The section is ignored because each table has one section. The right count follows
// m_selectedLeftIndex, which is why that table must be reloaded whenever the index changes.
int CategoryScreenView::tableViewNumberOfRowsInSection(TableView *tableView, int)
{
    if (tableView == m_leftTableView)
        return int(m_cagetoryDataList.size());
    const SearchTypeModel *group = groupAt(m_selectedLeftIndex);
    return group ? int(group->list().size()) : 0;
}

// The chosen mark is decided per row by comparing against the selected indices, so reloading a
// table is all it takes to move the mark.
TableViewCell *CategoryScreenView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (tableView == m_leftTableView) {
        CategoryScreenLeftCell *cell = CategoryScreenLeftCell::cellWithTableView(tableView);
        if (const SearchTypeModel *group = groupAt(indexPath.row))
            cell->setData(group->name(), indexPath.row == m_selectedLeftIndex);
        return cell;
    }
    CategoryScreenRightCell *cell = CategoryScreenRightCell::cellWithTableView(tableView);
    const SearchTypeModel *group = groupAt(m_selectedLeftIndex);
    if (group && indexPath.row >= 0 && indexPath.row < group->list().size()) {
        const SearchSubTypeModel &item = group->list().at(indexPath.row);
        cell->setData(item.name(), item.num(), indexPath.row == m_selectedRightIndex);
    }
    return cell;
}

// Both columns use the same fixed row height as the area drop-down.
qreal CategoryScreenView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return AreaScreenView::kRowHeight;
}

void CategoryScreenView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The table's own selection is cleared at once; the choice is kept only in the two indices and
    // drawn by the cells.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (tableView == m_leftTableView) {
        const SearchTypeModel *group = groupAt(indexPath.row);
        if (!group)
            return;
        m_selectedLeftIndex = indexPath.row;
        // Picking a group resets the item to −1, so the old group's item index cannot point into
        // the new group's list. Both tables reload to move the left mark and swap in the new right
        // list.
        m_selectedRightIndex = -1;
        reloadTables();
        // A group without items is a choice of its own; the others wait for an item.
        if (group->list().isEmpty())
            tell();
        return;
    }
    // A right-column tap is checked against the group currently shown. Only the right table needs
    // redrawing, because the group has not changed.
    const SearchTypeModel *group = groupAt(m_selectedLeftIndex);
    if (!group || indexPath.row < 0 || indexPath.row >= group->list().size())
        return;
    m_selectedRightIndex = indexPath.row;
    m_rightTableView->reloadData();
    tell();
}

void CategoryScreenView::tell()
{
    // Does nothing when the weak holder gives no delegate.
    if (ScreenViewProtocol *delegate = m_screenViewDelegate.get())
        delegate->screenViewDidSelected(this);
}

/*
 * Shows two tabs, stores and deals, each a CommitBtn over its own TableView. Both tables use this
 * view as data source and delegate, and tabOf decides from the table which list a callback works
 * on. Switching tabs swaps which table is visible, then either refreshes the list when it was
 * marked by setNeedsReload or emits emptyTabShown when the list has no rows. Deletions and taps
 * are passed on as signals carrying the item's ID, and a deleted row is also removed from the list
 * and the table here.
 */
#include "usercentre/MyCollectView.h"

#include "common/NearbyCell.h"
#include "common/QVStoreYouHuiTableViewCell.h"
#include "core/CommitBtn.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

const QString MyCollectView::kDeleteTitle = QStringLiteral("删除收藏");

MyCollectView::MyCollectView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myCollectView"));
    const int W = frame.width();
    const int H = frame.height();
    // The right button takes W - W / 2, so odd widths leave no gap: 375 splits into 187 and 188.
    m_leftBtn = new CommitBtn(QRect(0, 0, W / 2, kButtonHeight), QStringLiteral("店铺收藏"), QString(), false, this);
    m_leftBtn->setObjectName(QStringLiteral("leftBtn"));
    m_rightBtn = new CommitBtn(QRect(W / 2, 0, W - W / 2, kButtonHeight), QStringLiteral("活动收藏"), QString(), false, this);
    m_rightBtn->setObjectName(QStringLiteral("rightBtn"));
    m_leftBtn->setBtnState(true);
    m_rightBtn->setBtnState(false);
    connect(m_leftBtn, &CommitBtn::clicked, this, [this] { btnPressed(kStoresTab); });
    connect(m_rightBtn, &CommitBtn::clicked, this, [this] { btnPressed(kDealsTab); });

    const QRect tableFrame(0, kTableTop, Screen::width(), H - kTableTop);
    m_leftTableview = makeTable(QStringLiteral("leftTableview"), tableFrame);
    m_rightTableview = makeTable(QStringLiteral("rightTableview"), tableFrame);
    // Only the stores table shows at first, matching the selected left button.
    m_rightTableview->setVisible(false);
}

TableView *MyCollectView::makeTable(const QString &name, const QRect &frame)
{
    auto *table = new TableView(this);
    table->setObjectName(name);
    table->setGeometry(frame);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlwaysBounceVertical(true);
    // The rows lie on the view's grey.
    table->viewport()->setAutoFillBackground(false);
    table->contentView()->setAutoFillBackground(false);
    table->setDataSource(this);
    table->setDelegate(this);
    return table;
}

qint64 MyCollectView::leftPageNum() const
{
    // Page 1 is reported until setLists has provided the lists.
    return m_leftList ? m_leftList->page() : 1;
}

qint64 MyCollectView::rightPageNum() const
{
    return m_rightList ? m_rightList->page() : 1;
}

void MyCollectView::setLists(StoreList *stores, ActivityList *deals)
{
    m_leftList = stores;
    m_rightList = deals;
}

// Null for any other index and for a tab whose list has not been set.
PagedListController *MyCollectView::listAt(qint64 index) const
{
    if (index == kStoresTab)
        return m_leftList;
    if (index == kDealsTab)
        return m_rightList;
    return nullptr;
}

qint64 MyCollectView::tabOf(const TableView *tableView) const
{
    // Any table other than the right one, the left included, counts as the stores tab.
    return tableView == m_rightTableview ? kDealsTab : kStoresTab;
}

void MyCollectView::btnPressed(int tag)
{
    // Tapping the tab already selected, or an unknown tag, changes nothing, so a repeat tap
    // neither refreshes nor emits.
    if (tag == m_selectedIndex || (tag != kStoresTab && tag != kDealsTab))
        return;
    m_selectedIndex = tag;
    changeTableviewToVisible();
    m_leftBtn->setBtnState(false);
    m_rightBtn->setBtnState(false);
    (tag == kStoresTab ? m_leftBtn : m_rightBtn)->setBtnState(true);
}

void MyCollectView::changeTableviewToVisible()
{
    m_leftTableview->setVisible(false);
    m_rightTableview->setVisible(false);
    tableAt(m_selectedIndex)->setVisible(true);
    PagedListController *list = listAt(m_selectedIndex);
    if (!list)
        return;
    // The flag is cleared before the refresh, and the early return means emptyTabShown is not
    // emitted on a switch that reloads.
    if (m_needsReload.at(size_t(m_selectedIndex))) {
        // A page opened from the other tab may have released one of these items.
        m_needsReload.at(size_t(m_selectedIndex)) = false;
        list->showFooter();
        list->refresh();
        return;
    }
    if (list->isEmpty())
        emit emptyTabShown(m_selectedIndex);
}

void MyCollectView::setNeedsReload(qint64 index)
{
    // Indices other than the two tabs are ignored.
    if (index == kStoresTab || index == kDealsTab)
        m_needsReload.at(size_t(index)) = true;
}

int MyCollectView::tableViewNumberOfRowsInSection(TableView *tableView, int)
{
    PagedListController *list = listAt(tabOf(tableView));
    // A table shows no rows until its list is set.
    return list ? list->rowCount() : 0;
}

TableViewCell *MyCollectView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (tabOf(tableView) == kStoresTab) {
        NearbyCell *cell = NearbyCell::cellWithTableView(tableView);
        // An out-of-range row yields a cell left without data instead of reading past the list.
        if (m_leftList && indexPath.row < m_leftList->rowCount())
            cell->setData(m_leftList->rowAt(indexPath.row), false);
        return cell;
    }
    QVStoreYouHuiTableViewCell *cell = QVStoreYouHuiTableViewCell::cellWithTableView(tableView);
    // The list shows the regular price, whatever the user's first-order right.
    if (m_rightList && indexPath.row < m_rightList->rowCount())
        cell->setData(m_rightList->rowAt(indexPath.row), QStringLiteral("1"));
    return cell;
}

// Every row on either tab can be swiped to delete.
bool MyCollectView::tableViewCanEditRowAtIndexPath(TableView *, const IndexPath &)
{
    return true;
}

void MyCollectView::tableViewCommitDeleteForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (tabOf(tableView) == kStoresTab) {
        if (!m_leftList || row < 0 || row >= m_leftList->rowCount())
            return;
        // The ID is read and sent while the row still exists, then the row leaves the list, so the
        // list's row count already matches when the table deletes its row.
        emit storeRemoved(m_leftList->rowAt(row).storeId());
        m_leftList->removeRowAt(row);
    } else {
        if (!m_rightList || row < 0 || row >= m_rightList->rowCount())
            return;
        emit dealRemoved(m_rightList->rowAt(row).commodityID());
        m_rightList->removeRowAt(row);
    }
    tableView->deleteRowsAtIndexPaths({indexPath});
}

qreal MyCollectView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void MyCollectView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Deselected at once without animation, so no row stays highlighted after the page it opens.
    tableView->deselectRowAtIndexPath(indexPath, false);
    const qint64 tab = tabOf(tableView);
    const int row = indexPath.row;
    if (tab == kStoresTab && m_leftList && row < m_leftList->rowCount()) {
        const StoreInfoModel &store = m_leftList->rowAt(row);
        emit storeChosen(store.storeId(), store.storeName());
    } else if (tab == kDealsTab && m_rightList && row < m_rightList->rowCount()) {
        emit dealChosen(m_rightList->rowAt(row).commodityID());
    }
}

QString MyCollectView::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
{
    // Both tabs share the same delete-button title.
    return kDeleteTitle;
}

#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/ActivityModel.h"
#include "model/StoreInfoModel.h"
#include "net/MyBookmarkNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

#include <array>

class CommitBtn;
class TableView;

// The favourites page's content: two tab buttons, stores ("店铺收藏") and deals ("活动收藏"), over
// one table per tab, only the selected one shown. Store rows are the nearby list's rows without
// the distance, deal rows the store page's offer rows at the regular price. A tap asks for the
// store or the deal; a swipe offers "删除收藏", which takes the row away at once and tells the
// screen to send the removal. The rows come from the two paged lists its screen gives it.
class MyCollectView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The favourite stores, page by page.
    using StoreList = PagedList<MyBookmarkNetApi, StoreInfoModel>;
    // The favourite deals, page by page.
    using ActivityList = PagedList<MyBookmarkNetApi, ActivityModel>;
    // The tab of the stores.
    static constexpr int kStoresTab = 0;
    // The tab of the deals.
    static constexpr int kDealsTab = 1;
    // The height of the tab buttons.
    static constexpr int kButtonHeight = 40;
    // Where the tables begin.
    static constexpr int kTableTop = 46;
    // The height of every row.
    static constexpr int kRowHeight = 92;
    // The title of the delete button.
    static const QString kDeleteTitle;

    // Builds the buttons and the tables for a view of `frame`; the stores tab is selected.
    explicit MyCollectView(const QRect &frame, QWidget *parent = nullptr);

    // The tab shown: 0 stores, 1 deals.
    qint64 selectedIndex() const { return m_selectedIndex; }
    // The page asked for last on the stores tab (1 before the first request).
    qint64 leftPageNum() const;
    // The page asked for last on the deals tab (1 before the first request).
    qint64 rightPageNum() const;

    // Hands over the two tabs' lists (owned by the screen).
    void setLists(StoreList *stores, ActivityList *deals);
    // The stores shown, or nullptr before the screen gave them.
    StoreList *leftList() const { return m_leftList; }
    // The deals shown, or nullptr before the screen gave them.
    ActivityList *rightList() const { return m_rightList; }
    // The list of tab `index`, or nullptr.
    PagedListController *listAt(qint64 index) const;
    // The stores' table.
    TableView *leftTableview() const { return m_leftTableview; }
    // The deals' table.
    TableView *rightTableview() const { return m_rightTableview; }
    // The table of tab `index` (0 or 1).
    TableView *tableAt(qint64 index) const { return index == kDealsTab ? m_rightTableview : m_leftTableview; }
    // The stores' tab button.
    CommitBtn *leftBtn() const { return m_leftBtn; }
    // The deals' tab button.
    CommitBtn *rightBtn() const { return m_rightBtn; }

    // A tab button was pressed: shows its tab unless it is the tab shown already.
    void btnPressed(int tag);
    // Shows the selected tab's table; reloads it when out of date, asks for it when empty.
    void changeTableviewToVisible();
    // Marks tab `index` out of date: it reloads from page 1 the next time it is shown.
    void setNeedsReload(qint64 index);

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Every row may be swiped away.
    bool tableViewCanEditRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Asks for the removal of the row's item and takes the row away without waiting for the answer.
    void tableViewCommitDeleteForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Every row is 92 high.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Asks for the store or the deal of the row.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // "删除收藏".
    QString tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView,
                                                                      const IndexPath &indexPath) override;

signals:
    // The empty tab `index` was shown: its first page is wanted.
    void emptyTabShown(qint64 index);
    // A store row was swiped away: the store `storeId` leaves the favourites.
    void storeRemoved(const QString &storeId);
    // A deal row was swiped away: the deal `activityId` leaves the favourites.
    void dealRemoved(const QString &activityId);
    // A store row was tapped: the page of the store `storeId`, named `storeName`, is wanted.
    void storeChosen(const QString &storeId, const QString &storeName);
    // A deal row was tapped: the page of the deal `activityId` is wanted.
    void dealChosen(const QString &activityId);

private:
    TableView *makeTable(const QString &name, const QRect &frame);
    qint64 tabOf(const TableView *tableView) const;

    qint64 m_selectedIndex = kStoresTab;
    std::array<bool, 2> m_needsReload{};
    TableView *m_leftTableview = nullptr;
    TableView *m_rightTableview = nullptr;
    CommitBtn *m_leftBtn = nullptr;
    CommitBtn *m_rightBtn = nullptr;
    QPointer<StoreList> m_leftList;
    QPointer<ActivityList> m_rightList;
};

#pragma once

#include "common/PagedListController.h"
#include "core/BaseViewController.h"
#include "model/OrderInfoModel.h"
#include "net/MyOrderNetApi.h"
#include "net/RefundNetApi.h"
#include "net/ScreenRequest.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class QToolButton;
class TableView;

// The signed-in user's orders, titled "我的订单", under four tabs (all, to use, to rate, done)
// above one paged table of "getMyPosts". Every appearance and every tab tap reloads page 1 of
// the tab shown. A row opens its deal-order or store-order detail; its button asks for a refund
// (one at a time) or opens the rating form. Both requests stop when the screen leaves its stack.
class QVMyOrderViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The orders, page by page, of the tab shown.
    using OrderList = PagedList<MyOrderNetApi, OrderInfoModel>;
    // The height of the tab strip above the table.
    static constexpr int kTabsHeight = 70;

    // The order list on its first tab (all orders).
    explicit QVMyOrderViewController(QObject *parent = nullptr);

    // Builds the tabs and the table and selects the tab of `type`; no request yet.
    void viewDidLoad() override;
    // Reloads page 1 of the tab shown.
    void viewWillAppear(bool animated) override;

    // The tab shown first (0 all, 1 to use, 2 to rate, 3 done; another value selects no tab and
    // is still sent); set by the opener before the push.
    void setType(qint64 type) { m_type = type; }
    // The tab shown first.
    qint64 type() const { return m_type; }
    // The tab shown: the type sent with each page.
    qint64 index() const { return m_index; }
    // The page asked for last (1 before the first request).
    qint64 pageNum() const;

    // Shows tab 0 (all orders) from page 1.
    void allBtnClick();
    // Shows tab 1 (to use) from page 1.
    void waitUseBtnClick();
    // Shows tab 2 (to rate) from page 1.
    void waitCommentBtnClick();
    // Shows tab 3 (done) from page 1.
    void doneBtnClick();
    // Asks for page `pageNum` of the tab shown.
    void myOrderNet();
    // Asks for the refund of `orderId`, then reloads page 1; ignored while a refund runs.
    void refundNet(const QString &orderId);
    // A row's refund: asks the user to confirm, then refunds `orderId`.
    void askRefund(const QString &orderId);
    // A row's rating: opens the rating form of `orderId`, bought at `storeName`.
    void openRating(const QString &orderId, const QString &storeName);
    // Whether any order is held.
    bool hasData() const override;

    // The orders shown, or nullptr before the view loaded.
    OrderList *orderList() const;
    // The table of orders.
    TableView *tbView() const;
    // The tab buttons for tabs 0 to 3.
    QToolButton *allBtn() const { return m_tabs.value(0); }
    // The "待使用" tab.
    QToolButton *waitUseBtn() const { return m_tabs.value(1); }
    // The "待评价" tab.
    QToolButton *waitCommentBtn() const { return m_tabs.value(2); }
    // The "已完成" tab.
    QToolButton *doneBtn() const { return m_tabs.value(3); }
    // The refund request in flight or answered last, or nullptr.
    RefundNetApi *refundNetApi() const;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Every row is 181 points high.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Opens the deal-order detail of a deal order, the store-order detail otherwise.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void showTab(qint64 tab);
    void selectTab(qint64 tab);

    qint64 m_type = 0;
    qint64 m_index = 0;
    QPointer<OrderList> m_orderList;
    ScreenRequest<RefundNetApi> m_refundNetApi;
    QPointer<TableView> m_tbView;
    QList<QToolButton *> m_tabs;
};

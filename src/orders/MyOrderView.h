#pragma once

#include "core/BaseView.h"
#include "model/OrderInfoModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>

class TableView;

// The older order screen's content: one table of orders (rows 179 high) with a pull-to-refresh
// header and a load-more footer. Nothing fills its list, so it stays empty; its handlers set
// the page number and tell the screen to load, which does nothing, so each ends its spinner at
// once. A row tap tells the screen which order's store the user chose.
class MyOrderView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The height of a row.
    static constexpr int kRowHeight = 179;

    // Builds the table for a view of `frame`.
    explicit MyOrderView(const QRect &frame, QWidget *parent = nullptr);

    // The page number the handlers set (1 at first).
    qint64 pageNum() const { return m_pageNum; }
    // The orders shown (nothing fills them).
    QList<OrderInfoModel> &orderList() { return m_orderList; }
    // The orders shown.
    const QList<OrderInfoModel> &orderList() const { return m_orderList; }
    // The table.
    TableView *tableView() const { return m_tableView; }

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    // A row is taken from the reuse pool or made, and is not filled.
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Tells the store of the row's order.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // A pull or a pull-up asks for the page pageNum().
    void pageAsked();
    // A row was tapped: the store of its order.
    void storeChosen(const QString &storeId, const QString &storeName);

private:
    void pulled();
    void pulledUp();
    void askScreen();

    qint64 m_pageNum = 1;
    QList<OrderInfoModel> m_orderList;
    TableView *m_tableView = nullptr;
};

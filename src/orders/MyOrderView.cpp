/*
 * Builds a table covering the whole frame, acting as its own data source and delegate, with a
 * refresh header and a load-more footer. A pull down resets the page number to 1. A pull up
 * advances it, or restarts at 1 when the list is empty. Both then emit pageAsked and end the
 * spinners at once. The row count follows the order list, and a tapped row emits its order's store
 * id and name.
 */
#include "orders/MyOrderView.h"

#include "orders/QVMyOrderTableViewCell.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"

MyOrderView::MyOrderView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myOrderView"));
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("m_tableView"));
    m_tableView->setGeometry(0, 0, frame.width(), frame.height());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setAlwaysBounceVertical(true);
    // A transparent viewport lets this view's own background show behind the rows.
    QPalette palette = m_tableView->viewport()->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    m_tableView->viewport()->setPalette(palette);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *header = new RefreshHeader;
    m_tableView->setRefreshHeader(header);
    connect(header, &RefreshHeader::refreshRequested, this, [this] { pulled(); });
    auto *footer = new LoadMoreFooter;
    m_tableView->setLoadMoreFooter(footer);
    connect(footer, &LoadMoreFooter::refreshRequested, this, [this] { pulledUp(); });
}

void MyOrderView::pulled()
{
    m_pageNum = 1;
    askScreen();
}

void MyOrderView::pulledUp()
{
    // With an empty list the page stays 1. After page 2 has filled the list, the next pull up asks
    // for 3.
    m_pageNum = m_orderList.isEmpty() ? 1 : m_pageNum + 1;
    askScreen();
}

void MyOrderView::askScreen()
{
    emit pageAsked();
    // The screen's load sends nothing and so never answers: the spinners end here, or they would
    // turn for ever.
    if (m_tableView->refreshHeader())
        m_tableView->refreshHeader()->endRefreshing();
    if (m_tableView->loadMoreFooter())
        m_tableView->loadMoreFooter()->endRefreshing();
}

int MyOrderView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return int(m_orderList.size());
}

TableViewCell *MyOrderView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    return QVMyOrderTableViewCell::cellWithTableView(tableView);
}

qreal MyOrderView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void MyOrderView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected before the bounds check, so the highlight clears even for a row past
    // the list.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_orderList.size())
        return;
    const OrderInfoModel &order = m_orderList.at(indexPath.row);
    emit storeChosen(order.storeId(), order.storeName());
}

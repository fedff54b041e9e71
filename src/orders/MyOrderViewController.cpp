/*
 * Creates the order view and wires its page requests to myOrderNet and its store taps to
 * openStore, then loads once when the view loads. On every appearance it reads the application's
 * successOrderID. If that id matches an order in the list, it marks that order commented and
 * reloads the table.
 */
#include "orders/MyOrderViewController.h"

#include "core/AppServices.h"
#include "core/DictionaryAdditional.h"
#include "orders/MyOrderView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QWidget>

MyOrderViewController::MyOrderViewController(QObject *parent)
    : BaseViewController(parent)
{
    // The title is set here and again in viewDidLoad.
    setTitle(QStringLiteral("我的订单"));
}

void MyOrderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的订单"));
    // The height leaves room for the status bar and a 44-high navigation bar above the view.
    m_myOrderView = new MyOrderView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    connect(m_myOrderView, &MyOrderView::pageAsked, this, &MyOrderViewController::myOrderNet);
    connect(m_myOrderView, &MyOrderView::storeChosen, this, &MyOrderViewController::openStore);
    myOrderNet();
}

void MyOrderViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    AppServices *services = AppServices::shared();
    const QString rated = services ? services->successOrderID() : QString();
    // With no rated id, or no view yet, the list is left as it is.
    if (!isNonEmptyValue(rated) || !m_myOrderView)
        return;
    for (OrderInfoModel &order : m_myOrderView->orderList()) {
        if (order.orderId() == rated) {
            order.setIsComment(QStringLiteral("1"));
            // Only the first order with that id is marked.
            break;
        }
    }
    // The table reloads even when no order matched.
    m_myOrderView->tableView()->reloadData();
}

void MyOrderViewController::myOrderNet()
{
}

void MyOrderViewController::openStore(const QString &storeId, const QString &storeName)
{
    QVRStoreDetailViewController::pushFrom(this, storeId, storeName);
}

bool MyOrderViewController::hasData() const
{
    return m_myOrderView && !m_myOrderView->orderList().isEmpty();
}

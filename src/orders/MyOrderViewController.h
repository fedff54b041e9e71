#pragma once

#include "core/BaseViewController.h"
#include "net/MyOrderNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>

class MyOrderView;

// The older order screen, titled "我的订单": one table that nothing fills, since its load sends
// no request. On every appearance it marks the order rated last (the application's
// successOrderID) as commented in its list and reloads the table. Nothing opens it.
class MyOrderViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The screen.
    explicit MyOrderViewController(QObject *parent = nullptr);

    // Sets the title, lays the order view below the navigation bar and loads.
    void viewDidLoad() override;
    // Marks the order rated last as commented and reloads the table.
    void viewWillAppear(bool animated) override;

    // The list's load: it sends nothing.
    void myOrderNet();
    // Opens the page of the store chosen in the list.
    void openStore(const QString &storeId, const QString &storeName);
    // Whether the view holds an order.
    bool hasData() const override;

    // The content, once loaded.
    MyOrderView *myOrderView() const { return m_myOrderView; }

private:
    QPointer<MyOrderView> m_myOrderView;
    ScreenRequest<MyOrderNetApi> m_myOrderNetApi;
};

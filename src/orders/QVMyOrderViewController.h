#pragma once

#include "core/BaseViewController.h"

// The signed-in user's orders by state, titled "我的订单"; its type is the tab shown first.
class QVMyOrderViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The order list on its first tab (all orders).
    explicit QVMyOrderViewController(QObject *parent = nullptr);

    // Sets the title.
    void viewDidLoad() override;

    // The tab shown first (0 all, 1 to use, 2 to rate, 3 done); set by the opener before the push.
    void setType(qint64 type) { m_type = type; }
    // The tab shown first.
    qint64 type() const { return m_type; }

private:
    qint64 m_type = 0;
};

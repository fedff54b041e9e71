#include "orders/QVMyOrderViewController.h"

QVMyOrderViewController::QVMyOrderViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的订单"));
}

void QVMyOrderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的订单"));
}

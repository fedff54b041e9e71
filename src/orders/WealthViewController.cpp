#include "orders/WealthViewController.h"

WealthViewController::WealthViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("财富中心"));
}

void WealthViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("财富中心"));
}

bool WealthViewController::isTabRoot() const
{
    return true;
}

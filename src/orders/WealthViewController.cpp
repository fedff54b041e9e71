#include "orders/WealthViewController.h"

WealthViewController::WealthViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("财富中心"));
}

void WealthViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("财富中心"));
}

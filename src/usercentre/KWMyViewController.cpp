#include "usercentre/KWMyViewController.h"

KWMyViewController::KWMyViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("个人中心"));
}

void KWMyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("个人中心"));
}

bool KWMyViewController::isTabRoot() const
{
    return true;
}

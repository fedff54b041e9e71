#include "usercentre/AboutUSViewController.h"

AboutUSViewController::AboutUSViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("关于我们"));
}

void AboutUSViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("关于我们"));
}

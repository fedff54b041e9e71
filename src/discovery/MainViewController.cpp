#include "discovery/MainViewController.h"

MainViewController::MainViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("首页"));
}

void MainViewController::autoLoginNet()
{
}

void MainViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Its own bar takes the navigation bar's place.
    setNeedNav(false);
    setTitle(QStringLiteral("首页"));
}

bool MainViewController::isTabRoot() const
{
    return true;
}

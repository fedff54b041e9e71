#include "discovery/MainViewController.h"

MainViewController::MainViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("首页"));
}

void MainViewController::autoLoginNet()
{
}

void MainViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("首页"));
}

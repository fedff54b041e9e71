#include "usercentre/KWMyViewController.h"

KWMyViewController::KWMyViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("个人中心"));
}

void KWMyViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("个人中心"));
}

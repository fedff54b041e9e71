#include "usercentre/MyCollectViewController.h"

MyCollectViewController::MyCollectViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的收藏"));
}

void MyCollectViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
}

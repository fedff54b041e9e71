#include "usercentre/MyMsgViewController.h"

MyMsgViewController::MyMsgViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的消息"));
}

void MyMsgViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的消息"));
    showNoDataView();
}

bool MyMsgViewController::hasData() const
{
    return false;
}

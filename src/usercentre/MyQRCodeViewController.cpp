#include "usercentre/MyQRCodeViewController.h"

MyQRCodeViewController::MyQRCodeViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的邀请码"));
}

void MyQRCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的邀请码"));
}

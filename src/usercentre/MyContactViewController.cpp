#include "usercentre/MyContactViewController.h"

MyContactViewController::MyContactViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的人脉"));
}

void MyContactViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的人脉"));
}

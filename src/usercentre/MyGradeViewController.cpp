#include "usercentre/MyGradeViewController.h"

MyGradeViewController::MyGradeViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的点评"));
}

void MyGradeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的点评"));
}

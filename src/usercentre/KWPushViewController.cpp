#include "usercentre/KWPushViewController.h"

KWPushViewController::KWPushViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("消息推送"));
}

void KWPushViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("消息推送"));
}

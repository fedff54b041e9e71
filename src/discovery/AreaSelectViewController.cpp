#include "discovery/AreaSelectViewController.h"

#include "discovery/AreaSelectView.h"

#include "platform/Screen.h"

AreaSelectViewController::AreaSelectViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void AreaSelectViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("城市选择"));
    m_areaSelectView = new AreaSelectView(
        QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_areaSelectView->show();
}

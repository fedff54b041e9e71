/*
 * Hosts an area selection view below the navigation bar and pops itself, animated, once a city is
 * chosen.
 */
#include "discovery/AreaSelectViewController.h"

#include "discovery/AreaSelectView.h"

#include "platform/NavigationController.h"
#include "platform/Screen.h"

AreaSelectViewController::AreaSelectViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void AreaSelectViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("城市选择"));
    // The height leaves out the status bar and a 44-point navigation bar.
    m_areaSelectView = new AreaSelectView(
        QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    connect(m_areaSelectView, &AreaSelectView::cityChosen, this, [this] {
        if (NavigationController *nav = navigationController())
            nav->popViewController(true);
    });
    m_areaSelectView->show();
}

/*
 * Shows the about page and opens each help page it asks for as a web screen pushed on the
 * navigation stack.
 */
#include "usercentre/AboutUSViewController.h"

#include "usercentre/AboutUS.h"

#include "core/WebViewController.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

AboutUSViewController::AboutUSViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("关于我们"));
}

void AboutUSViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_aboutUS = new AboutUS(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    // A new WebViewController is pushed for each request; without a navigation controller the
    // request is dropped.
    connect(m_aboutUS, &AboutUS::helpPageAsked, this, [this](const QString &title, const QString &url) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(new WebViewController(title, url), true);
    });
    setTitle(QStringLiteral("关于我们"));
}

AboutUS *AboutUSViewController::aboutUS() const
{
    return m_aboutUS;
}

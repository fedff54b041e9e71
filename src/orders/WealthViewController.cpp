#include "orders/WealthViewController.h"

#include "orders/WealthView.h"

#include "common/UserInfoRefresher.h"
#include "core/Theme.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QWidget>

namespace {

// The tab bar's height below the page.
constexpr int kTabBarHeight = 49;

} // namespace

WealthViewController::WealthViewController(QObject *parent)
    : BaseViewController(parent)
    // A newer refresh stops the one still running, so an older answer never lands last.
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("财富中心"));
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, [this] {
        if (m_wealthView)
            m_wealthView->refreshView();
    });
}

WealthViewController::~WealthViewController()
{
    m_userInfoRefresher->stop();
}

void WealthViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("财富中心"));
    // A flat bar: no hairline between it and the header.
    if (NavigationController *nav = navigationController())
        nav->navigationBar()->setShadowHidden(true);
    const int height = Screen::height() - Screen::statusBarHeight() - 44 - kTabBarHeight;
    m_wealthView = new WealthView(QRect(0, 0, Screen::width(), height), view());
}

void WealthViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Theme::brightOrange());
        nav->navigationBar()->setTranslucent(false);
        nav->navigationBar()->setShadowHidden(true);
    }
}

void WealthViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_wealthView)
        m_wealthView->refreshView();
    userInfoNet();
}

bool WealthViewController::isTabRoot() const
{
    return true;
}

void WealthViewController::userInfoNet()
{
    m_userInfoRefresher->refresh();
}

WealthView *WealthViewController::wealthView() const
{
    return m_wealthView;
}

UserInfoNetApi *WealthViewController::userInfoNetApi() const
{
    return m_userInfoRefresher->userInfoNetApi();
}

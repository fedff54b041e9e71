/*
 * Runs the personal centre. It builds the page and turns each of the page's tap signals into a
 * pushed screen. It refreshes the page when it appears, after each user-info refresh and after
 * each logout ends. Every entry except the about page first checks sign-in and presents the login
 * screen when the user is signed out. Logging out goes through the shared LogoutService.
 */
#include "usercentre/PersonalCenterViewController.h"

#include "usercentre/AboutUSViewController.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/MyCollectViewController.h"
#include "usercentre/MyGradeViewController.h"
#include "usercentre/MyMsgViewController.h"
#include "usercentre/PersonalCenterView.h"

#include "common/UserInfoRefresher.h"
#include "core/QVH5ViewController.h"
#include "net/LogoutService.h"
#include "orders/QVMyOrderViewController.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

PersonalCenterViewController::PersonalCenterViewController(QObject *parent)
    : BaseViewController(parent)
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("个人中心"));
    // The refresher exists before viewDidLoad, so the page may not exist yet when it reports.
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, [this] {
        if (m_personalCenterView)
            m_personalCenterView->refreshView();
    });
    // Whichever page asked, the page shows what the ended logout left.
    connect(LogoutService::shared(), &LogoutService::finished, this, [this] {
        if (m_personalCenterView)
            m_personalCenterView->refreshView();
    });
}

void PersonalCenterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The page draws its own title in its header, so the navigation bar is off and the page takes
    // the screen height minus 49.
    setNeedNav(false);
    auto *page = new PersonalCenterView(QRect(0, 0, Screen::width(), Screen::height() - 49), view());
    m_personalCenterView = page;
    connect(page, &PersonalCenterView::profileTapped, this, [this] { openSignedIn([] { return new ChangePersonInfoViewController; }); });
    connect(page, &PersonalCenterView::levelTapped, this, [this] { openSignedIn([] { return new QVH5ViewController(4); }); });
    connect(page, &PersonalCenterView::messagesTapped, this, [this] { openSignedIn([] { return new MyMsgViewController; }); });
    // No type is set: the list opens on all orders.
    connect(page, &PersonalCenterView::ordersTapped, this, [this] { openSignedIn([] { return new QVMyOrderViewController; }); });
    connect(page, &PersonalCenterView::ratingsTapped, this, [this] { openSignedIn([] { return new MyGradeViewController; }); });
    connect(page, &PersonalCenterView::favouritesTapped, this, [this] { openSignedIn([] { return new MyCollectViewController; }); });
    connect(page, &PersonalCenterView::aboutTapped, this, [this] { open([] { return new AboutUSViewController; }); });
    connect(page, &PersonalCenterView::logOutConfirmed, this, &PersonalCenterViewController::logOutNet);
    setTitle(QStringLiteral("个人中心"));
}

void PersonalCenterViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The page first shows the state held locally; the request then refreshes it again through the
    // refreshed signal.
    if (m_personalCenterView)
        m_personalCenterView->refreshView();
    userInfoNet();
}

void PersonalCenterViewController::userInfoNet()
{
    m_userInfoRefresher->refresh();
}

void PersonalCenterViewController::open(const std::function<ViewController *()> &make)
{
    // Without a navigation controller the factory is never called, so no screen is built.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(make(), true);
}

void PersonalCenterViewController::openSignedIn(const std::function<ViewController *()> &make)
{
    // A signed-out tap presents login and opens nothing; after signing in, the entry has to be
    // tapped again.
    if (!isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    open(make);
}

void PersonalCenterViewController::logOutNet()
{
    // The local sign-out waits until the logout request ends; the service's finished signal then
    // redraws the page.
    LogoutService::shared()->logout(LogoutService::LocalSignOut::WhenRequestEnds);
}

PersonalCenterView *PersonalCenterViewController::personalCenterView() const
{
    return m_personalCenterView;
}

UserInfoNetApi *PersonalCenterViewController::userInfoNetApi() const
{
    return m_userInfoRefresher->userInfoNetApi();
}

/*
 * Exercises BaseViewController inside a real Window and NavigationController: the no-data,
 * no-network and loading placeholders, tab bar show and hide on push and pop, the navigation bar
 * following needNav, closing the keyboard, and session expiry presenting a login screen. The
 * fixture roots the stack at a ListScreen whose hasData answer each test decides and forces
 * reachability off. TearDown undoes every shared hook a test may set (reachability override, tab
 * bar host, login factory, signed-in handlers) before the window goes, so tests stay independent.
 * BaseView's grey background is checked apart from the fixture.
 */
#include "core/BaseViewController.h"

#include "core/BaseView.h"
#include "core/SignedInState.h"
#include "core/TabBarHost.h"
#include "platform/BarButtonItem.h"
#include "platform/CookieStore.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen whose data the test decides.
class ListScreen : public BaseViewController
{
public:
    // hasRows is what hasData returns, which decides whether placeholders may appear; needsNav is
    // applied in viewDidLoad.
    explicit ListScreen(bool hasRows = false, bool needsNav = true)
        : m_hasRows(hasRows)
        , m_needsNav(needsNav)
    {
    }
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setNeedNav(m_needsNav);
    }
    bool hasData() const override { return m_hasRows; }
    // Public so a test can flip it after the screen is built, as
    // AScreenWithDataShowsNoPlaceholderAndLosesTheOthers does.
    bool m_hasRows;
    bool m_needsNav;
};

// A tab root such as the home page.
class TabRootScreen : public BaseViewController
{
public:
    // Returning true makes this a screen for which the tab bar is shown when it comes back on top.
    bool isTabRoot() const override { return true; }
};

// Records show and hide calls in order, so a test can check the last tab bar action after each
// push or pop.
class RecordingTabBar : public TabBarHost
{
public:
    void showTabBar() override { calls << QStringLiteral("show"); }
    void hiddenTabBar() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

class LoginStandIn : public BaseViewController
{
public:
    // This title is what the session expiry test looks for on the presented screen.
    LoginStandIn() { setTitle(QStringLiteral("登录")); }
};

class BaseScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reachability reads as unreachable unless a test overrides it again, so noNetWorking
        // shows the no-network picture by default.
        Reachability::shared().setReachableOverride(false);
        window = std::make_unique<Window>();
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Waits until the window is on screen so geometry and visibility checks see laid-out
        // views.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        Reachability::shared().setReachableOverride(std::nullopt);
        TabBarHost::setShared(nullptr);
        BaseViewController::setLoginControllerFactory(nullptr);
        SignedInState::setHandlers(nullptr, nullptr);
        window.reset();
    }

    // Integer division centres the square: on a 375 wide view with side 320 the left edge is (375
    // - 320) / 2 = 27.
    static QRect centred(const QWidget *view, int side)
    {
        return QRect((view->width() - side) / 2, (view->height() - side) / 2, side, side);
    }

    // root is created bare and handed to the NavigationController in SetUp.
    ListScreen *root = new ListScreen;
    NavigationController *nav = nullptr;
    std::unique_ptr<Window> window;
};

TEST_F(BaseScreen, PlaceholdersAre320SquareCentredOnA375WideScreen)
{
    // The 320 side is only expected on a 375 wide screen, so the test stops if the width differs.
    ASSERT_EQ(Screen::width(), 375);
    EXPECT_EQ(BaseViewController::placeholderSide(), 320);
    root->showNoDataView();
    ImageView *noData = root->noDataImage();
    ASSERT_NE(noData, nullptr);
    EXPECT_EQ(noData->imageName(), QStringLiteral("zanwushuju"));
    EXPECT_EQ(noData->geometry(), centred(root->view(), 320));
    EXPECT_TRUE(noData->isVisible());

    // Showing the no-network picture removes the no-data picture, so one placeholder shows at a
    // time, and the new picture is the view's last child, drawn above the rest.
    root->noNetWorking();
    EXPECT_EQ(root->noDataImage(), nullptr);
    ImageView *noNet = root->noNetWorkingImage();
    ASSERT_NE(noNet, nullptr);
    EXPECT_EQ(noNet->imageName(), QStringLiteral("wangluocuowu"));
    EXPECT_EQ(noNet->geometry(), centred(root->view(), 320));
    EXPECT_EQ(root->view()->children().last(), noNet) << "in front of everything";
}

TEST_F(BaseScreen, AScreenWithDataShowsNoPlaceholderAndLosesTheOthers)
{
    root->startLoading();
    // Once the screen has rows, showNoDataView also drops the loading panel and noNetWorking shows
    // nothing.
    root->m_hasRows = true;
    root->showNoDataView();
    EXPECT_EQ(root->noDataImage(), nullptr);
    EXPECT_EQ(root->loadingView(), nullptr);
    root->noNetWorking();
    EXPECT_EQ(root->noNetWorkingImage(), nullptr);
    EXPECT_EQ(root->view()->findChildren<ImageView *>(QStringLiteral("noDataImage")).size(), 0);
}

TEST_F(BaseScreen, NoNetworkWhileReachableShowsTheNoDataPicture)
{
    // While the network is reachable a failed load is shown as no data rather than no network.
    Reachability::shared().setReachableOverride(true);
    root->noNetWorking();
    EXPECT_EQ(root->noNetWorkingImage(), nullptr);
    ASSERT_NE(root->noDataImage(), nullptr);
    EXPECT_EQ(root->noDataImage()->imageName(), QStringLiteral("zanwushuju"));
}

TEST_F(BaseScreen, OnlyOneWarningAtATime)
{
    root->noNetWorking();
    // A second startLoading leaves one loading panel, and starting to load removes the no-network
    // picture; removeAllWarning then clears the panel.
    root->startLoading();
    root->startLoading();
    EXPECT_EQ(root->noNetWorkingImage(), nullptr);
    EXPECT_EQ(root->view()->findChildren<QWidget *>(QStringLiteral("loadingView")).size(), 1);
    root->removeAllWarning();
    EXPECT_EQ(root->loadingView(), nullptr);
}

TEST_F(BaseScreen, TheLoadingPanelAnimatesAndStops)
{
    root->startLoading();
    LoadingPanel *panel = root->loadingView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), centred(root->view(), 100));
    EXPECT_TRUE(panel->isVisible());
    // The panel is 100 square; the 80 wide image at x 10 sits in the middle, (100 - 80) / 2 = 10,
    // and the 20 high caption fills the rest below it.
    EXPECT_EQ(panel->imageView()->geometry(), QRect(10, 0, 80, 80));
    EXPECT_TRUE(panel->imageView()->isAnimating());
    // The frames run 1 to 4 and back through 3 and 2, so a looping animation plays forward and
    // back without repeating an end frame.
    EXPECT_EQ(LoadingPanel::frameNames(), (QStringList{"loading_1", "loading_2", "loading_3", "loading_4", "loading_3", "loading_2"}));
    EXPECT_EQ(panel->captionLabel()->text(), QStringLiteral("努力加载中…"));
    EXPECT_EQ(panel->captionLabel()->geometry(), QRect(0, 80, 100, 20));

    root->stopLoading();
    EXPECT_EQ(root->loadingView(), nullptr);
    root->stopLoading(); // nothing to stop: nothing happens
    EXPECT_EQ(root->view()->findChildren<LoadingPanel *>().size(), 0);
}

TEST_F(BaseScreen, OnlyTabRootsShowTheTabBarOnPushAndPop)
{
    RecordingTabBar tabBar;
    TabBarHost::setShared(&tabBar);
    auto *home = new TabRootScreen;
    NavigationController *tab = new NavigationController(home);
    window->setRootViewController(tab);
    // The show call only comes once the tab root has appeared, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabBar.calls == QStringList{QStringLiteral("show")}; }, 2000));

    tab->pushViewController(new ListScreen, false);
    EXPECT_EQ(tabBar.calls.last(), QStringLiteral("hide"));
    tab->popViewController(false);
    EXPECT_EQ(tabBar.calls.last(), QStringLiteral("show"));
}

TEST_F(BaseScreen, WithoutATabBarHostNothingHappens)
{
    // With no shared TabBarHost a push still completes normally.
    nav->pushViewController(new ListScreen, false);
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(BaseScreen, TheNavigationBarFollowsNeedNav)
{
    auto *barless = new ListScreen(false, false);
    nav->pushViewController(barless, false);
    EXPECT_FALSE(barless->needNav());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    auto *withBar = new ListScreen(false, true);
    // The push is animated, yet the bar is already shown when pushViewController returns.
    nav->pushViewController(withBar, true);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return withBar->isVisible(); }, 3000));
    nav->popViewController(false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(BaseScreen, TheBarIsOpaqueAndTheNextBackButtonReadsBack)
{
    EXPECT_TRUE(root->needNav());
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    ASSERT_NE(root->navigationItem()->backBarButtonItem(), nullptr);
    EXPECT_EQ(root->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));
}

TEST_F(BaseScreen, GoingAwayClosesTheKeyboard)
{
    // The field takes focus inside root's view; pushing another screen must take the focus away.
    auto *field = new QLineEdit(root->view());
    field->show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000));
    nav->pushViewController(new ListScreen, false);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(BaseScreen, SessionExpiryRemovesOnlyTheSessionCookiesAndPresentsLogin)
{
    bool signedIn = true;
    // The handlers stand in for the app's sign-in state; the second one is what sessionIsExpire
    // calls to sign out.
    SignedInState::setHandlers([&] { return signedIn; }, [&] { signedIn = false; });
    BaseViewController::setLoginControllerFactory([] { return new LoginStandIn; });
    CookieStore::shared()->clear();
    auto cookie = [](const char *name) {
        QNetworkCookie c(name, "v");
        c.setDomain(QStringLiteral("pmq.example.com"));
        c.setPath(QStringLiteral("/"));
        return c;
    };
    // Only sessionID and sessionId must go; SESSIONID with other casing and the unrelated cookies
    // must stay, as the sorted list below expects.
    for (const char *name : {"sessionID", "sessionId", "appVersion", "deviceId", "SESSIONID"})
        CookieStore::shared()->setCookie(cookie(name));
    PushService::shared().setAlias(QStringLiteral("lily"), QStringLiteral("PMQ_User"));

    QObject request;
    root->sessionIsExpire(&request);

    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(BaseViewController::isSignedIn());
    // The push alias is replaced by the fixed value while its type is kept.
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_EQ(PushService::shared().aliasType(), QStringLiteral("PMQ_User"));
    QStringList left;
    for (const QNetworkCookie &c : CookieStore::shared()->cookies())
        left << QString::fromUtf8(c.name());
    left.sort();
    EXPECT_EQ(left, (QStringList{"SESSIONID", "appVersion", "deviceId"}));

    // Login is presented in its own NavigationController on top of root, not pushed onto nav.
    ViewController *presented = root->presentedViewController();
    auto *loginNav = qobject_cast<NavigationController *>(presented);
    ASSERT_NE(loginNav, nullptr);
    ASSERT_NE(loginNav->topViewController(), nullptr);
    EXPECT_EQ(loginNav->topViewController()->title(), QStringLiteral("登录"));
    EXPECT_EQ(nav->topViewController(), root) << "the screen stays where it was under the login screen";
    // The shared cookie store is cleared so the cookies set here do not reach other tests.
    CookieStore::shared()->clear();
}

TEST_F(BaseScreen, WithoutALoginScreenRegisteredATitledStandInIsPresented)
{
    // TearDown leaves no login factory registered, yet a login screen with the same title as
    // LoginStandIn is still presented.
    root->presentLoginCtrl();
    auto *loginNav = qobject_cast<NavigationController *>(root->presentedViewController());
    ASSERT_NE(loginNav, nullptr);
    EXPECT_EQ(loginNav->topViewController()->title(), QStringLiteral("登录"));
}

TEST_F(BaseScreen, AScreenOutsideANavigationStackPresentsNoLogin)
{
    // loose is never placed in a navigation stack, so presentLoginCtrl presents nothing on it or
    // on root.
    ListScreen loose;
    loose.presentLoginCtrl();
    EXPECT_EQ(loose.presentedViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST(BaseViewTest, TheGreyBackgroundKeepsItsFirstFrame)
{
    // The background is the view's first child, filled with 246 grey and sized to the first frame
    // at origin 0,0; a later resize leaves it at 375 by 603.
    BaseView view(QRect(0, 64, 375, 603));
    QWidget *background = view.backgroundView();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(view.children().first(), background);
    EXPECT_EQ(background->geometry(), QRect(0, 0, 375, 603));
    EXPECT_EQ(background->palette().color(QPalette::Window), QColor(246, 246, 246));
    view.resize(375, 300);
    EXPECT_EQ(background->geometry(), QRect(0, 0, 375, 603));
}

} // namespace

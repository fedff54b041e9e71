/*
 * Tests the tab shell: how item taps pick one of five navigation stacks, how the bar's images and
 * the middle button's ring follow the selection, which touches reach the raised middle button, and
 * when the bar hides. TabShellTest relaunches the app in SetUp and fails early unless both shell
 * and bar exist; tests then tap items with tapItem and read selectedIndex, shownStack and the
 * bar's state. The shows helper checks that a stack holds only its root of the given type and that
 * it is visible. TabShellStartUpTest instead calls launch itself to watch the home screen being
 * built after the launch picture's first frame.
 */
#include "AppTestFixture.h"

#include "app/CommunityPage.h"
#include "core/BaseViewController.h"
#include "discovery/MainViewController.h"
#include "discovery/NearbyViewController.h"
#include "orders/WealthViewController.h"
#include "platform/FirstFrame.h"
#include "usercentre/KWMyViewController.h"

#include <QSignalSpy>
#include <QWidget>

namespace {

class TabShellTest : public AppTestFixture
{
protected:
    // An ASSERT failing in SetUp ends the test before its body runs.
    void SetUp() override
    {
        AppTestFixture::SetUp();
        launchAgain();
        ASSERT_TRUE(shell());
        ASSERT_TRUE(bar());
    }

    // Shows the window and waits until the launch advertisement, which lies over the bar, has gone.
    void showWithoutTheAdvertisement()
    {
        delegate->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
        // A null lunchView counts as gone, so the wait also passes when no advertisement was made.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate->lunchView() || !delegate->lunchView()->isVisible(); }, 3000));
    }
};

template <typename Root>
bool shows(NavigationController *stack)
{
    // Exactly one controller, so a stack with a pushed screen over its root does not count.
    return stack && stack->viewControllers().size() == 1 && qobject_cast<Root *>(stack->topViewController())
        && stack->topViewController()->view()->isVisible();
}

} // namespace

TEST_F(TabShellTest, EachTabShowsItsRootAndKeepsItsStack)
{
    EXPECT_TRUE(shows<MainViewController>(shownStack()));
    tapItem(TabBarViewController::Nearby);
    // Index 3 is never selected here; the community test shows it never is.
    EXPECT_EQ(shell()->selectedIndex(), 1);
    EXPECT_TRUE(shows<NearbyViewController>(shownStack()));
    tapItem(TabBarViewController::Wealth);
    EXPECT_EQ(shell()->selectedIndex(), 2);
    EXPECT_TRUE(shows<WealthViewController>(shownStack()));
    EXPECT_EQ(shownStack()->topViewController()->title(), QStringLiteral("财富中心"));
    tapItem(TabBarViewController::Personal);
    EXPECT_EQ(shell()->selectedIndex(), 4);
    EXPECT_TRUE(shows<KWMyViewController>(shownStack()));

    tapItem(TabBarViewController::Home);
    NavigationController *home = shownStack();
    // Pushed without animation, so the stack has two controllers at once.
    home->pushViewController(new ViewController, false);
    tapItem(TabBarViewController::Nearby);
    tapItem(TabBarViewController::Home);
    EXPECT_EQ(shownStack(), home);
    EXPECT_EQ(home->viewControllers().size(), 2) << "switching tabs keeps the pushed screens";
    // Five controllers, one per bar item, Community included.
    EXPECT_EQ(shell()->curViewControllsers().size(), 5);
}

TEST_F(TabShellTest, TheBarShowsTheSelectedImagesAndTheTabBarLiesOverTheStack)
{
    // Only the selected item's name ends in _o; the middle item's name is the same in both lists.
    EXPECT_EQ(bar()->shownImageNames(), QStringList({"shouye_o", "fujin_g", "caifuzhongxin", "quanzi_g", "gerenzhongxin_g"}));
    tapItem(TabBarViewController::Personal);
    EXPECT_EQ(bar()->shownImageNames(), QStringList({"shouye_g", "fujin_g", "caifuzhongxin", "quanzi_g", "gerenzhongxin_o"}));
    // The window is 375 by 667 and the bar 49 high on its bottom edge, so y = 667 − 49 = 618.
    EXPECT_EQ(bar()->geometry(), QRect(0, 667 - 49, 375, 49));
    QWidget *stackView = shownStack()->view();
    EXPECT_EQ(stackView->geometry(), QRect(0, 0, 375, 667)) << "each stack keeps its full-screen frame";
}

TEST_F(TabShellTest, TheCommunityItemPushesAPageOnTheShownStackAndIsNeverSelected)
{
    tapItem(TabBarViewController::Wealth);
    ASSERT_TRUE(bar()->isMidBtnBorderShown());
    const QStringList images = bar()->shownImageNames();
    NavigationController *wealth = shownStack();

    tapItem(TabBarViewController::Community);
    // Index 2 stays selected and the page goes onto the wealth stack, which stays shown.
    EXPECT_EQ(shell()->selectedIndex(), 2);
    EXPECT_EQ(shownStack(), wealth);
    ASSERT_EQ(wealth->viewControllers().size(), 2);
    EXPECT_TRUE(CommunityPage::isCommunityPage(wealth->topViewController()));
    EXPECT_FALSE(bar()->isMidBtnBorderShown()) << "the community tap hides the ring";
    EXPECT_EQ(bar()->shownImageNames(), images) << "the community item never shows as selected";

    tapItem(TabBarViewController::Community);
    // Each tap pushes another page with no check for one already on top.
    EXPECT_EQ(wealth->viewControllers().size(), 3) << "a second tap pushes a second page";
}

TEST_F(TabShellTest, TheRingIsDrawnOnTheWealthTapAndHiddenByAnyOther)
{
    EXPECT_FALSE(bar()->hasRing());
    // Called before any wealth tap, when no ring exists yet; it must not create one.
    bar()->hiddenMidBtnBorder(); // before the ring exists: nothing
    EXPECT_FALSE(bar()->hasRing());

    tapItem(TabBarViewController::Wealth);
    EXPECT_TRUE(bar()->isMidBtnBorderShown());
    // x = 187.5 is half the 375 bar width.
    EXPECT_EQ(bar()->ringCenter(), QPointF(187.5, 12.5));
    EXPECT_DOUBLE_EQ(TabBarView::ringRadius(), 30.75);
    // Waits up to 2 s for the drawing to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar()->ringProgress() >= 1.0; }, 2000)) << "drawn whole in 1 s (scaled)";

    tapItem(TabBarViewController::Wealth);
    EXPECT_DOUBLE_EQ(bar()->ringProgress(), 1.0) << "a tap on the tab shown does not redraw the ring";

    tapItem(TabBarViewController::Nearby);
    EXPECT_FALSE(bar()->isMidBtnBorderShown());
    tapItem(TabBarViewController::Wealth);
    EXPECT_TRUE(bar()->isMidBtnBorderShown());
    // Right after a fresh wealth tap the drawing restarts, so progress is below 1.
    EXPECT_LT(bar()->ringProgress(), 1.0) << "each wealth tap draws the ring anew from the top";
}

TEST_F(TabShellTest, ATapOnTheTabShownDoesNothing)
{
    NavigationController *home = shownStack();
    // Home is already shown: no push, no stack change and no ring.
    tapItem(TabBarViewController::Home);
    EXPECT_EQ(shownStack(), home);
    EXPECT_EQ(home->viewControllers().size(), 1);
    EXPECT_FALSE(bar()->hasRing());
}

TEST_F(TabShellTest, SelectItemActsAsATap)
{
    tapItem(TabBarViewController::Wealth);
    // Called while Wealth is shown, so it also proves that leaving Wealth this way hides the ring.
    bar()->selectItem(TabBarViewController::Nearby);
    EXPECT_EQ(shell()->selectedIndex(), 1);
    EXPECT_FALSE(bar()->isMidBtnBorderShown());
    EXPECT_EQ(bar()->shownImageNames().at(1), QStringLiteral("fujin_o"));
}

// The middle button rises above the bar, but only its part inside the bar takes touches: a touch
// above the bar goes to the page below. What that page does with it (a home category opens the
// nearby tab, another may put a page over the bar) is the page's own business, so the touch
// inside the bar is tried on a fresh start of its own.
TEST_F(TabShellTest, TheRaisedPartOfTheMiddleButtonTakesNoTouches)
{
    showWithoutTheAdvertisement();
    QWidget *window = delegate->window();
    QAbstractButton *middle = bar()->curItemBtns().at(TabBarViewController::Wealth);
    QSignalSpy pressed(middle, &QAbstractButton::pressed);
    // x = 187 lies within the middle button; 10 above the bar's top edge.
    const QPoint aboveBar(187, bar()->y() - 10);
    // Makes sure the button's top really lies above the test point, so the test proves something.
    ASSERT_LT(middle->mapTo(window, QPoint(0, 0)).y(), aboveBar.y()) << "the button does reach above the bar";
    // childAt finds the widget a click at this point would reach.
    QWidget *hit = window->childAt(aboveBar);
    ASSERT_TRUE(hit);
    EXPECT_FALSE(bar()->isAncestorOf(hit) || hit == bar());
    EXPECT_TRUE(shownStack()->view()->isAncestorOf(hit)) << "the home page below takes the touch";
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, aboveBar));
    // No press signal: the click never reached the middle button.
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_NE(shell()->selectedIndex(), 2);
}

TEST_F(TabShellTest, TheMiddleButtonTakesTouchesInsideTheBar)
{
    showWithoutTheAdvertisement();
    QWidget *window = delegate->window();
    // 20 below the bar's top edge, so inside the bar.
    const QPoint insideBar(187, bar()->y() + 20);
    QWidget *hit = window->childAt(insideBar);
    ASSERT_EQ(hit, bar()->curItemBtns().at(TabBarViewController::Wealth));
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, insideBar));
    EXPECT_EQ(shell()->selectedIndex(), 2);
}

TEST_F(TabShellTest, TheTabBarShowsOnlyWhileATabRootIsOnTop)
{
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    EXPECT_FALSE(bar()->isHidden());

    NavigationController *home = shownStack();
    // Any push over a tab root hides the bar, even without animation.
    home->pushViewController(new BaseViewController, false);
    EXPECT_TRUE(bar()->isHidden()) << "a pushed screen hides the tab bar";
    home->popViewController(false);
    // The wait lets the pop finish before the bar is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->viewControllers().size() == 1; }, 1000));
    EXPECT_FALSE(bar()->isHidden()) << "back on the tab root it shows again";

    for (int tab : {TabBarViewController::Nearby, TabBarViewController::Wealth, TabBarViewController::Personal}) {
        tapItem(tab);
        EXPECT_FALSE(bar()->isHidden()) << "tab " << tab;
    }
    tapItem(TabBarViewController::Community);
    EXPECT_TRUE(bar()->isHidden()) << "the community page is no tab root";
    // The raised part of the middle button lives in a widget of its own, found by object name.
    QWidget *overhang = delegate->window()->findChild<QWidget *>(QStringLiteral("tabBarOverhang"));
    ASSERT_TRUE(overhang);
    EXPECT_FALSE(overhang->isVisible()) << "the raised button goes with the bar";
}

// At start-up the shell lies under the launch picture: the home screen is built once that
// picture's first frame is out, and then appears as the tab shown.
class TabShellStartUpTest : public AppTestFixture
{
};

TEST_F(TabShellStartUpTest, TheHomeScreenIsBuiltAfterTheLaunchPicturesFirstFrame)
{
    UserDefaults::standard().setBool(true, QStringLiteral("isLaunched"));
    // launch, not launchAgain, so the checks below see the state before the first frame.
    launch();
    ASSERT_TRUE(shell());
    ASSERT_TRUE(bar());
    ASSERT_TRUE(delegate->mainCtrl());
    // Until the first frame nothing of the home page is loaded and no frame has been painted.
    EXPECT_FALSE(shell()->hasShownFirstScreen());
    EXPECT_FALSE(delegate->mainCtrl()->isViewLoaded()) << "nothing of the home page before the first frame";
    EXPECT_FALSE(FirstFrame::hasPainted());

    // Waits up to 3 s for the first screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell()->hasShownFirstScreen(); }, 3000));
    EXPECT_TRUE(FirstFrame::hasPainted());
    ASSERT_TRUE(delegate->mainCtrl()->isViewLoaded());
    EXPECT_TRUE(delegate->mainCtrl()->view()->isVisible());
    // The home controller must have gone through its full appearance, not only be visible.
    EXPECT_EQ(delegate->mainCtrl()->appearanceState(), ViewController::AppearanceState::Appeared);
    EXPECT_EQ(shownStack()->topViewController(), delegate->mainCtrl());
    EXPECT_FALSE(bar()->isHidden()) << "the home page, a tab root, shows the bar";
    // The home view is placed inside the shell's view.
    EXPECT_TRUE(shell()->view()->isAncestorOf(delegate->mainCtrl()->view()));
}

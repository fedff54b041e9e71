/*
 * Tests the navigation controller's stack operations (push, pop, pop-to and whole-stack
 * replacement) by checking the ordered life-cycle strings that LoggingController instances append
 * to a shared QStringList. All tests but the last use NavigationFixture, whose LoggingWindow base
 * supplies a shown window, the controller `nav`, its root controller (logging as "A") and the
 * `log` list. Unanimated changes are checked at once. Animated ones are awaited with
 * QTest::qWaitFor or a signal spy. Bar tests cover per-screen hiding, view geometry under the bar,
 * bar items and the back arrow, and the last test changes the application-wide bar appearance and
 * then restores it.
 */
#include "support/LoggingController.h"
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/ViewTransition.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture adds nothing but a guard; `exposed`, `nav`, `root`, `log` and `window` all come from
// LoggingWindow.
class NavigationFixture : public ::testing::Test, public LoggingWindow
{
protected:
    // Every test starts from a window that is already exposed, so appearance callbacks fire as
    // soon as the stack changes.
    void SetUp() override { ASSERT_TRUE(exposed); }
};

} // namespace

TEST_F(NavigationFixture, RootAppearsWhenTheWindowShows)
{
    // A separate window and list keep this test's events out of the fixture's log.
    QStringList fresh;
    Window other;
    auto *first = new LoggingController(QStringLiteral("R"), &fresh);
    other.setRootViewController(new NavigationController(first));
    EXPECT_FALSE(fresh.contains(QStringLiteral("R:willAppear"))) << "nothing appears before the window is shown";
    // Drops whatever setRootViewController logged, so the next check sees only what show() adds.
    fresh.clear();
    other.show();
    EXPECT_EQ(fresh, (QStringList{"R:willAppear", "R:didAppear"}));
}

TEST_F(NavigationFixture, PushAndPopCallTheLifeCycleInThePhoneOrder)
{
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    nav->pushViewController(b, false);
    // Order is load of the new screen, then the two "will" calls, then the two "did" calls, with
    // the outgoing screen first in each pair.
    EXPECT_EQ(log, (QStringList{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_TRUE(b->view()->isVisible());
    EXPECT_FALSE(root->view()->isVisible()) << "the screen below is hidden once covered";

    log.clear();
    // A QPointer turns null when the popped controller is destroyed, which is how the release is
    // detected.
    QPointer<ViewController> popped = nav->popViewController(false);
    EXPECT_EQ(popped.data(), b);
    EXPECT_EQ(log, (QStringList{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(nav->viewControllers(), QList<ViewController *>{root});
    // The release is only visible after deferred deletions are flushed, so the controller is freed
    // through deleteLater; without this flush the QPointer would still hold it.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popped.isNull()) << "a popped screen is released";
}

TEST_F(NavigationFixture, AnimatedPushReportsDidAppearOnlyAfterTheSlide)
{
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    QSignalSpy shown(nav, &NavigationController::didShowViewController);
    nav->pushViewController(b, true);
    // An animated push updates the stack synchronously; only the "did" callbacks wait for the
    // slide.
    EXPECT_EQ(nav->topViewController(), b) << "the stack changes at once";
    EXPECT_EQ(log, (QStringList{"B:load", "A:willDisappear", "B:willAppear"}));
    // didShowViewController marks the end of the slide; the test allows up to 3 seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 3000));
    EXPECT_EQ(log, (QStringList{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    // After the slide the pushed view rests at the left edge.
    EXPECT_EQ(b->view()->x(), 0);
}

TEST_F(NavigationFixture, PushDuringAnAnimationFinishesTheFirstOne)
{
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    auto *c = new LoggingController(QStringLiteral("C"), &log);
    nav->pushViewController(b, true);
    nav->pushViewController(c, true);
    // log.last() is safe here because both pushes already logged "B:load" synchronously.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.last() == QStringLiteral("C:didAppear"); }, 3000));
    // The second push waits until the first transition has delivered all its callbacks, then runs
    // a full transition of its own.
    EXPECT_EQ(log, (QStringList{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear",
                                "C:load", "B:willDisappear", "C:willAppear", "B:didDisappear", "C:didAppear"}));
}

TEST_F(NavigationFixture, PopToRootSkipsTheScreensInBetween)
{
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    auto *c = new LoggingController(QStringLiteral("C"), &log);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    log.clear();
    const auto removed = nav->popToRootViewController(false);
    // Removed controllers come back bottom to top, and only the old top (C) and the new top get
    // callbacks; B is dropped silently.
    EXPECT_EQ(removed, (QList<ViewController *>{b, c}));
    EXPECT_EQ(log, (QStringList{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
    // At the root, pop returns nullptr and popToRoot returns an empty list.
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root is never popped";
    EXPECT_TRUE(nav->popToRootViewController(false).isEmpty());
}

TEST_F(NavigationFixture, PopToAGivenScreenAndSetTheWholeStack)
{
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    auto *c = new LoggingController(QStringLiteral("C"), &log);
    auto *d = new LoggingController(QStringLiteral("D"), &log);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    // The result lists the controllers above b, in stack order.
    EXPECT_EQ(nav->popToViewController(b, false), (QList<ViewController *>{c, d}));
    EXPECT_EQ(nav->topViewController(), b);

    auto *outsider = new LoggingController(QStringLiteral("X"), &log);
    // A controller not on the stack yields an empty list and leaves the stack alone, so the test
    // still owns it and deletes it itself.
    EXPECT_TRUE(nav->popToViewController(outsider, false).isEmpty());
    delete outsider;

    log.clear();
    auto *e = new LoggingController(QStringLiteral("E"), &log);
    // Replacing [A, B] with [A, E] calls back only the old top B and the new top E; A stays below
    // and gets nothing.
    nav->setViewControllers({root, e}, false);
    EXPECT_EQ(nav->viewControllers(), (QList<ViewController *>{root, e}));
    EXPECT_EQ(log, (QStringList{"E:load", "B:willDisappear", "E:willAppear", "B:didDisappear", "E:didAppear"}));
}

TEST_F(NavigationFixture, PushingTheSameScreenTwiceIsIgnored)
{
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    nav->pushViewController(b, false);
    nav->pushViewController(b, false);
    nav->pushViewController(nullptr, false);
    // The repeated push and the null push are both ignored, leaving only the root and b.
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(NavigationFixture, BarIsHiddenPerScreen)
{
    QStringList other;
    // Constructed with true, which the checks below expect to make the bar hidden while this
    // screen is on top.
    auto *hiding = new LoggingController(QStringLiteral("H"), &other, true);
    nav->pushViewController(hiding, false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_FALSE(nav->navigationBar()->isVisible());
    // With the bar hidden, the screen's view fills the whole screen.
    EXPECT_EQ(hiding->view()->geometry(), QRect(0, 0, Screen::width(), Screen::height()));

    auto *showing = new LoggingController(QStringLiteral("S"), &other);
    nav->pushViewController(showing, true);
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the pushed screen shows the bar again";
    // With the bar shown, the view starts at the bar's height and loses that much height, for
    // example a 667-high screen with a 64-high bar gives y 64 and height 603.
    EXPECT_EQ(showing->view()->geometry().y(), NavigationBar::height());
    EXPECT_EQ(showing->view()->height(), Screen::height() - NavigationBar::height());

    nav->popViewController(false);
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "coming back hides it again";
}

TEST_F(NavigationFixture, BarShowsTitleItemsAndABackArrowThatPops)
{
    auto *b = new LoggingController(QStringLiteral("详情"), &log);
    int taps = 0;
    b->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("保存"), [&] { ++taps; }));
    nav->pushViewController(b, false);
    NavigationBar *bar = nav->navigationBar();
    // Hiding the back title leaves an arrow with empty text.
    bar->setBackTitleHidden(true);
    EXPECT_EQ(bar->titleText(), QStringLiteral("详情"));
    // One right item gives exactly one item button, whose click runs the item's callback.
    ASSERT_EQ(bar->itemButtons().size(), 1);
    QTest::mouseClick(bar->itemButtons().first(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    ASSERT_TRUE(bar->backButton()->isVisible());
    EXPECT_TRUE(bar->backButton()->text().isEmpty()) << "only the arrow shows";
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    // The back button pops with animation, so the test waits for the root's didAppear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("A:didAppear")); }, 3000));
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(bar->backButton()->isVisible()) << "no back arrow on the root";
}

TEST_F(NavigationFixture, WillShowTellsWhichScreenComesOnTop)
{
    QSignalSpy spy(nav, &NavigationController::willShowViewController);
    auto *b = new LoggingController(QStringLiteral("B"), &log);
    nav->pushViewController(b, false);
    nav->popViewController(false);
    ASSERT_EQ(spy.count(), 2);
    // Each emission carries the controller about to be on top: b for the push, the root for the
    // pop.
    EXPECT_EQ(spy.at(0).at(0).value<ViewController *>(), b);
    EXPECT_EQ(spy.at(1).at(0).value<ViewController *>(), root);
}

TEST_F(NavigationFixture, PushOntoAStackThatIsNotShownCallsNothingUntilItAppears)
{
    QStringList hiddenLog;
    auto *first = new LoggingController(QStringLiteral("P"), &hiddenLog);
    auto *offscreen = new NavigationController(first);
    auto *next = new LoggingController(QStringLiteral("Q"), &hiddenLog);
    // Off screen nothing is logged and nothing is loaded, yet the top changes at once.
    offscreen->pushViewController(next, true);
    EXPECT_TRUE(hiddenLog.isEmpty());
    EXPECT_EQ(offscreen->topViewController(), next);
    window->setRootViewController(offscreen);
    // Installing the stack in the shown fixture window logs the whole appearance synchronously;
    // only the top screen is loaded.
    EXPECT_EQ(hiddenLog, (QStringList{"Q:load", "Q:willAppear", "Q:didAppear"}));
    EXPECT_FALSE(hiddenLog.contains(QStringLiteral("P:load"))) << "a screen never shown is never built";
}

TEST(NavigationAppearanceTest, TheApplicationWideLookReachesNewBars)
{
    NavigationBarAppearance &look = NavigationBar::appearance();
    // The appearance is a shared singleton, so a copy is kept and assigned back at the end; the
    // test uses only EXPECTs, so that restore always runs.
    const NavigationBarAppearance saved = look;
    look.barTintColor = QColor(241, 161, 72);
    look.tintColor = Qt::white;
    look.titleColor = Qt::white;
    QFont titleFont = look.titleFont;
    titleFont.setPixelSize(18);
    look.titleFont = titleFont;
    look.backTitleHidden = true;

    QStringList log;
    Window window;
    auto *nav = new NavigationController(new LoggingController(QStringLiteral("首页"), &log));
    window.setRootViewController(nav);
    window.show();
    nav->pushViewController(new LoggingController(QStringLiteral("我的消息"), &log), false);
    NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(bar->barTintColor(), QColor(241, 161, 72));
    EXPECT_EQ(bar->titleColor(), QColor(Qt::white));
    EXPECT_EQ(bar->titleFont().pixelSize(), 18);
    EXPECT_TRUE(bar->backButton()->isVisible());
    EXPECT_TRUE(bar->backButton()->text().isEmpty());

    const QImage shot = window.grab().toImage();
    // Pixel (200, 5) lies in the top strip of the window, which must already show the bar tint.
    EXPECT_EQ(shot.pixelColor(200, 5), QColor(241, 161, 72)) << "the bar covers the status-bar strip too";
    shot.save(ScreenDriver::screenshotFolder() + QStringLiteral("/navigation-bar.png"));
    look = saved;
}

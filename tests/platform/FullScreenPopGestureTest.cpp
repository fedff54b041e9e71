/*
 * Tests the full-screen pop gesture of NavigationController. A rightward drag over a pushed screen
 * pops back to the root, subject to the drag's distance and direction, per-screen and per-stack
 * switches, and content that scrolls sideways on its own. The fixture builds on LoggingWindow,
 * sets transitions to zero duration so pops finish at once, and pushes controller B over the root
 * before each test. A last test checks that a screen preferring a hidden navigation bar gets it
 * hidden, and that the bar returns after popping.
 */
#include "support/LoggingController.h"

#include "platform/NavigationController.h"
#include "platform/ViewTransition.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PopGestureFixture : public ::testing::Test, public LoggingWindow
{
protected:
    void SetUp() override
    {
        // The window must be exposed before synthetic mouse events can reach it.
        ASSERT_TRUE(exposed);
        // Zero duration makes push and pop complete immediately, so the stack can be checked right
        // after a drag. TearDown restores 0.3 for other tests.
        ViewTransition::setDuration(0);
        second = new LoggingController(QStringLiteral("B"), &log);
        nav->pushViewController(second, false);
    }
    void TearDown() override { ViewTransition::setDuration(0.3); }

    // A drag with the left button held, from `from` by `by`, in the coordinates of `widget`.
    static void drag(QWidget *widget, QPoint from, QPoint by)
    {
        // Press, a midpoint move, the end move and a release, then one event-loop turn so anything
        // the release queued runs before the checks.
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(widget, from + by / 2);
        QTest::mouseMove(widget, from + by);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, from + by);
        QTest::qWait(0);
    }

    LoggingController *second = nullptr;
};

struct SwipeCase
{
    const char *name;
    QPoint by;
    bool pops;
};

class PopGestureSwipe : public PopGestureFixture, public ::testing::WithParamInterface<SwipeCase>
{
};

} // namespace

TEST_P(PopGestureSwipe, ARightwardSwipeFromAnywhereGoesBack)
{
    const SwipeCase &c = GetParam();
    drag(second->view(), QPoint(150, 200), c.by);
    EXPECT_EQ(nav->topViewController() == root, c.pops) << c.name;
}

// A 100-point drag already pops while 30 does not. Leftward drags and drags with more vertical
// than horizontal travel (120 across, 150 down) never pop.
INSTANTIATE_TEST_SUITE_P(Swipes, PopGestureSwipe,
                         ::testing::Values(SwipeCase{"long_rightward", QPoint(200, 10), true},
                                           SwipeCase{"quarter_width", QPoint(100, 0), true},
                                           SwipeCase{"short", QPoint(30, 0), false},
                                           SwipeCase{"leftward", QPoint(-200, 0), false},
                                           SwipeCase{"mostly_vertical", QPoint(120, 150), false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PopGestureFixture, TheRootAndScreensThatTurnItOffStay)
{
    // A screen can opt out on its own, and the stack's switch turns the gesture off for every
    // screen. Once both allow it the drag pops.
    second->setInteractivePopDisabled(true);
    drag(second->view(), QPoint(20, 300), QPoint(250, 0));
    EXPECT_EQ(nav->topViewController(), second);

    second->setInteractivePopDisabled(false);
    nav->setFullScreenPopGestureEnabled(false);
    drag(second->view(), QPoint(20, 300), QPoint(250, 0));
    EXPECT_EQ(nav->topViewController(), second) << "the stack can turn it off for all its screens";

    nav->setFullScreenPopGestureEnabled(true);
    drag(second->view(), QPoint(20, 300), QPoint(250, 0));
    ASSERT_EQ(nav->topViewController(), root);
    // Dragging on the root after the pop leaves it in place.
    drag(root->view(), QPoint(20, 300), QPoint(250, 0));
    EXPECT_EQ(nav->topViewController(), root) << "the root is never taken off";
}

TEST_F(PopGestureFixture, AButtonUnderTheSwipeIsNotTapped)
{
    auto *button = new QPushButton(QStringLiteral("确定"), second->view());
    button->setGeometry(0, 100, 375, 80);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    // The drag starts on a button and still pops the screen, but the button emits no clicked
    // signal.
    drag(button, QPoint(40, 40), QPoint(200, 0));
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(PopGestureFixture, SidewaysScrollingContentTakesTheSwipeItself)
{
    auto *strip = new QScrollArea(second->view());
    strip->setGeometry(0, 100, 375, 120);
    auto *content = new QWidget;
    content->resize(1125, 100);
    strip->setWidget(content);
    strip->show();
    QTest::qWait(0);
    // Content 1125 wide in a 375-wide area scrolls sideways, so the drag goes to it and the screen
    // stays.
    drag(content, QPoint(40, 40), QPoint(200, 0));
    EXPECT_EQ(nav->topViewController(), second);
}

TEST_F(PopGestureFixture, AScreenThatPrefersTheBarHiddenGetsItHiddenAndTheNextGetsItBack)
{
    auto *bare = new LoggingController(QStringLiteral("C"), &log);
    bare->setPrefersNavigationBarHidden(true);
    nav->pushViewController(bare, false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // Popping back to a screen without that preference shows the bar again.
    nav->popViewController(false);
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

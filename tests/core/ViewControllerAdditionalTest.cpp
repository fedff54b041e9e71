/*
 * Tests ViewControllerAdditional::removeFromNavigationController on a stack of root, confirm and
 * change, pushed under a shown window. Removing the middle controller must drop it from the stack,
 * keep the top and delete it. A later pop must then go straight to root. A controller on no stack,
 * or null, must leave the stack as it was.
 */
#include "core/ViewControllerAdditional.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RemoveFromNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        nav->pushViewController(confirm, false);
        nav->pushViewController(change, false);
    }

    Window window;
    ViewController *root = new ViewController;
    ViewController *confirm = new ViewController;
    ViewController *change = new ViewController;
    NavigationController *nav = nullptr;
};

TEST_F(RemoveFromNavigationTest, GoingBackSkipsTheRemovedScreen)
{
    QPointer<ViewController> removed = confirm;
    ViewControllerAdditional::removeFromNavigationController(confirm);
    EXPECT_EQ(nav->viewControllers(), (QList<ViewController *>{root, change}));
    EXPECT_EQ(nav->topViewController(), change);
    // QTRY_VERIFY polls because the removed controller is deleted through the event loop, not
    // during the call.
    QTRY_VERIFY(removed.isNull());
    nav->popViewController(false);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(RemoveFromNavigationTest, AControllerOffTheStackLeavesItAsItWas)
{
    ViewController stranger;
    ViewControllerAdditional::removeFromNavigationController(&stranger);
    ViewControllerAdditional::removeFromNavigationController(nullptr);
    EXPECT_EQ(nav->viewControllers(), (QList<ViewController *>{root, confirm, change}));
}

} // namespace

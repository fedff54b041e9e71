/*
 * Tests ViewAdditional::viewController, which walks up a widget's parents to the ViewController
 * whose view holds it. The search starts at the widget's parent, not the widget. A controller's
 * own root view therefore answers the controller containing it, here a navigation controller. A
 * free root view, a parentless widget or null gives nullptr.
 */
#include "core/ViewAdditional.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ViewAdditionalTest, AViewInsideARootViewFindsItsController)
{
    ViewController controller;
    auto *row = new QWidget(controller.view());
    auto *button = new QWidget(new QWidget(row));
    EXPECT_EQ(ViewAdditional::viewController(row), &controller);
    EXPECT_EQ(ViewAdditional::viewController(button), &controller) << "found further up";
}

TEST(ViewAdditionalTest, AViewWithoutSuperviewHasNone)
{
    QWidget alone;
    EXPECT_EQ(ViewAdditional::viewController(&alone), nullptr);
    EXPECT_EQ(ViewAdditional::viewController(nullptr), nullptr);
    ViewController controller;
    EXPECT_EQ(ViewAdditional::viewController(controller.view()), nullptr) << "a free root view starts at no superview";
    QWidget parent;
    EXPECT_EQ(ViewAdditional::viewController(new QWidget(&parent)), nullptr) << "no controller up the chain";
}

TEST(ViewAdditionalTest, ARootViewAnswersTheControllerContainingIt)
{
    Window window;
    auto *screen = new ViewController;
    auto *nav = new NavigationController(screen);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    // Waiting for the window to be exposed lets the navigation controller place the screen's view
    // under its own before the lookups run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(ViewAdditional::viewController(new QWidget(screen->view())), screen);
    EXPECT_EQ(ViewAdditional::viewController(screen->view()), nav);
}

} // namespace

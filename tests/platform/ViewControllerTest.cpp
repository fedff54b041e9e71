/*
 * Tests ViewController: the view built lazily once, finding a view's controller, child containment
 * and ownership, appearance calls for child views, and modal present and dismiss.
 * LoggingController appends "name:event" entries to a shared log, so each test checks the exact
 * order of lifecycle calls. ModalFixture takes its window, nav, root and log from LoggingWindow;
 * its SetUp stops a test if the window was not exposed.
 */
#include "support/LoggingController.h"
#include "support/QtPrinters.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ModalFixture : public ::testing::Test, public LoggingWindow
{
protected:
    void SetUp() override { ASSERT_TRUE(exposed); }
};

} // namespace

TEST(ViewControllerTest, ViewIsBuiltOnceOnFirstUse)
{
    QStringList log;
    LoggingController controller(QStringLiteral("A"), &log);
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget *view = controller.view();
    EXPECT_TRUE(controller.isViewLoaded());
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(log, QStringList{"A:load"});
    // A view inside the controller's view maps back to the controller; a null view maps to none.
    EXPECT_EQ(ViewController::controllerForView(controller.label()), &controller);
    EXPECT_EQ(ViewController::controllerForView(nullptr), nullptr);
}

TEST(ViewControllerTest, ControllerForViewFindsTheNearestOwner)
{
    QStringList log;
    NavigationController nav(new LoggingController(QStringLiteral("A"), &log));
    nav.view();
    auto *top = static_cast<LoggingController *>(nav.topViewController());
    EXPECT_EQ(ViewController::controllerForView(top->label()), top);
    // A label inside the top screen maps to that screen, while the navigation view itself maps to
    // the navigation controller.
    EXPECT_EQ(ViewController::controllerForView(nav.view()), &nav);
}

TEST(ViewControllerTest, ChildContainment)
{
    QStringList log;
    ViewController parent;
    QPointer<LoggingController> child = new LoggingController(QStringLiteral("C"), &log);
    parent.addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), &parent);
    EXPECT_EQ(parent.childViewControllers(), QList<ViewController *>{child.data()});
    // Adding a controller as its own child is ignored; the count stays at 1.
    parent.addChildViewController(&parent);
    EXPECT_EQ(parent.childViewControllers().size(), 1);

    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent.childViewControllers().isEmpty());
    // Once removed, the child has no owner, so the test deletes it itself.
    delete child.data();

    QPointer<ViewController> owned = new ViewController;
    {
        ViewController container;
        // The container is destroyed at the end of this block and takes the child with it.
        container.addChildViewController(owned);
    }
    EXPECT_TRUE(owned.isNull()) << "a container owns its children";
}

TEST(ViewControllerTest, ChildViewsInsideTheParentViewGetTheAppearanceCalls)
{
    QStringList log;
    Window window;
    auto *parent = new ViewController;
    auto *child = new LoggingController(QStringLiteral("C"), &log);
    parent->addChildViewController(child);
    // The child's view is put inside the parent's view by hand; showing the window then gives the
    // child its load and appearance calls.
    child->view()->setParent(parent->view());
    window.setRootViewController(parent);
    window.show();
    EXPECT_EQ(log, (QStringList{"C:load", "C:willAppear", "C:didAppear"}));
}

TEST_F(ModalFixture, PresentAndDismissCallTheScreenBelow)
{
    auto *modal = new LoggingController(QStringLiteral("M"), &log);
    bool presented = false;
    root->presentViewController(modal, false, [&] { presented = true; });
    EXPECT_TRUE(presented);
    // The modal's view loads first, then the will-calls of both screens come before either
    // did-call.
    EXPECT_EQ(log, (QStringList{"M:load", "A:willDisappear", "M:willAppear", "A:didDisappear", "M:didAppear"}));
    EXPECT_EQ(root->presentedViewController(), modal);
    // The navigation controller that holds root presents, not root itself.
    EXPECT_EQ(modal->presentingViewController(), nav) << "the whole stack presents";
    EXPECT_EQ(window->topViewController(), modal);
    EXPECT_TRUE(modal->view()->isVisible());
    EXPECT_EQ(modal->view()->geometry(), window->rect());
    EXPECT_FALSE(root->view()->isVisible());

    log.clear();
    QPointer<ViewController> gone = modal;
    bool dismissed = false;
    modal->dismissViewController(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, (QStringList{"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(root->view()->isVisible());
    // The dismissed modal is deleted later, so deferred deletes are run before checking it is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ModalFixture, AnimatedPresentOfANavigationStackReachesItsRoot)
{
    auto *login = new LoggingController(QStringLiteral("L"), &log);
    auto *modalNav = new NavigationController(login);
    bool done = false;
    root->presentViewController(modalNav, true, [&] { done = true; });
    // Animated presenting completes later, so the test waits up to three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
    EXPECT_EQ(log, (QStringList{"L:load", "A:willDisappear", "L:willAppear", "A:didDisappear", "L:didAppear"}));
    log.clear();
    // The screen inside the presented stack dismisses the whole stack.
    login->dismissViewController(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("A:didAppear")); }, 3000));
    EXPECT_EQ(log, (QStringList{"L:willDisappear", "A:willAppear", "L:didDisappear", "A:didAppear"}));
}

TEST_F(ModalFixture, SecondPresentWhileOneIsShowingDoesNothing)
{
    auto *first = new LoggingController(QStringLiteral("M"), &log);
    root->presentViewController(first, false);
    // Never taken over, so the test owns it.
    auto second = std::make_unique<LoggingController>(QStringLiteral("N"), &log);
    bool called = false;
    root->presentViewController(second.get(), false, [&] { called = true; });
    // Presenting from the navigation controller is ignored too while the first modal shows.
    nav->presentViewController(second.get(), false);
    EXPECT_FALSE(called);
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(root->presentedViewController(), first);
}

TEST_F(ModalFixture, PresentFromAScreenOutsideAnyWindowDoesNothing)
{
    ViewController loose;
    auto modal = std::make_unique<LoggingController>(QStringLiteral("M"), &log);
    loose.presentViewController(modal.get(), false);
    EXPECT_EQ(loose.presentedViewController(), nullptr);
    loose.dismissViewController(false); // nothing to dismiss
}

TEST_F(ModalFixture, DismissingAPresentedScreenTakesTheOnesAboveIt)
{
    auto *first = new LoggingController(QStringLiteral("M"), &log);
    root->presentViewController(first, false);
    auto *second = new LoggingController(QStringLiteral("N"), &log);
    first->presentViewController(second, false);
    EXPECT_EQ(window->topViewController(), second);
    log.clear();
    // Dismissing from root removes both modals, the second one presented from the first included.
    root->dismissViewController(false);
    EXPECT_EQ(window->topViewController(), nav);
    EXPECT_TRUE(log.contains(QStringLiteral("N:didDisappear")));
    EXPECT_EQ(log.last(), QStringLiteral("A:didAppear"));
    EXPECT_FALSE(log.contains(QStringLiteral("M:willAppear"))) << "the middle screen does not show on the way down";
}

#include "support/QtPrinters.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LoggingController : public ViewController
{
public:
    LoggingController(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }
    void viewDidLoad() override
    {
        m_log->append(m_name + QStringLiteral(":load"));
        m_label = new QLabel(m_name, view());
    }
    void viewWillAppear(bool) override { m_log->append(m_name + QStringLiteral(":willAppear")); }
    void viewDidAppear(bool) override { m_log->append(m_name + QStringLiteral(":didAppear")); }
    void viewWillDisappear(bool) override { m_log->append(m_name + QStringLiteral(":willDisappear")); }
    void viewDidDisappear(bool) override { m_log->append(m_name + QStringLiteral(":didDisappear")); }
    QLabel *m_label = nullptr;

private:
    QString m_name;
    QStringList *m_log;
};

class ModalFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        screen = new LoggingController(QStringLiteral("A"), &log);
        nav = new NavigationController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        log.clear();
    }

    QStringList log;
    std::unique_ptr<Window> window;
    LoggingController *screen = nullptr;
    NavigationController *nav = nullptr;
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
    EXPECT_EQ(ViewController::controllerForView(controller.m_label), &controller);
    EXPECT_EQ(ViewController::controllerForView(nullptr), nullptr);
}

TEST(ViewControllerTest, ControllerForViewFindsTheNearestOwner)
{
    QStringList log;
    NavigationController nav(new LoggingController(QStringLiteral("A"), &log));
    nav.view();
    auto *top = static_cast<LoggingController *>(nav.topViewController());
    EXPECT_EQ(ViewController::controllerForView(top->m_label), top);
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
    parent.addChildViewController(&parent);
    EXPECT_EQ(parent.childViewControllers().size(), 1);

    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent.childViewControllers().isEmpty());
    delete child.data();

    QPointer<ViewController> owned = new ViewController;
    {
        ViewController container;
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
    child->view()->setParent(parent->view());
    window.setRootViewController(parent);
    window.show();
    EXPECT_EQ(log, (QStringList{"C:load", "C:willAppear", "C:didAppear"}));
}

TEST_F(ModalFixture, PresentAndDismissCallTheScreenBelow)
{
    auto *modal = new LoggingController(QStringLiteral("M"), &log);
    bool presented = false;
    screen->presentViewController(modal, false, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(log, (QStringList{"M:load", "A:willDisappear", "M:willAppear", "A:didDisappear", "M:didAppear"}));
    EXPECT_EQ(screen->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), nav) << "the whole stack presents";
    EXPECT_EQ(window->topViewController(), modal);
    EXPECT_TRUE(modal->view()->isVisible());
    EXPECT_EQ(modal->view()->geometry(), window->rect());
    EXPECT_FALSE(screen->view()->isVisible());

    log.clear();
    QPointer<ViewController> gone = modal;
    bool dismissed = false;
    modal->dismissViewController(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, (QStringList{"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(screen->view()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ModalFixture, AnimatedPresentOfANavigationStackReachesItsRoot)
{
    auto *login = new LoggingController(QStringLiteral("L"), &log);
    auto *modalNav = new NavigationController(login);
    bool done = false;
    screen->presentViewController(modalNav, true, [&] { done = true; });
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
    screen->presentViewController(first, false);
    auto second = std::make_unique<LoggingController>(QStringLiteral("N"), &log);
    bool called = false;
    screen->presentViewController(second.get(), false, [&] { called = true; });
    nav->presentViewController(second.get(), false);
    EXPECT_FALSE(called);
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(screen->presentedViewController(), first);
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
    screen->presentViewController(first, false);
    auto *second = new LoggingController(QStringLiteral("N"), &log);
    first->presentViewController(second, false);
    EXPECT_EQ(window->topViewController(), second);
    log.clear();
    screen->dismissViewController(false);
    EXPECT_EQ(window->topViewController(), nav);
    EXPECT_TRUE(log.contains(QStringLiteral("N:didDisappear")));
    EXPECT_EQ(log.last(), QStringLiteral("A:didAppear"));
    EXPECT_FALSE(log.contains(QStringLiteral("M:willAppear"))) << "the middle screen does not show on the way down";
}

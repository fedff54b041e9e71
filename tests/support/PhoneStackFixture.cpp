/*
 * Builds, drives and tears down a shown navigation stack for a phone screen test, with a fake
 * server whose requests the test can check. Call buildStack before any other helper that uses the
 * stack or the driver, and call tearDownStack at the end.
 */
#include "support/PhoneStackFixture.h"

#include "platform/LoadMoreFooter.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void PhoneStackFixture::buildStack(const QString &rootTitle)
{
    window = std::make_unique<Window>();
    root = new ViewController;
    root->setTitle(rootTitle);
    nav = new NavigationController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // When the window is never exposed, the failed assertion returns early and no driver is made.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    driver = std::make_unique<ScreenDriver>(window.get());
}

void PhoneStackFixture::tearDownStack()
{
    // The driver works on the window, so it goes before the window does. Pending events then run
    // while the application is still there.
    driver.reset();
    window.reset();
    QApplication::processEvents();
}

bool PhoneStackFixture::waitUntilTop(ViewController *screen, int timeoutMs) const
{
    return ScreenDriver::waitUntilTop(nav, screen, timeoutMs);
}

void PhoneStackFixture::push(ViewController *screen)
{
    nav->pushViewController(screen, false);
    // The push is not animated, yet the screen still has to become the top before the test goes
    // on.
    ASSERT_TRUE(waitUntilTop(screen));
}

void PhoneStackFixture::tap(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    // The click lands on the widget's centre. The line above puts the widget's object name into
    // any failure message.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QList<RecordedRequest> PhoneStackFixture::requestsTo(const QString &endpoint) const
{
    return server.requestsTo(endpoint);
}

bool PhoneStackFixture::loadMore(TableView *table)
{
    // The footer loads once as it comes into view at the end of a list at rest; a drag that
    // bounces would let it ask again at once after a failure.
    if (!table || !table->loadMoreFooter() || !ScreenDriver::waitUntilAtRest(table))
        return false;
    LoadMoreFooter *footer = table->loadMoreFooter();
    bool began = false;
    // The flag is set only by a request seen while this connection lasts.
    const QMetaObject::Connection watch = QObject::connect(footer, &LoadMoreFooter::refreshRequested, [&began] { began = true; });
    table->setContentOffset(table->maximumContentOffset());
    // The scroll did not start a load, so a footer that is showing is started directly.
    if (!began && !footer->isHidden())
        footer->beginRefreshing();
    // The lambda holds a reference to a local, so it is disconnected before that local goes.
    QObject::disconnect(watch);
    return began;
}

void PhoneStackFixture::screenshot(const QString &name) const
{
    // Nothing is taken before buildStack has run or after tearDownStack.
    if (driver)
        driver->screenshot(name);
}

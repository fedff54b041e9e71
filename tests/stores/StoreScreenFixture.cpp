/*
 * Gives each store-screen test a shown window whose navigation stack has a plain root screen, with
 * the request layer aimed at the fixture's fake server, recording services installed and an empty
 * picture cache. SetUp builds all of this in order and creates the screen driver only once the
 * window is exposed. TearDown takes it apart in the reverse order and resets the shared state that
 * SetUp and the tests change: handler, alerts, services, signed-in user and time scale. The
 * helpers push screens, sign a user in locally, wait for HUD text and take screenshots.
 */
#include "StoreScreenFixture.h"

#include "support/FreshClient.h"

#include "account/LoginViewController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "platform/Alert.h"
#include "platform/ImageCache.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

void StoreScreenFixture::SetUp()
{
    FreshClient::startAt(server.baseUrl());
    LoginViewController::registerAsLoginScreen();
    AppServices::setShared(&services);
    // Both the memory and disk caches are emptied, so pictures cached by an earlier test cannot
    // satisfy this test's loads.
    ImageCache::shared().clearMemory();
    ImageCache::shared().clearDisk();

    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    root = new ViewController;
    root->setTitle(QStringLiteral("我的订单"));
    host = new NavigationController(root);
    window->setRootViewController(host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The driver is given the window's raw pointer, so it can only be created once the window
    // exists and is exposed.
    driver = std::make_unique<ScreenDriver>(window.get());
}

void StoreScreenFixture::TearDown()
{
    // What a test's handler reads is the fixture's: no call of it may outlive the test.
    server.setHandler({});
    // Alerts are found through Alert's own list rather than through the window, so they are
    // dismissed before the window goes.
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    // The driver holds the window's pointer, so it is released before the window.
    driver.reset();
    window.reset();
    // Events posted while the window closed run here, while the recorded services they may reach
    // are still installed.
    QApplication::processEvents();
    AppServices::setShared(nullptr);
    // Connections the picture downloads opened and left unused would hold the server's stop.
    ImageCache::shared().networkAccessManager()->clearConnectionCache();
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    Timer::setTimeScale(1.0);
}

void StoreScreenFixture::push(ViewController *screen)
{
    host->pushViewController(screen, false);
    // A failed ASSERT here returns only from push; the test goes on, but gtest has already marked
    // it as failed.
    ASSERT_TRUE(waitUntilTop(screen));
}

bool StoreScreenFixture::waitUntilTop(ViewController *screen, int timeoutMs)
{
    return ScreenDriver::waitUntilTop(host, screen, timeoutMs);
}

void StoreScreenFixture::signIn(const QString &sessionId)
{
    QJsonObject user;
    user.insert(QStringLiteral("userName"), QStringLiteral("pmq_sample"));
    user.insert(QStringLiteral("phone"), QStringLiteral("13800138000"));
    user.insert(QStringLiteral("sessionId"), sessionId);
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
}

bool StoreScreenFixture::hudShown(const QString &text, int timeoutMs)
{
    return ScreenDriver::waitForHudText(text, timeoutMs);
}

void StoreScreenFixture::screenshot(const QString &name) const
{
    // The driver is null if SetUp stopped before creating it, so a screenshot then does nothing.
    if (driver)
        driver->screenshot(name);
}

/*
 * Drives the shared Application through launch, foreground and background changes, URL opening,
 * push registration, badge and external-app calls with a RecordingDelegate installed. Each test
 * compares the delegate's log with the callbacks expected, in order. The fixture installs a fresh
 * recorder per test, and in TearDown clears it and any scripted notification answer, because
 * Application::shared() lives across tests.
 */
#include "support/QtPrinters.h"

#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"

#include <gtest/gtest.h>

namespace {

// A delegate that writes down what the application tells it.
class RecordingDelegate : public ApplicationDelegate
{
public:
    // Each override appends one line to log, so a test can check both which callbacks ran and
    // their order.
    bool didFinishLaunching(const QVariantMap &) override
    {
        log << QStringLiteral("launch");
        return true;
    }
    void willEnterForeground() override { log << QStringLiteral("willEnterForeground"); }
    void didBecomeActive() override { log << QStringLiteral("didBecomeActive"); }
    void willResignActive() override { log << QStringLiteral("willResignActive"); }
    void didEnterBackground() override { log << QStringLiteral("didEnterBackground"); }
    bool openUrl(const QUrl &url, const QVariantMap &options) override
    {
        // The source application is taken from options under OpenUrlSourceApplicationKey, which
        // shows that openUrl passes its second argument through that map.
        log << QStringLiteral("open %1 from %2").arg(url.toString(), options.value(QString::fromLatin1(Application::OpenUrlSourceApplicationKey)).toString());
        return true;
    }
    bool openUrlFromSource(const QUrl &url, const QString &source, const QVariant &) override
    {
        log << QStringLiteral("legacy %1 from %2").arg(url.toString(), source);
        return true;
    }
    void didRegisterForRemoteNotifications(const QByteArray &token) override { log << QStringLiteral("token ") + QString::fromLatin1(token); }
    void didRegisterUserNotificationSettings(int types) override { log << QStringLiteral("types %1").arg(types); }
    QStringList log;
};

class ApplicationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new recorder per test, so log starts empty.
        delegate = new RecordingDelegate;
        Application::shared().setDelegate(delegate);
    }
    void TearDown() override
    {
        // Detaches the recorder so later tests start with no delegate, and clears any scripted
        // answer a test left behind.
        Application::shared().setDelegate(nullptr);
        Application::shared().setUserNotificationAnswer(std::nullopt);
    }
    RecordingDelegate *delegate = nullptr;
};

} // namespace

TEST_F(ApplicationFixture, LaunchThenBackgroundAndForegroundInOrder)
{
    Application &app = Application::shared();
    // The expected log shows that calling enterForeground while already in front, and calling
    // enterBackground a second time, produce no callbacks. Resign comes before background, and
    // willEnterForeground comes before didBecomeActive.
    EXPECT_TRUE(app.finishLaunching());
    app.enterForeground(); // already in front: nothing
    app.enterBackground();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(delegate->log, (QStringList{"launch", "willResignActive", "didEnterBackground", "willEnterForeground",
                                          "didBecomeActive"}));
}

TEST_F(ApplicationFixture, OpenUrlCarriesTheSourceApplication)
{
    Application &app = Application::shared();
    EXPECT_TRUE(app.openUrl(QUrl(QStringLiteral("pppmmmqqq://safepay/?x=1")), QStringLiteral("com.tencent.xin")));
    EXPECT_TRUE(app.openUrlLegacy(QUrl(QStringLiteral("pppmmmqqq://uppayresult")), QStringLiteral("com.unionpay")));
    EXPECT_EQ(delegate->log, (QStringList{"open pppmmmqqq://safepay/?x=1 from com.tencent.xin",
                                          "legacy pppmmmqqq://uppayresult from com.unionpay"}));
    // With no delegate, openUrl returns false, so its result reports whether a delegate handled
    // the URL.
    app.setDelegate(nullptr);
    EXPECT_FALSE(app.openUrl(QUrl(QStringLiteral("pppmmmqqq://x")))) << "no delegate, nothing handled";
}

TEST_F(ApplicationFixture, PushTokenAndNotificationPermission)
{
    Application &app = Application::shared();
    // Registration is recorded at once. The token arrives separately through deliverDeviceToken
    // and reaches the delegate as text.
    app.registerForRemoteNotifications();
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
    app.deliverDeviceToken("abc123");
    // A scripted answer of 0 overrides the 7 asked for, and clearing it lets the full request
    // through. Both outcomes reach the delegate, giving types 0 then types 7.
    app.setUserNotificationAnswer(0);
    app.registerUserNotificationSettings(7);
    EXPECT_EQ(app.currentUserNotificationTypes(), 0) << "the user allowed nothing";
    app.setUserNotificationAnswer(std::nullopt);
    app.registerUserNotificationSettings(7);
    EXPECT_EQ(app.currentUserNotificationTypes(), 7);
    EXPECT_EQ(delegate->log, (QStringList{"token abc123", "types 0", "types 7"}));
}

TEST_F(ApplicationFixture, BadgeAndOtherApps)
{
    Application &app = Application::shared();
    app.setApplicationIconBadgeNumber(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    app.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);

    // canOpenUrl knows only the schemes given to setInstalledUrlSchemes. openExternalUrl refuses
    // other schemes and records only the URLs it opened, so the list holds one entry.
    EXPECT_FALSE(app.canOpenUrl(QUrl(QStringLiteral("baidumap://map/"))));
    app.setInstalledUrlSchemes({QStringLiteral("baidumap")});
    EXPECT_TRUE(app.canOpenUrl(QUrl(QStringLiteral("baidumap://map/"))));
    EXPECT_TRUE(app.openExternalUrl(QUrl(QStringLiteral("baidumap://map/direction?x=1"))));
    EXPECT_FALSE(app.openExternalUrl(QUrl(QStringLiteral("iosamap://path"))));
    EXPECT_EQ(app.openedExternalUrls(), QList<QUrl>{QUrl(QStringLiteral("baidumap://map/direction?x=1"))});
    // Clears the schemes so later tests see none installed.
    app.setInstalledUrlSchemes({});
}

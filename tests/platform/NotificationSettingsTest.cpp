// The phone's notification settings for the app: opened by its URL, the switches setting the
// types the app may use, and the way back to the app.
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"
#include "platform/NotificationSettings.h"
#include "platform/Switch.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A delegate that writes down the foreground and background changes.
class StateDelegate : public ApplicationDelegate
{
public:
    // Returning true lets finishLaunching() in SetUp succeed.
    bool didFinishLaunching(const QVariantMap &) override { return true; }
    void willEnterForeground() override { log << QStringLiteral("willEnterForeground"); }
    void didEnterBackground() override { log << QStringLiteral("didEnterBackground"); }
    // Records the order of background and foreground calls; the URL test compares it exactly.
    QStringList log;
};

class NotificationSettingsTest : public ::testing::Test
{
protected:
    // The delegate is set before launching, and the types are reset to 0, so each test starts with
    // no notification type allowed.
    void SetUp() override
    {
        delegate = new StateDelegate;
        Application::shared().setDelegate(delegate);
        ASSERT_TRUE(Application::shared().finishLaunching());
        Application::shared().setUserNotificationTypes(0);
        window = std::make_unique<Window>();
        window->setRootViewController(new ViewController);
        window->makeKeyAndVisible();
        // The driver is created only once the window is exposed, because its taps need the window
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override
    {
        // A page left open would be handed back by the next open(), since only one page exists at
        // a time.
        if (NotificationSettings *page = NotificationSettings::current())
            page->goBack();
        Application::shared().setDelegate(nullptr);
        Application::shared().setUserNotificationTypes(0);
    }

    StateDelegate *delegate = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
};

// Which switches the user taps, and the type mask the app should then read.
struct TypesCase
{
    const char *name;
    bool badge;
    bool sound;
    bool alert;
    int types;
};

class NotificationSwitchesTest : public NotificationSettingsTest, public ::testing::WithParamInterface<TypesCase>
{
};

} // namespace

TEST_F(NotificationSettingsTest, TheSettingsUrlOpensThePageAndSendsTheAppToTheBackground)
{
    Application &app = Application::shared();
    const QUrl url(NotificationSettings::kSettingsUrl);
    EXPECT_TRUE(app.canOpenUrl(url));
    // Only the notification settings URL can be opened; other settings URLs are refused.
    EXPECT_FALSE(app.canOpenUrl(QUrl(QStringLiteral("prefs:root=WIFI")))) << "only the notification settings stand in";
    ASSERT_TRUE(app.openExternalUrl(url));
    EXPECT_EQ(app.openedExternalUrls().last(), url);
    NotificationSettings *page = NotificationSettings::current();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(delegate->log, QStringList{QStringLiteral("didEnterBackground")});
    EXPECT_TRUE(driver->isShown(QStringLiteral("通知")));
    driver->screenshot(QStringLiteral("notification-settings"));

    // Going back closes the page and brings the app to the foreground, so the delegate logs
    // exactly one entry in each direction.
    ASSERT_TRUE(driver->tap(page->backButton()));
    EXPECT_EQ(NotificationSettings::current(), nullptr);
    EXPECT_EQ(delegate->log, (QStringList{QStringLiteral("didEnterBackground"), QStringLiteral("willEnterForeground")}));
}

TEST_F(NotificationSettingsTest, TheSwitchesShowWhatIsAllowedWhenThePageOpens)
{
    Application::shared().setUserNotificationTypes(Application::NotificationBadge | Application::NotificationAlert);
    NotificationSettings *page = NotificationSettings::open();
    ASSERT_NE(page, nullptr);
    // The switches are read from the types set before the page opened, not from their default
    // state.
    EXPECT_TRUE(page->switchFor(Application::NotificationBadge)->isOn());
    EXPECT_FALSE(page->switchFor(Application::NotificationSound)->isOn());
    EXPECT_TRUE(page->switchFor(Application::NotificationAlert)->isOn());
    EXPECT_EQ(NotificationSettings::open(), page) << "one page at a time";
}

TEST_P(NotificationSwitchesTest, TheSwitchesTheUserTurnsOnAreTheTypesTheAppReads)
{
    const TypesCase &c = GetParam();
    NotificationSettings *page = NotificationSettings::open();
    ASSERT_NE(page, nullptr);
    // Every switch starts off because SetUp cleared the types, so each tap turns its switch on.
    if (c.badge) {
        ASSERT_TRUE(driver->tap(page->switchFor(Application::NotificationBadge)));
    }
    if (c.sound) {
        ASSERT_TRUE(driver->tap(page->switchFor(Application::NotificationSound)));
    }
    if (c.alert) {
        ASSERT_TRUE(driver->tap(page->switchFor(Application::NotificationAlert)));
    }
    EXPECT_EQ(Application::shared().currentUserNotificationTypes(), c.types);
}

// The expected masks treat badge, sound and alert as the bits 1, 2 and 4, so "All" expects 1|2|4 =
// 7; the name lambda turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Types, NotificationSwitchesTest,
                         ::testing::Values(TypesCase{"None", false, false, false, 0}, TypesCase{"Badge", true, false, false, 1},
                                           TypesCase{"Sound", false, true, false, 2}, TypesCase{"Alert", false, false, true, 4},
                                           TypesCase{"All", true, true, true, 7}),
                         [](const ::testing::TestParamInfo<TypesCase> &info) { return std::string(info.param.name); });

TEST(SwitchTest, ATapFlipsTheSwitchAndTellsButCodeTellsNothing)
{
    Window window;
    window.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *toggle = new Switch(&window);
    toggle->setGeometry(100, 100, 50, 28);
    toggle->show();
    QSignalSpy changed(toggle, &Switch::valueChanged);
    // Setting the value from code changes the state but emits no valueChanged.
    toggle->setOn(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changed.count(), 0);
    // A tap flips the switch and emits valueChanged once, carrying the new value.
    QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, toggle->rect().center());
    EXPECT_FALSE(toggle->isOn());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toBool(), false);
    // A press that leaves the switch before it ends flips nothing.
    QTest::mousePress(toggle, Qt::LeftButton, Qt::NoModifier, toggle->rect().center());
    // (200, 10) lies outside the 50×28 switch, so this release ends the press away from it.
    QTest::mouseRelease(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changed.count(), 1);
}

/*
 * Test fixture for account screens. `SetUp` resets the client's state, points storage at the
 * fixture's server, registers the login screen and shows a window whose root is a navigation
 * controller. The helpers drive widgets with QTest and read back HUD texts. `TearDown` undoes this
 * in order: it clears the server's handler, dismisses alerts, destroys the window and processes
 * events, then resets the shared singletons.
 */
#include "AccountScreenFixture.h"

#include "account/LoginViewController.h"
#include "model/GlobalData.h"
#include "support/FreshClient.h"
#include "support/ScreenDriver.h"
#include "net/OSSManager.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QJsonObject>

void AccountScreenFixture::SetUp()
{
    FreshClient::resetStandIns();
    // Storage requests go to the fixture's server instead of a real endpoint.
    FreshClient::pointWithStorageAt(server.baseUrl());
    LoginViewController::registerAsLoginScreen();

    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    auto *root = new ViewController;
    root->setTitle(QStringLiteral("个人资料"));
    host = new NavigationController(root);
    window->setRootViewController(host);
    // A failed assertion here stops the test before its body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void AccountScreenFixture::TearDown()
{
    // What a test's handler reads is the fixture's: no call of it may outlive the test.
    server.setHandler({});
    // Alerts are dismissed before the window that hosts them is destroyed.
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    window.reset();
    // Lets queued events run before the shared state below is reset.
    QApplication::processEvents();
    OSSManager::sharedManager()->initOSSClientWithEndPoint(QUrl());
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    AppSettings::shared().reload();
    // Tests may speed timers up; the scale goes back to normal here.
    Timer::setTimeScale(1.0);
}

bool AccountScreenFixture::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

void AccountScreenFixture::type(QLineEdit *field, const QString &text)
{
    // A null field ends the helper early and fails the test.
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->clear();
    // Only printable ASCII (0x20 to 0x7E) can be typed with key clicks.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        QTest::keyClicks(field, text);
    else // what key events cannot type (Chinese) arrives as an input method would commit it
        field->setText(text);
}

void AccountScreenFixture::tap(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    // Clicks the widget's centre; hidden widgets fail the test and are reported by object name.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

bool AccountScreenFixture::waitUntilTop(NavigationController *nav, ViewController *screen, int timeoutMs)
{
    return ScreenDriver::waitUntilTop(nav, screen, timeoutMs);
}

void AccountScreenFixture::push(ViewController *screen)
{
    host->pushViewController(screen, false);
    // Pushes without animation and fails unless the screen becomes the top one in time.
    ASSERT_TRUE(waitUntilTop(host, screen));
}

void AccountScreenFixture::signIn(const QString &userName, const QString &phone, const QString &sessionId)
{
    QJsonObject user;
    user.insert(QStringLiteral("userName"), userName);
    user.insert(QStringLiteral("phone"), phone);
    user.insert(QStringLiteral("sessionId"), sessionId);
    // The signed-in user carries only a user name, a phone and a session id.
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
}

QStringList AccountScreenFixture::huds()
{
    return Hud::shownTexts();
}

bool AccountScreenFixture::hudShown(const QString &text, int timeoutMs)
{
    // Polls the HUD texts until `text` is among them or the time runs out.
    return waitFor([&text] { return Hud::shownTexts().contains(text); }, timeoutMs);
}

void AccountScreenFixture::saveScreenshot(const QString &name) const
{
    const QString folder = qEnvironmentVariable("PMQ_SCREENSHOT_DIR");
    // Without the environment variable, or once the window is gone, no screenshot is written.
    if (folder.isEmpty() || !window)
        return;
    // The file is saved as `<folder>/<name>.png`.
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

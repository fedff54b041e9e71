/*
 * Stands in for the phone's application object on the desktop. run() builds the QApplication,
 * attaches the object returned by shared(), gives it a delegate and calls finishLaunching().
 * finishLaunching() starts watching Qt's application state so that focus changes reach the
 * delegate as foreground and background callbacks. The object also records what a phone would keep
 * for the app: the allowed notification types, the badge number, the count of local-notification
 * cancellations, the status-bar look and the URLs handed to other apps. Tests read these back and
 * clear them with reset(). Both the notification answer and canOpenUrl() also consult AppSettings.
 */
#include "platform/Application.h"

#include "platform/AppSettings.h"
#include "platform/ApplicationDelegate.h"
#include "platform/MapsApp.h"
#include "platform/NotificationSettings.h"
#include "platform/Window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>

const char *const Application::OpenUrlSourceApplicationKey = "sourceApplication";

Application::Application() = default;

Application &Application::shared()
{
    // Created on the heap once and then reused. It gets a parent only if a Qt application already
    // exists when it is first asked for.
    static Application *app = [] {
        auto *a = new Application;
        if (QCoreApplication::instance())
            a->setParent(QCoreApplication::instance());
        return a;
    }();
    return *app;
}

QString Application::fontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

void Application::configure(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("pmq"));
    QApplication::setApplicationName(QStringLiteral("pmq"));
    // The Qt organization and application names also decide where QStandardPaths looks for the
    // config folder, so AppSettings::defaultFileName() depends on them.
    QApplication::setApplicationDisplayName(QStringLiteral("拼便宜"));
    // Qt's fallback would pick any CJK font it likes (even Japanese glyph forms).
    app.setFont(QFont(fontFamily()));
}

int Application::run(int &argc, char **argv, const std::function<ApplicationDelegate *()> &makeDelegate)
{
    QApplication qapp(argc, argv);
    configure(qapp);
    Application &app = shared();
    // Called again even if shared() was first used before qapp existed, so the object is always
    // parented to this run's QApplication.
    app.setParent(&qapp);
    app.setDelegate(makeDelegate ? makeDelegate() : nullptr);
    // A false answer from the delegate, or having no delegate at all, ends the run with exit code
    // 1 before the event loop starts.
    if (!app.finishLaunching())
        return 1;
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, [&app] { app.terminate(); });
    const int result = QApplication::exec();
    // Deletes the delegate before qapp goes away at the end of this scope.
    app.setDelegate(nullptr);
    return result;
}

ApplicationDelegate *Application::delegate() const
{
    return m_delegate;
}

void Application::setDelegate(ApplicationDelegate *delegate)
{
    if (m_delegate == delegate)
        return;
    // m_delegate is a QPointer, so if the old delegate was already destroyed elsewhere this
    // deletes nothing.
    delete m_delegate.data();
    m_delegate = delegate;
    // Parented to the application, so it is destroyed together with it if it is not replaced
    // first.
    if (delegate)
        delegate->setParent(this);
}

bool Application::finishLaunching(const QVariantMap &launchOptions)
{
    m_launched = true;
    m_background = false;
    // Marks the app as launched and in front before the delegate runs. Any focus change from then
    // on is reported.
    watchApplicationState();
    return m_delegate ? m_delegate->didFinishLaunching(launchOptions) : false;
}

bool Application::isLaunched() const
{
    return m_launched;
}

Window *Application::keyWindow() const
{
    return Window::keyWindow();
}

void Application::watchApplicationState()
{
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The flag stops a second connection if launch is handed over more than once. Without a
    // QGuiApplication there is no state to watch.
    if (m_watching || !gui)
        return;
    m_watching = true;
    // On a desktop the window losing focus is the nearest thing to the app leaving the screen.
    connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Every state other than active counts as background. A change from inactive to hidden,
        // for example, produces no second callback, because enterBackground() returns early.
        if (state == Qt::ApplicationActive)
            enterForeground();
        else
            enterBackground();
    });
}

void Application::enterForeground()
{
    // Ignored unless the app is in the background, so several active signals in a row produce a
    // single pair of callbacks.
    if (!m_background)
        return;
    m_background = false;
    if (m_delegate)
        m_delegate->willEnterForeground();
    // Checked again because the first callback may have cleared or deleted the delegate, and the
    // QPointer then reads as null.
    if (m_delegate)
        m_delegate->didBecomeActive();
}

void Application::enterBackground()
{
    // Before launch no background transition is reported, so the delegate never hears about
    // background before didFinishLaunching.
    if (m_background || !m_launched)
        return;
    m_background = true;
    if (m_delegate)
        m_delegate->willResignActive();
    if (m_delegate)
        m_delegate->didEnterBackground();
}

void Application::terminate()
{
    if (m_delegate)
        m_delegate->willTerminate();
}

bool Application::openUrl(const QUrl &url, const QString &sourceApplication)
{
    if (!m_delegate)
        return false;
    QVariantMap options;
    if (!sourceApplication.isEmpty())
        options.insert(QString::fromLatin1(OpenUrlSourceApplicationKey), sourceApplication);
    return m_delegate->openUrl(url, options);
}

bool Application::openUrlLegacy(const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
{
    return m_delegate ? m_delegate->openUrlFromSource(url, sourceApplication, annotation) : false;
}

void Application::registerForRemoteNotifications()
{
    // Only a flag is set here: no token request goes out, and a token reaches the delegate only
    // when deliverDeviceToken() is called.
    m_registeredRemote = true;
}

bool Application::isRegisteredForRemoteNotifications() const
{
    return m_registeredRemote;
}

void Application::deliverDeviceToken(const QByteArray &token)
{
    if (m_delegate)
        m_delegate->didRegisterForRemoteNotifications(token);
}

void Application::failRemoteNotificationRegistration(const QString &error)
{
    if (m_delegate)
        m_delegate->didFailToRegisterForRemoteNotifications(error);
}

void Application::deliverRemoteNotification(const QVariantMap &userInfo)
{
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(userInfo);
}

void Application::registerUserNotificationSettings(int types)
{
    // A scripted answer first, else the one the settings give, else all that is asked.
    std::optional<int> answer = m_notificationAnswer;
    bool fromSettings = false;
    // An empty or non-numeric setting leaves fromSettings false, so it is ignored rather than read
    // as 0.
    const int set = AppSettings::shared().value(AppSettings::kNotificationAnswer).trimmed().toInt(&fromSettings);
    if (!answer && fromSettings)
        answer = set;
    // The answer is masked by what was asked, so the user never grants more than the request. For
    // example, asking 7 with a setting of "2" gives 2, and a scripted answer of 5 to a request of
    // 1 gives 1.
    m_notificationTypes = answer.value_or(types) & types;
    if (m_delegate)
        m_delegate->didRegisterUserNotificationSettings(m_notificationTypes);
}

int Application::currentUserNotificationTypes() const
{
    return m_notificationTypes;
}

void Application::setUserNotificationAnswer(std::optional<int> allowedTypes)
{
    m_notificationAnswer = allowedTypes;
    // Also narrows what is already allowed: 7 with an answer of 2 becomes 2. Clearing the answer
    // with an empty optional widens nothing.
    if (allowedTypes)
        m_notificationTypes &= *allowedTypes;
}

void Application::setUserNotificationTypes(int types)
{
    // Bits outside the three known types are dropped, so 9 is stored as 1.
    m_notificationTypes = types & (NotificationBadge | NotificationSound | NotificationAlert);
}

int Application::applicationIconBadgeNumber() const
{
    return m_badge;
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // The signal is emitted only when the number actually changes.
    if (m_badge == number)
        return;
    m_badge = number;
    emit applicationIconBadgeNumberChanged(number);
}

void Application::cancelAllLocalNotifications()
{
    // Only counted; no notifications are scheduled in this class.
    ++m_cancellations;
}

int Application::localNotificationCancellations() const
{
    return m_cancellations;
}

bool Application::canOpenUrl(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return false;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    // The notification-settings URL is always accepted, whatever schemes are installed.
    if (NotificationSettings::isSettingsUrl(url))
        return true;
    // Schemes given by tests or code are checked before the setting, and either one is enough.
    if (m_installedSchemes.contains(scheme, Qt::CaseInsensitive))
        return true;
    // The running client takes the map apps its setting names as installed (none by default).
    const QStringList mapApps = AppSettings::shared().value(AppSettings::kInstalledMapApps).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &app : mapApps) {
        if (app.trimmed().compare(scheme, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Application::setInstalledUrlSchemes(const QStringList &schemes)
{
    m_installedSchemes = schemes;
}

bool Application::openExternalUrl(const QUrl &url)
{
    if (!canOpenUrl(url))
        return false;
    // Recorded and announced before the scheme is dispatched, so every accepted URL shows up in
    // openedExternalUrls(), including web links that are not opened in an offscreen run.
    m_openedExternal.append(url);
    emit externalUrlOpened(url);
    if (NotificationSettings::isSettingsUrl(url)) {
        NotificationSettings::open();
        return true;
    }
    const QString scheme = url.scheme().toLower();
    // No map app exists here: its stand-in panel names what it was handed.
    if (scheme == QLatin1String("baidumap")) {
        // That map scheme is shown in a local panel; other installed schemes have no handler here
        // and only get the record and signal above.
        LocalMapsApp::showOpenedUrl(url);
        return true;
    }
    // Offscreen runs (tests, CI) never start a browser.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QDesktopServices::openUrl(url);
    return true;
}

QList<QUrl> Application::openedExternalUrls() const
{
    return m_openedExternal;
}

void Application::reset()
{
    // The launch flag, the state watcher and the delegate are left alone, so the lifecycle
    // callbacks keep working after a reset.
    m_background = false;
    m_registeredRemote = false;
    m_notificationTypes = 0;
    m_notificationAnswer.reset();
    m_badge = 0;
    m_cancellations = 0;
    m_installedSchemes.clear();
    m_openedExternal.clear();
    m_statusBarStyle = StatusBarStyle::Default;
    m_statusBarHidden = false;
}

Application::StatusBarStyle Application::statusBarStyle() const
{
    return m_statusBarStyle;
}

void Application::setStatusBarStyle(StatusBarStyle style)
{
    m_statusBarStyle = style;
}

bool Application::isStatusBarHidden() const
{
    return m_statusBarHidden;
}

void Application::setStatusBarHidden(bool hidden)
{
    m_statusBarHidden = hidden;
}

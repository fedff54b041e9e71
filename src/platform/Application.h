#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class ApplicationDelegate;
class QApplication;
class Window;

// The running application as the phone sees it: it owns the delegate, tells it about launch,
// foreground and background, URLs opened into the app and push registration, and keeps the
// badge number, the notification permission and the status-bar style.
class Application : public QObject
{
    Q_OBJECT
public:
    // The look of the status-bar text.
    enum class StatusBarStyle { Default, LightContent };
    // Notification types the user may allow (they combine).
    enum NotificationType { NotificationBadge = 1, NotificationSound = 2, NotificationAlert = 4 };

    // The key of the opening app's identifier in the options of the newer open-URL entry.
    static const char *const OpenUrlSourceApplicationKey;

    // The application object of this run.
    static Application &shared();

    // Makes the QApplication (font, names), hands launch to a new delegate, runs the event loop.
    static int run(int &argc, char **argv, const std::function<ApplicationDelegate *()> &makeDelegate);
    // Sets what every run needs on the QApplication: the app font family and the app names.
    static void configure(QApplication &app);
    // The font family every text is drawn in.
    static QString fontFamily();

    // The delegate (the application owns it).
    ApplicationDelegate *delegate() const;
    // Replaces the delegate (the old one is deleted).
    void setDelegate(ApplicationDelegate *delegate);
    // Hands launch to the delegate; returns its answer (false without a delegate).
    bool finishLaunching(const QVariantMap &launchOptions = QVariantMap());
    // Whether launch has been handed to the delegate.
    bool isLaunched() const;
    // The window screens are shown in.
    Window *keyWindow() const;

    // Brings the app back from the background (will-enter-foreground, then did-become-active).
    void enterForeground();
    // Sends the app to the background (will-resign-active, then did-enter-background).
    void enterBackground();
    // Tells the delegate the app is about to quit.
    void terminate();

    // Opens `url` into the app as `sourceApplication` would: the newer entry of the delegate.
    bool openUrl(const QUrl &url, const QString &sourceApplication = QString());
    // Opens `url` into the app through the older entry of the delegate (older phones).
    bool openUrlLegacy(const QUrl &url, const QString &sourceApplication, const QVariant &annotation = QVariant());

    // Asks for a push device token; it arrives through deliverDeviceToken() (no push service runs locally).
    void registerForRemoteNotifications();
    // Whether the app asked for a device token.
    bool isRegisteredForRemoteNotifications() const;
    // The push device token arrived: the delegate is told.
    void deliverDeviceToken(const QByteArray &token);
    // The push registration failed: the delegate is told.
    void failRemoteNotificationRegistration(const QString &error);
    // A push notification arrived: the delegate is told.
    void deliverRemoteNotification(const QVariantMap &userInfo);
    // Asks the user for the notification types; the answer goes to the delegate.
    void registerUserNotificationSettings(int types);
    // The notification types the user allowed (0 before being asked).
    int currentUserNotificationTypes() const;
    // Fixes what the user answers when asked (tests; empty: allow what is asked).
    void setUserNotificationAnswer(std::optional<int> allowedTypes);
    // The user allowed `types` in the phone's notification settings (the settings page and tests).
    void setUserNotificationTypes(int types);

    // The number on the app's icon.
    int applicationIconBadgeNumber() const;
    // Changes the number on the app's icon.
    void setApplicationIconBadgeNumber(int number);
    // Cancels every scheduled local notification.
    void cancelAllLocalNotifications();
    // How many times every local notification was cancelled (for tests).
    int localNotificationCancellations() const;

    // Whether another app can open `url` (its scheme is among the installed apps).
    bool canOpenUrl(const QUrl &url) const;
    // The URL schemes of the apps taken as installed (tests and settings).
    void setInstalledUrlSchemes(const QStringList &schemes);
    // Hands `url` to another app; false when none can open it. Web links go to the desktop browser;
    // "prefs:root=NOTIFICATIONS_ID" opens the phone's notification settings for this app.
    bool openExternalUrl(const QUrl &url);
    // Every URL handed to other apps, in order (for tests).
    QList<QUrl> openedExternalUrls() const;

    // Back to a fresh install's phone, the delegate kept: the app in front, nothing asked for or
    // allowed, no badge, no app taken as installed, nothing handed to other apps and the status
    // bar as it starts (tests).
    void reset();

    // The status-bar text style.
    StatusBarStyle statusBarStyle() const;
    // Changes the status-bar text style.
    void setStatusBarStyle(StatusBarStyle style);
    // Whether the status bar is hidden.
    bool isStatusBarHidden() const;
    // Hides or shows the status bar.
    void setStatusBarHidden(bool hidden);

signals:
    // The badge number changed.
    void applicationIconBadgeNumberChanged(int number);
    // A URL was handed to another app.
    void externalUrlOpened(const QUrl &url);

private:
    Application();
    void watchApplicationState();

    QPointer<ApplicationDelegate> m_delegate;
    bool m_launched = false;
    bool m_background = false;
    bool m_registeredRemote = false;
    int m_notificationTypes = 0;
    std::optional<int> m_notificationAnswer;
    int m_badge = 0;
    int m_cancellations = 0;
    QStringList m_installedSchemes;
    QList<QUrl> m_openedExternal;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
    bool m_watching = false;
};

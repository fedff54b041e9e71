#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// What the application tells its delegate: launch, going to and from the background,
// URLs opened into the app by other apps, and the push registration. Every entry does
// nothing by default; the app's delegate overrides what it handles.
class ApplicationDelegate : public QObject
{
    Q_OBJECT
public:
    // A delegate with no behaviour of its own.
    explicit ApplicationDelegate(QObject *parent = nullptr);

    // Launch: set up services, create the window; returns whether the launch succeeded.
    virtual bool didFinishLaunching(const QVariantMap &launchOptions);
    // The app is about to come back from the background.
    virtual void willEnterForeground();
    // The app became the active one.
    virtual void didBecomeActive();
    // The app is about to stop being the active one.
    virtual void willResignActive();
    // The app went to the background.
    virtual void didEnterBackground();
    // The app is about to quit.
    virtual void willTerminate();

    // A URL opened into the app (newer entry); `options` holds "sourceApplication"; returns whether it was handled.
    virtual bool openUrl(const QUrl &url, const QVariantMap &options);
    // A URL opened into the app (older entry) with the opening app's identifier; returns whether it was handled.
    virtual bool openUrlFromSource(const QUrl &url, const QString &sourceApplication, const QVariant &annotation);

    // The push service's device token arrived.
    virtual void didRegisterForRemoteNotifications(const QByteArray &deviceToken);
    // The push registration failed.
    virtual void didFailToRegisterForRemoteNotifications(const QString &error);
    // A push notification arrived with its payload.
    virtual void didReceiveRemoteNotification(const QVariantMap &userInfo);
    // The user answered the notification permission request with the allowed types.
    virtual void didRegisterUserNotificationSettings(int types);
    // The user chose an action of a notification; `completion` must be called when done.
    virtual void handleNotificationAction(const QString &identifier, const QVariantMap &notification, bool remote,
                                          std::function<void()> completion);
};

/*
 * Provides the base delegate that Application calls; every entry is a no-op. A subclass overrides
 * only what it handles. The defaults report a successful launch and refuse opened URLs, and a
 * notification action still runs its completion.
 */
#include "platform/ApplicationDelegate.h"

ApplicationDelegate::ApplicationDelegate(QObject *parent)
    : QObject(parent)
{
}

bool ApplicationDelegate::didFinishLaunching(const QVariantMap &)
{
    // Without an override, launch is treated as a success, so run() goes on into the event loop.
    return true;
}

void ApplicationDelegate::willEnterForeground() {}
void ApplicationDelegate::didBecomeActive() {}
void ApplicationDelegate::willResignActive() {}
void ApplicationDelegate::didEnterBackground() {}
void ApplicationDelegate::willTerminate() {}

bool ApplicationDelegate::openUrl(const QUrl &, const QVariantMap &)
{
    // Without an override, no URL is handled, and Application::openUrl() returns false.
    return false;
}

bool ApplicationDelegate::openUrlFromSource(const QUrl &, const QString &, const QVariant &)
{
    return false;
}

void ApplicationDelegate::didRegisterForRemoteNotifications(const QByteArray &) {}
void ApplicationDelegate::didFailToRegisterForRemoteNotifications(const QString &) {}
void ApplicationDelegate::didReceiveRemoteNotification(const QVariantMap &) {}
void ApplicationDelegate::didRegisterUserNotificationSettings(int) {}

void ApplicationDelegate::handleNotificationAction(const QString &, const QVariantMap &, bool, std::function<void()> completion)
{
    // An empty completion is skipped. A non-empty one is called at once, so a caller waiting on it
    // is not left hanging.
    if (completion)
        completion();
}

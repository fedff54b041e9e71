#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// A button of an interactive notification.
struct NotificationAction
{
    // How the app is brought up when the action is chosen.
    enum class Activation { Foreground, Background };

    QString identifier;
    QString title;
    Activation activation = Activation::Foreground;
    bool authenticationRequired = false;
    bool destructive = false;
};

// A named set of actions a notification can carry.
struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions;
};

// The push service with user aliases, together with the phone's side of notifications
// (registration, device token, badge, local notifications). The local stand-in records every
// call; by default the phone gives no device token (as on a device without push), and tests
// script the token, the user's notification settings and arriving notifications.
class PushService : public QObject
{
    Q_OBJECT
public:
    // Notification types, combined as flags (badge | sound | alert is 7).
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    // The service of this run.
    static PushService &shared();

    // Starts the service with the application key and the launch options; an empty key leaves it off.
    bool start(const QString &appKey, const QVariantMap &launchOptions = {});
    // Whether the service was started with a key.
    bool isStarted() const;
    // Asks the phone for remote notifications of `types` with interactive `categories`; the answer
    // comes later as deviceTokenArrived or registrationFailed.
    void registerForRemoteNotifications(int types, const QList<NotificationCategory> &categories);
    // The types asked for at registration (0 before).
    int requestedTypes() const;
    // The categories given at registration.
    QList<NotificationCategory> categories() const;
    // Switches the service's own logging.
    void setLogEnabled(bool enabled);
    // Whether the service's own logging is on.
    bool isLogEnabled() const;

    // Hands the phone's device token to the service.
    void registerDeviceToken(const QByteArray &token);
    // The device token the service holds (empty before one arrived).
    QByteArray deviceToken() const;
    // Hands a received notification's payload to the service.
    void handleRemoteNotification(const QVariantMap &payload);
    // Every payload handed over, in order.
    QList<QVariantMap> handledNotifications() const;

    // Ties this device to a user alias of the given type ("un_valid_Alias" after a sign-out).
    void setAlias(const QString &alias, const QString &type);
    // The alias set last ("" before any).
    QString alias() const;
    // The type of the alias set last.
    QString aliasType() const;
    // Every (alias, type) set, in order.
    QList<QPair<QString, QString>> aliasHistory() const;

    // The notification types the user allows in the phone's settings (0 = none).
    int allowedNotificationTypes() const;
    // The application's badge number.
    int badgeNumber() const;
    // Sets the application's badge number.
    void setBadgeNumber(int number);
    // Schedules a local notification (its fields as a map).
    void scheduleLocalNotification(const QVariantMap &notification);
    // The local notifications still scheduled.
    QList<QVariantMap> localNotifications() const;
    // Cancels every scheduled local notification.
    void cancelAllLocalNotifications();

    // Tests: what the phone answers the next registrations with (a token, or a failure when empty).
    void setRegistrationAnswer(const std::optional<QByteArray> &token);
    // Tests: the notification types the user allows.
    void setAllowedNotificationTypes(int types);
    // Tests: a remote notification arrives on the phone.
    void simulateRemoteNotification(const QVariantMap &payload);
    // Back to the state of a fresh install (tests).
    void reset();

signals:
    // The phone registered the app for remote notifications and gave its token.
    void deviceTokenArrived(const QByteArray &token);
    // The phone could not register the app for remote notifications.
    void registrationFailed(const QString &error);
    // A remote notification arrived while the app runs.
    void remoteNotificationArrived(const QVariantMap &payload);

private:
    PushService() = default;

    bool m_started = false;
    bool m_logEnabled = false;
    int m_requestedTypes = 0;
    int m_allowedTypes = 0;
    int m_badge = 0;
    QList<NotificationCategory> m_categories;
    QByteArray m_deviceToken;
    QList<QVariantMap> m_handled;
    QList<QPair<QString, QString>> m_aliases;
    QList<QVariantMap> m_localNotifications;
    std::optional<QByteArray> m_registrationAnswer;
};

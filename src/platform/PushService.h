#pragma once

#include <QByteArray>
#include <QList>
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

// The push service with user aliases. Its combined registration asks the phone (Application)
// for the notification types and a device token; the local stand-in then has the phone give a
// token later, as a device with push would (tests script a failure instead), and records the
// token, the notifications handed to it and every alias set.
class PushService
{
public:
    // Notification types, combined as flags (badge | sound | alert is 7).
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    // The service of this run.
    static PushService &shared();

    // Starts the service with the application key and the launch options; an empty key leaves it off.
    bool start(const QString &appKey, const QVariantMap &launchOptions = {});
    // Whether the service was started with a key.
    bool isStarted() const;
    // Asks the phone for notifications of `types` with interactive `categories` and for a device
    // token; the token (or the failure) reaches the application delegate later.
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

    // Tests: the token the phone gives after the next registrations (none: the registration fails).
    void setRegistrationAnswer(const std::optional<QByteArray> &token);
    // Back to the state of a fresh install (tests).
    void reset();

private:
    PushService() = default;

    bool m_started = false;
    bool m_logEnabled = false;
    int m_requestedTypes = 0;
    QList<NotificationCategory> m_categories;
    QByteArray m_deviceToken;
    QList<QVariantMap> m_handled;
    QList<QPair<QString, QString>> m_aliases;
    std::optional<QByteArray> m_registrationAnswer = QByteArray("local-device-token");
};

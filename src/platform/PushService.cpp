/*
 * Keeps the push state in one instance for the whole run: whether start saw a non-blank key, the
 * types and categories of the last registration, the device token, each handed-over payload and
 * each alias in order. Registration passes the types to Application and, once the first frame is
 * painted, has Application deliver either the preset answer token or a failure. The answer is
 * copied when registration runs, so setRegistrationAnswer affects only registrations made after
 * it. reset puts every field back to its initial value, including the default answer.
 */
#include "platform/PushService.h"

#include "platform/Application.h"
#include "platform/FirstFrame.h"

#include <QDebug>

PushService &PushService::shared()
{
    static PushService service;
    return service;
}

bool PushService::start(const QString &appKey, const QVariantMap &launchOptions)
{
    Q_UNUSED(launchOptions);
    // A key of only spaces counts as missing; m_started is left as it was, so an earlier
    // successful start stays in effect.
    if (appKey.trimmed().isEmpty()) {
        qInfo("push service off: the setting \"push_app_key\" is not set");
        return false;
    }
    m_started = true;
    return true;
}

bool PushService::isStarted() const
{
    return m_started;
}

void PushService::registerForRemoteNotifications(int types, const QList<NotificationCategory> &categories)
{
    m_requestedTypes = types;
    m_categories = categories;
    Application &phone = Application::shared();
    phone.registerUserNotificationSettings(types);
    phone.registerForRemoteNotifications();
    const std::optional<QByteArray> answer = m_registrationAnswer;
    // The phone answers a registration later, never inside the call: once the first frame is out,
    // so the automatic sign-in the token starts (a read of the key store) does not hold that frame up.
    FirstFrame::whenPainted(nullptr, [answer] {
        // An empty token is treated like no answer and reported as a failure.
        if (answer && !answer->isEmpty())
            Application::shared().deliverDeviceToken(*answer);
        else
            Application::shared().failRemoteNotificationRegistration(QStringLiteral("remote notifications are not available"));
    });
}

int PushService::requestedTypes() const
{
    return m_requestedTypes;
}

QList<NotificationCategory> PushService::categories() const
{
    return m_categories;
}

void PushService::setLogEnabled(bool enabled)
{
    m_logEnabled = enabled;
}

bool PushService::isLogEnabled() const
{
    return m_logEnabled;
}

void PushService::registerDeviceToken(const QByteArray &token)
{
    m_deviceToken = token;
}

QByteArray PushService::deviceToken() const
{
    return m_deviceToken;
}

void PushService::handleRemoteNotification(const QVariantMap &payload)
{
    m_handled.append(payload);
}

QList<QVariantMap> PushService::handledNotifications() const
{
    return m_handled;
}

void PushService::setAlias(const QString &alias, const QString &type)
{
    m_aliases.append({alias, type});
}

QString PushService::alias() const
{
    // Each setAlias appends, so the current alias is the last entry, and repeats stay in the
    // history.
    return m_aliases.isEmpty() ? QString() : m_aliases.last().first;
}

QString PushService::aliasType() const
{
    return m_aliases.isEmpty() ? QString() : m_aliases.last().second;
}

QList<QPair<QString, QString>> PushService::aliasHistory() const
{
    return m_aliases;
}

void PushService::setRegistrationAnswer(const std::optional<QByteArray> &token)
{
    m_registrationAnswer = token;
}

void PushService::reset()
{
    m_started = false;
    m_logEnabled = false;
    m_requestedTypes = 0;
    m_categories.clear();
    m_deviceToken.clear();
    m_handled.clear();
    m_aliases.clear();
    m_registrationAnswer = QByteArray("local-device-token");
}

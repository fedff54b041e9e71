/*
 * Describes the password-change POST, sending the new and the old digest together.
 */
#include "net/ChangePasswordNetApi.h"

#include "core/DictionaryAdditional.h"

ChangePasswordNetApi::ChangePasswordNetApi(const QString &newPassword, const QString &oldPassword, QObject *parent)
    : BaseNetApi(parent)
    , m_newPassword(newPassword)
    , m_oldPassword(oldPassword)
{
}

QString ChangePasswordNetApi::requestUrl() const
{
    return QStringLiteral("postChangePassword");
}

int ChangePasswordNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap ChangePasswordNetApi::requestArgument() const
{
    // Both digests travel in the form body, not the query, because the method is POST; the session
    // id joins them only when a session-expiry delegate is set.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_newPassword, QStringLiteral("newPassword"));
    setCustomString(arguments, m_oldPassword, QStringLiteral("oldPassword"));
    return arguments;
}

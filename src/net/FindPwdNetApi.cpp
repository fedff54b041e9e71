/*
 * Describes the password-reset POST for a phone, sending the phone and the new digest as form
 * fields.
 */
#include "net/FindPwdNetApi.h"

#include "core/DictionaryAdditional.h"

FindPwdNetApi::FindPwdNetApi(const QString &mobile, const QString &pwd, QObject *parent)
    : BaseNetApi(parent)
    , m_mobile(mobile)
    , m_pwd(pwd)
{
}

QString FindPwdNetApi::requestUrl() const
{
    return QStringLiteral("postFindPassword");
}

int FindPwdNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap FindPwdNetApi::requestArgument() const
{
    // Starts from an empty map rather than the base arguments, so no session id is sent even while
    // one exists.
    QVariantMap arguments;
    setCustomString(arguments, m_mobile, QStringLiteral("phone"));
    setCustomString(arguments, m_pwd, QStringLiteral("newPassword"));
    return arguments;
}

/*
 * Builds the sign-up POST to "postUserRegisterWeb": the constructor keeps the six texts as given,
 * and requestArgument maps each one to its key.
 */
#include "net/RegisterNetApi.h"

#include "core/DictionaryAdditional.h"

RegisterNetApi::RegisterNetApi(const QString &password, const QString &phone, const QString &inviteID, const QString &name, const QString &code, const QString &sessionId, QObject *parent)
    : BaseNetApi(parent)
    , m_password(password)
    , m_phone(phone)
    , m_inviteID(inviteID)
    , m_name(name)
    , m_code(code)
    , m_sessionId(sessionId)
{
}

QString RegisterNetApi::requestUrl() const
{
    return QStringLiteral("postUserRegisterWeb");
}

int RegisterNetApi::requestMethod() const
{
    return RequestMethodPost;
}

// Starts from an empty map rather than getBaseArgument, so the only "sessionId" sent is the code
// session id passed in. The user name goes under "userName" and the inviter's code under
// "inviteId".
QVariantMap RegisterNetApi::requestArgument() const
{
    QVariantMap arguments;
    setCustomString(arguments, m_password, QStringLiteral("password"));
    setCustomString(arguments, m_phone, QStringLiteral("phone"));
    setCustomString(arguments, m_name, QStringLiteral("userName"));
    setCustomString(arguments, m_inviteID, QStringLiteral("inviteId"));
    setCustomString(arguments, m_code, QStringLiteral("code"));
    setCustomString(arguments, m_sessionId, QStringLiteral("sessionId"));
    return arguments;
}

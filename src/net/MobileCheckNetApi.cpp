/*
 * Holds a phone number, a typed SMS code and the code session id. It sends all three as "mobile",
 * "code" and "sessionId" in a GET to "getCheckCode", without the base arguments.
 */
#include "net/MobileCheckNetApi.h"

#include "core/DictionaryAdditional.h"

MobileCheckNetApi::MobileCheckNetApi(const QString &mobile, const QString &code, const QString &sessionId, QObject *parent)
    : BaseNetApi(parent)
    , m_mobile(mobile)
    , m_code(code)
    , m_sessionId(sessionId)
{
}

QString MobileCheckNetApi::requestUrl() const
{
    return QStringLiteral("getCheckCode");
}

int MobileCheckNetApi::requestMethod() const
{
    return RequestMethodGet;
}

bool MobileCheckNetApi::isIdempotent() const
{
    return false;
}

QVariantMap MobileCheckNetApi::requestArgument() const
{
    // Starts from an empty map, so only these three values go out.
    QVariantMap arguments;
    setCustomString(arguments, m_mobile, QStringLiteral("mobile"));
    setCustomString(arguments, m_code, QStringLiteral("code"));
    setCustomString(arguments, m_sessionId, QStringLiteral("sessionId"));
    return arguments;
}

/*
 * Asks the server for an SMS code to a phone number; the type picks both the path and whether the
 * base arguments are sent.
 */
#include "net/MobileCodeNetApi.h"

#include "core/DictionaryAdditional.h"

MobileCodeNetApi::MobileCodeNetApi(const QString &mobile, qint64 type, QObject *parent)
    : BaseNetApi(parent)
    , m_mobile(mobile)
    , m_type(type)
{
}

QString MobileCodeNetApi::requestUrl() const
{
    return m_type == 1 ? QStringLiteral("getCheckCode4ChgMobile") : QStringLiteral("getMobileCode");
}

int MobileCodeNetApi::requestMethod() const
{
    return RequestMethodGet;
}

bool MobileCodeNetApi::isIdempotent() const
{
    return false;
}

QVariantMap MobileCodeNetApi::requestArgument() const
{
    // Only type 1 starts from the base arguments; type 0, for example, sends just "mobile" to
    // "getMobileCode".
    QVariantMap arguments = m_type == 1 ? getBaseArgument() : QVariantMap();
    setCustomString(arguments, m_mobile, QStringLiteral("mobile"));
    return arguments;
}

/*
 * Describes the user-info request: a GET to "getUserInfo" with only the base arguments added when
 * delegated. It parses nothing; callers read the answer themselves.
 */
#include "net/UserInfoNetApi.h"

#include "core/DictionaryAdditional.h"

UserInfoNetApi::UserInfoNetApi(QObject *parent)
    : BaseNetApi(parent)
{
}

QString UserInfoNetApi::requestUrl() const
{
    return QStringLiteral("getUserInfo");
}

int UserInfoNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap UserInfoNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    return arguments;
}

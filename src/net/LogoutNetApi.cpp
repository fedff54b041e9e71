/*
 * Describes the logout request: a GET to "getUserLogout" whose arguments are only the base
 * arguments, with nothing added.
 */
#include "net/LogoutNetApi.h"

#include "core/DictionaryAdditional.h"

LogoutNetApi::LogoutNetApi(QObject *parent)
    : BaseNetApi(parent)
{
}

QString LogoutNetApi::requestUrl() const
{
    return QStringLiteral("getUserLogout");
}

int LogoutNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap LogoutNetApi::requestArgument() const
{
    QVariantMap arguments = getBaseArgument();
    return arguments;
}

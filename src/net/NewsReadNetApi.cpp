/*
 * Builds a GET request to "getMyReadMessage" whose arguments come solely from
 * baseArgumentWhenDelegated, with no fields of its own.
 */
#include "net/NewsReadNetApi.h"

#include "core/DictionaryAdditional.h"

NewsReadNetApi::NewsReadNetApi(QObject *parent)
    : BaseNetApi(parent)
{
}

QString NewsReadNetApi::requestUrl() const
{
    return QStringLiteral("getMyReadMessage");
}

int NewsReadNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap NewsReadNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    return arguments;
}

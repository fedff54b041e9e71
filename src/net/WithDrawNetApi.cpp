/*
 * Describes a withdrawal: a POST to "withDraw" that sends the amount string as "amount" beside the
 * delegated base arguments. Nothing in the answer is parsed here.
 */
#include "net/WithDrawNetApi.h"

#include "core/DictionaryAdditional.h"

WithDrawNetApi::WithDrawNetApi(const QString &price, QObject *parent)
    : BaseNetApi(parent)
    , m_price(price)
{
}

QString WithDrawNetApi::requestUrl() const
{
    return QStringLiteral("withDraw");
}

int WithDrawNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap WithDrawNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    // The amount is passed on exactly as the caller gave it, with no check or conversion.
    setCustomString(arguments, m_price, QStringLiteral("amount"));
    return arguments;
}

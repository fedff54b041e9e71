/*
 * Builds a POST request to "postRefund" whose arguments are the base arguments from
 * baseArgumentWhenDelegated plus the order id under "orderId".
 */
#include "net/RefundNetApi.h"

#include "core/DictionaryAdditional.h"

RefundNetApi::RefundNetApi(const QString &orderId, QObject *parent)
    : BaseNetApi(parent)
    , m_orderId(orderId)
{
}

QString RefundNetApi::requestUrl() const
{
    return QStringLiteral("postRefund");
}

int RefundNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap RefundNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_orderId, QStringLiteral("orderId"));
    return arguments;
}

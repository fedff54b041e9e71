/*
 * Builds a GET request to "getOrderDetail" from the base arguments plus "orderId", and reads the
 * answer's record as an OrderInfoModel.
 */
#include "net/OrderDetailNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

OrderDetailNetApi::OrderDetailNetApi(const QString &orderId, QObject *parent)
    : BaseNetApi(parent)
    , m_orderId(orderId)
{
}

QString OrderDetailNetApi::requestUrl() const
{
    return QStringLiteral("getOrderDetail");
}

int OrderDetailNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap OrderDetailNetApi::requestArgument() const
{
    QVariantMap arguments = getBaseArgument();
    setCustomString(arguments, m_orderId, QStringLiteral("orderId"));
    return arguments;
}

std::optional<OrderInfoModel> OrderDetailNetApi::getOrderDetail() const
{
    std::optional<OrderInfoModel> order = ResponseReader::readRecord<OrderInfoModel>(responseString());
    // The id is stamped from the request and overrides any id the record carried, so callers can
    // match an answer to the order they asked for.
    if (order)
        order->setOrderId(m_orderId);
    return order;
}

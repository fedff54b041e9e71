/*
 * Picks one of three payment endpoints from which fields are filled. It posts the shared amount,
 * channel and balance fields plus the fields of that target. payTarget is recomputed on each call,
 * so requestUrl and requestArgument always agree. The answer can be read either as an order record
 * or as the bare prepay id.
 */
#include "net/PreparePayNetApi.h"

#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"

#include <QJsonObject>

PreparePayNetApi::PreparePayNetApi(const QString &amount, const QString &type, const QString &storeId, bool useBlance, QObject *parent)
    : BaseNetApi(parent)
    , m_amount(amount)
    , m_type(type)
    , m_storeId(storeId)
    , m_useBlance(useBlance)
{
}

// Leaves the product fields empty, so payTarget yields Activity whenever activityId is non-empty.
PreparePayNetApi::PreparePayNetApi(const QString &amount, const QString &type, const QString &storeId, bool useBlance,
                                   const QString &activityId, const QString &activityCount, const QString &isFirstOrder, QObject *parent)
    : BaseNetApi(parent)
    , m_amount(amount)
    , m_type(type)
    , m_storeId(storeId)
    , m_useBlance(useBlance)
    , m_activityId(activityId)
    , m_activityCount(activityCount)
    , m_isFirstOrder(isFirstOrder)
{
}

// Sets no store id or deal fields; a non-empty productId makes payTarget return Indiana.
PreparePayNetApi::PreparePayNetApi(const QString &amount, const QString &type, const QString &productId, const QString &series,
                                   const QString &acount, bool useBlance, QObject *parent)
    : BaseNetApi(parent)
    , m_amount(amount)
    , m_type(type)
    , m_useBlance(useBlance)
    , m_productId(productId)
    , m_series(series)
    , m_acount(acount)
{
}

PreparePayNetApi::PayTarget PreparePayNetApi::payTarget() const
{
    // Checked first, so a product id outranks a deal id.
    if (isNonEmptyValue(m_productId))
        return PayTarget::Indiana;
    if (isNonEmptyValue(m_activityId))
        return PayTarget::Activity;
    // A deal built with an empty activityId falls through to Store and sends only the store id.
    return PayTarget::Store;
}

QString PreparePayNetApi::requestUrl() const
{
    switch (payTarget()) {
    case PayTarget::Indiana:
        return QStringLiteral("postPayForIndiana");
    case PayTarget::Activity:
        return QStringLiteral("postPayForActivity");
    case PayTarget::Store:
        break;
    }
    // Reached by the Store case's break, and also by any out-of-range enum value.
    return QStringLiteral("postPayForStore");
}

int PreparePayNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap PreparePayNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_amount, QStringLiteral("totalFee"));
    setCustomString(arguments, m_type, QStringLiteral("accountType"));
    // Inserted directly as the text "true" or "false" rather than through setCustomString, so this
    // key is always present.
    arguments.insert(QStringLiteral("useBalance"), m_useBlance ? QStringLiteral("true") : QStringLiteral("false"));
    switch (payTarget()) {
    // Indiana sends no storeId; Activity and Store both do.
    case PayTarget::Indiana:
        setCustomString(arguments, m_productId, QStringLiteral("productId"));
        setCustomString(arguments, m_series, QStringLiteral("series"));
        setCustomString(arguments, m_acount, QStringLiteral("acount"));
        break;
    case PayTarget::Activity:
        setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
        setCustomString(arguments, m_activityId, QStringLiteral("activityId"));
        setCustomString(arguments, m_activityCount, QStringLiteral("activityCount"));
        setCustomString(arguments, m_isFirstOrder, QStringLiteral("isFirstOrder"));
        break;
    case PayTarget::Store:
        setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
        break;
    }
    return arguments;
}

std::optional<OrderInfoModel> PreparePayNetApi::getOrderInfo() const
{
    return ResponseReader::readRecord<OrderInfoModel>(responseString());
}

std::optional<QString> PreparePayNetApi::getPrepayId() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    if (!data)
        return std::nullopt;
    const QString prepayId = strForKey(*data, QStringLiteral("prepay_id"));
    // An empty or absent prepay_id is treated like missing data, so callers never start a channel
    // with an empty id.
    if (prepayId.isEmpty())
        return std::nullopt;
    return prepayId;
}

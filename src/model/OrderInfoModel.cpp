/*
 * Builds an order record from one server object by copying eighteen keys as text, and maps the
 * status and kind texts to enums only when asked. The blance and money fields are never read from
 * the object, so they stay empty until set by hand.
 */
#include "model/OrderInfoModel.h"

#include "core/DictionaryAdditional.h"

OrderInfoModel::OrderInfoModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_storeId = strForKey(dic, QStringLiteral("storeId"));
    m_storeName = strForKey(dic, QStringLiteral("storeName"));
    m_time = strForKey(dic, QStringLiteral("time"));
    m_isComment = strForKey(dic, QStringLiteral("isComment"));
    m_orderId = strForKey(dic, QStringLiteral("orderId"));
    m_price = strForKey(dic, QStringLiteral("price"));
    m_name = strForKey(dic, QStringLiteral("name"));
    m_orderName = strForKey(dic, QStringLiteral("orderName"));
    m_commodityId = strForKey(dic, QStringLiteral("commodityId"));
    m_imageURL = strForKey(dic, QStringLiteral("imageURL"));
    m_star = strForKey(dic, QStringLiteral("star"));
    m_promotionCode = strForKey(dic, QStringLiteral("promotionCode"));
    m_phone = strForKey(dic, QStringLiteral("phone"));
    m_number = strForKey(dic, QStringLiteral("number"));
    m_totalPrices = strForKey(dic, QStringLiteral("totalPrices"));
    m_content = strForKey(dic, QStringLiteral("content"));
    m_status = strForKey(dic, QStringLiteral("status"));
    m_orderType = strForKey(dic, QStringLiteral("orderType"));
}

OrderInfoModel OrderInfoModel::initWithDic(const QJsonObject &dic)
{
    return OrderInfoModel(dic);
}

OrderStatus OrderInfoModel::orderStatus() const
{
    // The comparison is on exact text, so " 1", "01" or the empty status of a hand-built record
    // all fall through to Done.
    if (m_status == QLatin1String("1"))
        return OrderStatus::Paid;
    if (m_status == QLatin1String("2"))
        return OrderStatus::Used;
    if (m_status == QLatin1String("3"))
        return OrderStatus::Refunded;
    return OrderStatus::Done;
}

OrderKind OrderInfoModel::orderKind() const
{
    // Only the exact text "1" makes a deal order; a missing or empty orderType gives Store.
    return m_orderType == QLatin1String("1") ? OrderKind::Deal : OrderKind::Store;
}

/*
 * Fills a deal package item's name, quantity and price from one server object, each read as text.
 */
#include "model/DealPackageItem.h"

#include "core/DictionaryAdditional.h"

DealPackageItem::DealPackageItem(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_commodity = strForKey(dic, QStringLiteral("commodity"));
    m_amount = strForKey(dic, QStringLiteral("amount"));
    m_price = strForKey(dic, QStringLiteral("price"));
}

DealPackageItem DealPackageItem::initWithDic(const QJsonObject &dic)
{
    return DealPackageItem(dic);
}

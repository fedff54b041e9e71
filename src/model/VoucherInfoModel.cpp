/*
 * Fills a voucher from one server object: the base model takes the object first, then store id,
 * name and price are read as text.
 */
#include "model/VoucherInfoModel.h"

#include "core/DictionaryAdditional.h"

VoucherInfoModel::VoucherInfoModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_storeId = strForKey(dic, QStringLiteral("storeId"));
    m_storeName = strForKey(dic, QStringLiteral("storeName"));
    m_price = strForKey(dic, QStringLiteral("price"));
}

VoucherInfoModel VoucherInfoModel::initWithDic(const QJsonObject &dic)
{
    return VoucherInfoModel(dic);
}

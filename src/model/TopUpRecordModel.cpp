/*
 * Fills a wallet record from one server object, copying six keys as text with no parsing;
 * initWithDic returns the same record by value.
 */
#include "model/TopUpRecordModel.h"

#include "core/DictionaryAdditional.h"

TopUpRecordModel::TopUpRecordModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_time = strForKey(dic, QStringLiteral("time"));
    m_type = strForKey(dic, QStringLiteral("type"));
    m_status = strForKey(dic, QStringLiteral("status"));
    m_price = strForKey(dic, QStringLiteral("price"));
    m_nickName = strForKey(dic, QStringLiteral("nickName"));
    m_comment = strForKey(dic, QStringLiteral("comment"));
}

TopUpRecordModel TopUpRecordModel::initWithDic(const QJsonObject &dic)
{
    return TopUpRecordModel(dic);
}

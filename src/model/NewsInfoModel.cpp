/*
 * Fills a message record from one server object, each field read as text, with initWithDic
 * returning the same record by value.
 */
#include "model/NewsInfoModel.h"

#include "core/DictionaryAdditional.h"

NewsInfoModel::NewsInfoModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_title = strForKey(dic, QStringLiteral("contact"));
    m_time = strForKey(dic, QStringLiteral("time"));
    m_content = strForKey(dic, QStringLiteral("content"));
    m_isRead = strForKey(dic, QStringLiteral("isRead"));
}

NewsInfoModel NewsInfoModel::initWithDic(const QJsonObject &dic)
{
    return NewsInfoModel(dic);
}

/*
 * Fills a sub-category from one server object; the id comes from the "id" key, and num is not
 * read, so it stays empty until set.
 */
#include "model/SearchSubTypeModel.h"

#include "core/DictionaryAdditional.h"

SearchSubTypeModel::SearchSubTypeModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_name = strForKey(dic, QStringLiteral("name"));
    m_typeId = strForKey(dic, QStringLiteral("id"));
    m_imgURL = strForKey(dic, QStringLiteral("imgURL"));
}

SearchSubTypeModel SearchSubTypeModel::initWithDic(const QJsonObject &dic)
{
    return SearchSubTypeModel(dic);
}

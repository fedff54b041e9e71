/*
 * Builds a category from one server object, with its sub-categories built in array order from the
 * objects of "list". The home-page display fields such as scrollIndex, the image names and the
 * colour are never read from the object.
 */
#include "model/SearchTypeModel.h"

#include "core/DictionaryAdditional.h"

#include <QJsonArray>

SearchTypeModel::SearchTypeModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_name = strForKey(dic, QStringLiteral("name"));
    m_typeId = strForKey(dic, QStringLiteral("id"));
    // A missing or non-array "list" leaves the sub-category list empty rather than failing.
    const QJsonValue list = dic.value(QStringLiteral("list"));
    if (list.isArray()) {
        for (const QJsonValue &sub : list.toArray()) {
            // Only objects are sub-categories; anything else in the list is passed over.
            if (sub.isObject())
                m_list.append(SearchSubTypeModel(sub.toObject()));
        }
    }
}

SearchTypeModel SearchTypeModel::initWithDic(const QJsonObject &dic)
{
    return SearchTypeModel(dic);
}

/*
 * Fills a banner record from one server object; the page address comes from the "url" key and the
 * picture from "imageURL".
 */
#include "model/ResourceModel.h"

#include "core/DictionaryAdditional.h"

ResourceModel::ResourceModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_title = strForKey(dic, QStringLiteral("title"));
    m_URL = strForKey(dic, QStringLiteral("url"));
    m_imgURL = strForKey(dic, QStringLiteral("imageURL"));
}

ResourceModel ResourceModel::initWithDic(const QJsonObject &dic)
{
    return ResourceModel(dic);
}

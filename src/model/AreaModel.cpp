/*
 * Builds an area record from a database row by reading the columns area_id, parent_id, area_name,
 * py_name and area_type as text through strForKey.
 */
#include "model/AreaModel.h"

#include "core/DictionaryAdditional.h"

AreaModel::AreaModel(const QVariantMap &dic)
    : m_areaID(strForKey(dic, QStringLiteral("area_id")))
    , m_parentID(strForKey(dic, QStringLiteral("parent_id")))
    , m_areaName(strForKey(dic, QStringLiteral("area_name")))
    , m_areaPY(strForKey(dic, QStringLiteral("py_name")))
    , m_areaType(strForKey(dic, QStringLiteral("area_type")))
{
}

AreaModel AreaModel::initWithDic(const QVariantMap &dic)
{
    return AreaModel(dic);
}

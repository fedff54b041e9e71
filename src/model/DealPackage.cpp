/*
 * Fills a deal package from one server object.
 */
#include "model/DealPackage.h"

#include "core/DictionaryAdditional.h"

#include <QJsonArray>

DealPackage::DealPackage(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_title = strForKey(dic, QStringLiteral("title"));
    const QJsonValue items = dic.value(QStringLiteral("contentList"));
    // A missing or non-array "contentList" leaves no items, and non-object entries are skipped, so
    // the item count can be below the array length.
    if (items.isArray()) {
        for (const QJsonValue &item : items.toArray()) {
            if (item.isObject())
                m_contentList.append(DealPackageItem(item.toObject()));
        }
    }
}

DealPackage DealPackage::initWithDic(const QJsonObject &dic)
{
    return DealPackage(dic);
}

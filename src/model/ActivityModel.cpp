/*
 * Fills a deal record from one server object and measures the description's layout height on
 * request. Each text field is read through strForKey, and the three lists are kept as raw JSON
 * values. contentHeight stays 0 until setContentHeight is called, and it is not recomputed when
 * the content changes.
 */
#include "model/ActivityModel.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "model/RecordLayout.h"

ActivityModel::ActivityModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_commodityID = strForKey(dic, QStringLiteral("commodityId"));
    m_content = strForKey(dic, QStringLiteral("content"));
    m_name = strForKey(dic, QStringLiteral("name"));
    m_storeId = strForKey(dic, QStringLiteral("storeId"));
    m_storeName = strForKey(dic, QStringLiteral("storeName"));
    m_favorite = strForKey(dic, QStringLiteral("favorite"));
    m_storePhone = strForKey(dic, QStringLiteral("storePhone"));
    m_storeAddress = strForKey(dic, QStringLiteral("storeAddress"));
    m_imageURL = strForKey(dic, QStringLiteral("imageURL"));
    m_nowPrice = strForKey(dic, QStringLiteral("nowPrice"));
    m_price = strForKey(dic, QStringLiteral("price"));
    m_num = strForKey(dic, QStringLiteral("num"));
    m_firstPrice = strForKey(dic, QStringLiteral("firstPrice"));
    m_isFirst = strForKey(dic, QStringLiteral("isFirst"));
    m_hasImage = strForKey(dic, QStringLiteral("hasImage"));
    m_descImage = strForKey(dic, QStringLiteral("descImage"));
    m_date = strForKey(dic, QStringLiteral("date"));
    m_time = strForKey(dic, QStringLiteral("time"));
    // The lists are kept exactly as received: a missing key leaves no list, a null leaves the null.
    m_ruleList = dic.value(QStringLiteral("ruleList"));
    m_taocanList = dic.value(QStringLiteral("taocanList"));
    m_remarkList = dic.value(QStringLiteral("remarkList"));
}

ActivityModel ActivityModel::initWithDic(const QJsonObject &dic)
{
    return ActivityModel(dic);
}

void ActivityModel::setContentHeight(qreal)
{
    // Height of content wrapped in the 14-point system font to the screen width less 30, e.g. 345
    // wide on a 375-wide screen; 0 when isNonEmptyValue rejects the content.
    m_contentHeight = isNonEmptyValue(m_content)
        ? ControlUtil::heightWithContent(m_content, RecordLayout::systemFont(14), RecordLayout::screenWidth() - 30)
        : 0.0;
}

/*
 * Builds a store record from one server object: most keys are copied as text, "imageURL" is split
 * into a picture list, each object in "commodityList" becomes an ActivityModel, and "coordinate"
 * is split into optional longitude and latitude. The address height is not computed while
 * building; it stays 0 until setAddressHeight is called, which measures the current address
 * against the current screen width through RecordLayout.
 */
#include "model/StoreInfoModel.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "model/RecordLayout.h"

#include <QJsonArray>
#include <QStringList>

StoreInfoModel::StoreInfoModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_storeId = strForKey(dic, QStringLiteral("storeId"));
    // Empty pieces are kept: "" gives one empty URL.
    m_imgURLList = strForKey(dic, QStringLiteral("imageURL")).split(QLatin1Char('|'));
    // A missing or non-array "commodityList" leaves the store with no deals.
    const QJsonValue commodities = dic.value(QStringLiteral("commodityList"));
    if (commodities.isArray()) {
        for (const QJsonValue &commodity : commodities.toArray()) {
            // An element that is not an object carries no deal.
            if (commodity.isObject())
                m_activityList.append(ActivityModel(commodity.toObject()));
        }
    }
    m_storeName = strForKey(dic, QStringLiteral("storeName"));
    m_address = strForKey(dic, QStringLiteral("address"));
    m_content = strForKey(dic, QStringLiteral("content"));
    m_title = strForKey(dic, QStringLiteral("title"));
    m_time = strForKey(dic, QStringLiteral("time"));
    m_phone = strForKey(dic, QStringLiteral("phone"));
    m_favorite = strForKey(dic, QStringLiteral("favorite"));
    m_price = strForKey(dic, QStringLiteral("price"));
    m_shopPrice = strForKey(dic, QStringLiteral("shopPrice"));
    m_mark = strForKey(dic, QStringLiteral("mark"));
    m_star = strForKey(dic, QStringLiteral("star"));
    m_num = strForKey(dic, QStringLiteral("num"));
    m_starNum = strForKey(dic, QStringLiteral("starNum"));
    m_isFirst = strForKey(dic, QStringLiteral("isFirst"));
    // Longitude first, the reverse of the order in which requests send a position.
    const QStringList coordinate = strForKey(dic, QStringLiteral("coordinate")).split(QLatin1Char(','));
    // Any other count leaves both coordinates unset: "" splits into one part and "1,2,3" into
    // three; the two parts are neither trimmed nor checked as numbers.
    if (coordinate.size() == 2) {
        m_longitude = coordinate.at(0);
        m_latitude = coordinate.at(1);
    }
}

StoreInfoModel StoreInfoModel::initWithDic(const QJsonObject &dic)
{
    return StoreInfoModel(dic);
}

// The argument is ignored and the height is derived from the current address, so this has to be
// called again after setAddress or a change of screen width.
void StoreInfoModel::setAddressHeight(qreal)
{
    // An address that isNonEmptyValue rejects gets no height at all, not the 32.5 minimum.
    if (!isNonEmptyValue(m_address)) {
        m_addressHeight = 0.0;
        return;
    }
    // Measures the address in the 14-point system font, wrapped to the screen width less 50.5
    // points.
    const qreal h = ControlUtil::heightWithContent(m_address, RecordLayout::systemFont(14), RecordLayout::screenWidth() - 50.5);
    // Short texts are raised to a 32.5 minimum and longer ones get 10 points of padding: a
    // measured 20 gives 32.5, a measured 40 gives 50.
    m_addressHeight = h < 32.5 ? 32.5 : h + 10;
}

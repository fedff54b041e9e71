#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A deal (called activity or commodity by the server).
// Server values are kept as text: a missing or null value reads as "".
class ActivityModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    ActivityModel() = default;
    // A record filled from one server object.
    explicit ActivityModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static ActivityModel initWithDic(const QJsonObject &dic);

    // Recomputes contentHeight from the description (the argument is ignored).
    void setContentHeight(qreal ignored = 0);
    // The layout height of the description text; 0 until computed or without a description.
    qreal contentHeight() const { return m_contentHeight; }

    // The deal id.
    const QString &commodityID() const { return m_commodityID; }
    // Sets the deal id.
    void setCommodityID(const QString &commodityID) { m_commodityID = commodityID; }
    // The description text.
    const QString &content() const { return m_content; }
    // Sets the description text.
    void setContent(const QString &content) { m_content = content; }
    // The deal name.
    const QString &name() const { return m_name; }
    // Sets the deal name.
    void setName(const QString &name) { m_name = name; }
    // The id of the deal's store.
    const QString &storeId() const { return m_storeId; }
    // Sets the id of the deal's store.
    void setStoreId(const QString &storeId) { m_storeId = storeId; }
    // The name of the deal's store.
    const QString &storeName() const { return m_storeName; }
    // Sets the name of the deal's store.
    void setStoreName(const QString &storeName) { m_storeName = storeName; }
    // The favourite flag, "0" when the deal is among the user's favourites.
    const QString &favorite() const { return m_favorite; }
    // Sets the favourite flag, "0" when the deal is among the user's favourites.
    void setFavorite(const QString &favorite) { m_favorite = favorite; }
    // The telephone of the deal's store.
    const QString &storePhone() const { return m_storePhone; }
    // Sets the telephone of the deal's store.
    void setStorePhone(const QString &storePhone) { m_storePhone = storePhone; }
    // The address of the deal's store.
    const QString &storeAddress() const { return m_storeAddress; }
    // Sets the address of the deal's store.
    void setStoreAddress(const QString &storeAddress) { m_storeAddress = storeAddress; }
    // The picture URL.
    const QString &imageURL() const { return m_imageURL; }
    // Sets the picture URL.
    void setImageURL(const QString &imageURL) { m_imageURL = imageURL; }
    // The current price in yuan.
    const QString &nowPrice() const { return m_nowPrice; }
    // Sets the current price in yuan.
    void setNowPrice(const QString &nowPrice) { m_nowPrice = nowPrice; }
    // The undiscounted price in yuan, shown struck through.
    const QString &price() const { return m_price; }
    // Sets the undiscounted price in yuan, shown struck through.
    void setPrice(const QString &price) { m_price = price; }
    // The number sold.
    const QString &num() const { return m_num; }
    // Sets the number sold.
    void setNum(const QString &num) { m_num = num; }
    // The price for a buyer whose first-order flag is "0".
    const QString &firstPrice() const { return m_firstPrice; }
    // Sets the price for a buyer whose first-order flag is "0".
    void setFirstPrice(const QString &firstPrice) { m_firstPrice = firstPrice; }
    // The first-order flag, "0" when the first-order price applies.
    const QString &isFirst() const { return m_isFirst; }
    // Sets the first-order flag, "0" when the first-order price applies.
    void setIsFirst(const QString &isFirst) { m_isFirst = isFirst; }
    // "0" when the description is the picture descImage.
    const QString &hasImage() const { return m_hasImage; }
    // Sets the picture flag ("0" when the description is the picture descImage).
    void setHasImage(const QString &hasImage) { m_hasImage = hasImage; }
    // The URL of the description picture.
    const QString &descImage() const { return m_descImage; }
    // Sets the URL of the description picture.
    void setDescImage(const QString &descImage) { m_descImage = descImage; }
    // The validity period text.
    const QString &date() const { return m_date; }
    // Sets the validity period text.
    void setDate(const QString &date) { m_date = date; }
    // The usage hours text.
    const QString &time() const { return m_time; }
    // Sets the usage hours text.
    void setTime(const QString &time) { m_time = time; }
    // The usage rules as received (objects with "rule"); undefined when the key was missing.
    const QJsonValue &ruleList() const { return m_ruleList; }
    // Sets the usage rules as received (objects with "rule"); undefined when the key was missing.
    void setRuleList(const QJsonValue &ruleList) { m_ruleList = ruleList; }
    // The packages as received (DealPackage objects); undefined when the key was missing.
    const QJsonValue &taocanList() const { return m_taocanList; }
    // Sets the packages as received (DealPackage objects); undefined when the key was missing.
    void setTaocanList(const QJsonValue &taocanList) { m_taocanList = taocanList; }
    // The purchase notes as received (objects with "remark"); undefined when the key was missing.
    const QJsonValue &remarkList() const { return m_remarkList; }
    // Sets the purchase notes as received (objects with "remark"); undefined when the key was missing.
    void setRemarkList(const QJsonValue &remarkList) { m_remarkList = remarkList; }

private:
    QString m_commodityID;
    QString m_content;
    QString m_name;
    QString m_storeId;
    QString m_storeName;
    QString m_favorite;
    QString m_storePhone;
    QString m_storeAddress;
    QString m_imageURL;
    QString m_nowPrice;
    QString m_price;
    QString m_num;
    QString m_firstPrice;
    QString m_isFirst;
    QString m_hasImage;
    QString m_descImage;
    QString m_date;
    QString m_time;
    QJsonValue m_ruleList;
    QJsonValue m_taocanList;
    QJsonValue m_remarkList;
    qreal m_contentHeight = 0.0;
};

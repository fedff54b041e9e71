#pragma once

#include "model/ActivityModel.h"
#include "model/BaseModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A store (merchant) as the store lists, the store page and the favourites show it.
// Server values are kept as text: a missing or null value reads as "".
class StoreInfoModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    StoreInfoModel() = default;
    // A record filled from one server object.
    explicit StoreInfoModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static StoreInfoModel initWithDic(const QJsonObject &dic);

    // Recomputes addressHeight from the address (the argument is ignored).
    void setAddressHeight(qreal ignored = 0);
    // The layout height of the address text: 0 without an address, at least 32.5 points.
    qreal addressHeight() const { return m_addressHeight; }

    // The store id.
    const QString &storeId() const { return m_storeId; }
    // Sets the store id.
    void setStoreId(const QString &storeId) { m_storeId = storeId; }
    // The store's picture URLs, the "imageURL" text split at every "|".
    const QStringList &imgURLList() const { return m_imgURLList; }
    // Sets the store's picture URLs, the "imageURL" text split at every "|".
    void setImgURLList(const QStringList &imgURLList) { m_imgURLList = imgURLList; }
    // The store's deals, one per element of "commodityList".
    const QList<ActivityModel> &activityList() const { return m_activityList; }
    // Sets the store's deals, one per element of "commodityList".
    void setActivityList(const QList<ActivityModel> &activityList) { m_activityList = activityList; }
    // The store name.
    const QString &storeName() const { return m_storeName; }
    // Sets the store name.
    void setStoreName(const QString &storeName) { m_storeName = storeName; }
    // The street address.
    const QString &address() const { return m_address; }
    // Sets the street address.
    void setAddress(const QString &address) { m_address = address; }
    // The description text.
    const QString &content() const { return m_content; }
    // Sets the description text.
    void setContent(const QString &content) { m_content = content; }
    // The short headline.
    const QString &title() const { return m_title; }
    // Sets the short headline.
    void setTitle(const QString &title) { m_title = title; }
    // The opening hours text.
    const QString &time() const { return m_time; }
    // Sets the opening hours text.
    void setTime(const QString &time) { m_time = time; }
    // The telephone number; "" when the store offers none.
    const QString &phone() const { return m_phone; }
    // Sets the telephone number; "" when the store offers none.
    void setPhone(const QString &phone) { m_phone = phone; }
    // The favourite flag, "0" when the store is among the user's favourites.
    const QString &favorite() const { return m_favorite; }
    // Sets the favourite flag, "0" when the store is among the user's favourites.
    void setFavorite(const QString &favorite) { m_favorite = favorite; }
    // The average spend per person in yuan.
    const QString &price() const { return m_price; }
    // Sets the average spend per person in yuan.
    void setPrice(const QString &price) { m_price = price; }
    // The store's list price in yuan.
    const QString &shopPrice() const { return m_shopPrice; }
    // Sets the store's list price in yuan.
    void setShopPrice(const QString &shopPrice) { m_shopPrice = shopPrice; }
    // The number of ratings.
    const QString &mark() const { return m_mark; }
    // Sets the number of ratings.
    void setMark(const QString &mark) { m_mark = mark; }
    // The rating score as decimal text.
    const QString &star() const { return m_star; }
    // Sets the rating score as decimal text.
    void setStar(const QString &star) { m_star = star; }
    // The number sold.
    const QString &num() const { return m_num; }
    // Sets the number sold.
    void setNum(const QString &num) { m_num = num; }
    // The number of comments.
    const QString &starNum() const { return m_starNum; }
    // Sets the number of comments.
    void setStarNum(const QString &starNum) { m_starNum = starNum; }
    // The first-order flag, "0" when the first-order price applies.
    const QString &isFirst() const { return m_isFirst; }
    // Sets the first-order flag, "0" when the first-order price applies.
    void setIsFirst(const QString &isFirst) { m_isFirst = isFirst; }
    // The BD-09 longitude text, unset unless "coordinate" had exactly two parts.
    const std::optional<QString> &longitude() const { return m_longitude; }
    // Sets the BD-09 longitude text, unset unless "coordinate" had exactly two parts.
    void setLongitude(const std::optional<QString> &longitude) { m_longitude = longitude; }
    // The BD-09 latitude text, unset unless "coordinate" had exactly two parts.
    const std::optional<QString> &latitude() const { return m_latitude; }
    // Sets the BD-09 latitude text, unset unless "coordinate" had exactly two parts.
    void setLatitude(const std::optional<QString> &latitude) { m_latitude = latitude; }

private:
    QString m_storeId;
    QStringList m_imgURLList;
    QList<ActivityModel> m_activityList;
    QString m_storeName;
    QString m_address;
    QString m_content;
    QString m_title;
    QString m_time;
    QString m_phone;
    QString m_favorite;
    QString m_price;
    QString m_shopPrice;
    QString m_mark;
    QString m_star;
    QString m_num;
    QString m_starNum;
    QString m_isFirst;
    std::optional<QString> m_longitude;
    std::optional<QString> m_latitude;
    qreal m_addressHeight = 0.0;
};

#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// The state of an order, from its "status" text.
enum class OrderStatus {
    Paid,     // "1": paid and not yet used; a refund may be asked for
    Used,     // "2": used and not yet rated
    Refunded, // "3": refunded
    Done,     // any other value
};

// The kind of an order, from its "orderType" text.
enum class OrderKind {
    Deal,  // "1": a deal order, whose detail shows the verification code
    Store, // any other value: paid directly at a store
};

// An order of the order lists, order details and prepared payments.
// Server values are kept as text: a missing or null value reads as "".
class OrderInfoModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    OrderInfoModel() = default;
    // A record filled from one server object.
    explicit OrderInfoModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static OrderInfoModel initWithDic(const QJsonObject &dic);

    // The status read from its text: "1" paid, "2" used, "3" refunded, anything else done.
    [[nodiscard]] OrderStatus orderStatus() const;
    // The kind read from its text: "1" a deal order, anything else a pay-at-store order.
    [[nodiscard]] OrderKind orderKind() const;

    // The store id.
    const QString &storeId() const { return m_storeId; }
    // Sets the store id.
    void setStoreId(const QString &storeId) { m_storeId = storeId; }
    // The store name.
    const QString &storeName() const { return m_storeName; }
    // Sets the store name.
    void setStoreName(const QString &storeName) { m_storeName = storeName; }
    // The payment time.
    const QString &time() const { return m_time; }
    // Sets the payment time.
    void setTime(const QString &time) { m_time = time; }
    // The comment flag as sent.
    const QString &isComment() const { return m_isComment; }
    // Sets the comment flag as sent.
    void setIsComment(const QString &isComment) { m_isComment = isComment; }
    // The order id.
    const QString &orderId() const { return m_orderId; }
    // Sets the order id.
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    // The order price in yuan.
    const QString &price() const { return m_price; }
    // Sets the order price in yuan.
    void setPrice(const QString &price) { m_price = price; }
    // The product name.
    const QString &name() const { return m_name; }
    // Sets the product name.
    void setName(const QString &name) { m_name = name; }
    // The order title.
    const QString &orderName() const { return m_orderName; }
    // Sets the order title.
    void setOrderName(const QString &orderName) { m_orderName = orderName; }
    // The id of the ordered deal.
    const QString &commodityId() const { return m_commodityId; }
    // Sets the id of the ordered deal.
    void setCommodityId(const QString &commodityId) { m_commodityId = commodityId; }
    // The picture URL.
    const QString &imageURL() const { return m_imageURL; }
    // Sets the picture URL.
    void setImageURL(const QString &imageURL) { m_imageURL = imageURL; }
    // The stars given, "0" while the order has not been rated.
    const QString &star() const { return m_star; }
    // Sets the stars given, "0" while the order has not been rated.
    void setStar(const QString &star) { m_star = star; }
    // The verification code shown at the store.
    const QString &promotionCode() const { return m_promotionCode; }
    // Sets the verification code shown at the store.
    void setPromotionCode(const QString &promotionCode) { m_promotionCode = promotionCode; }
    // The telephone number.
    const QString &phone() const { return m_phone; }
    // Sets the telephone number.
    void setPhone(const QString &phone) { m_phone = phone; }
    // The quantity; "0" means none is shown.
    const QString &number() const { return m_number; }
    // Sets the quantity; "0" means none is shown.
    void setNumber(const QString &number) { m_number = number; }
    // The order total in yuan.
    const QString &totalPrices() const { return m_totalPrices; }
    // Sets the order total in yuan.
    void setTotalPrices(const QString &totalPrices) { m_totalPrices = totalPrices; }
    // The content text.
    const QString &content() const { return m_content; }
    // Sets the content text.
    void setContent(const QString &content) { m_content = content; }
    // The order status text (see OrderStatus).
    const QString &status() const { return m_status; }
    // Sets the order status text (see OrderStatus).
    void setStatus(const QString &status) { m_status = status; }
    // The order kind text (see OrderKind).
    const QString &orderType() const { return m_orderType; }
    // Sets the order kind text (see OrderKind).
    void setOrderType(const QString &orderType) { m_orderType = orderType; }
    // The balance part of a payment summary, set by whoever builds the record.
    const QString &blance() const { return m_blance; }
    // Sets the balance part of a payment summary, set by whoever builds the record.
    void setBlance(const QString &blance) { m_blance = blance; }
    // The amount part of a payment summary, set by whoever builds the record.
    const QString &money() const { return m_money; }
    // Sets the amount part of a payment summary, set by whoever builds the record.
    void setMoney(const QString &money) { m_money = money; }

private:
    QString m_storeId;
    QString m_storeName;
    QString m_time;
    QString m_isComment;
    QString m_orderId;
    QString m_price;
    QString m_name;
    QString m_orderName;
    QString m_commodityId;
    QString m_imageURL;
    QString m_star;
    QString m_promotionCode;
    QString m_phone;
    QString m_number;
    QString m_totalPrices;
    QString m_content;
    QString m_status;
    QString m_orderType;
    QString m_blance;
    QString m_money;
};

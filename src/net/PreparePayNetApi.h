#pragma once

#include "net/BaseNetApi.h"

#include "model/OrderInfoModel.h"

#include <QString>

#include <optional>

// Asks the server to prepare a payment of a one-yuan-treasure issue, a deal order or a store.
// What it pays for follows from the fields: a product id makes a treasure payment, else a
// deal id a deal order, else it is a store payment.
class PreparePayNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // What a payment is for, as the fields decide it.
    enum class PayTarget { Indiana, Activity, Store };

    // The payment channels sent as "accountType" (PayAccountType).
    static inline const QString kAccountAlipay = QStringLiteral("0");
    static inline const QString kAccountWeChat = QStringLiteral("1");
    static inline const QString kAccountUnionPay = QStringLiteral("2");
    static inline const QString kAccountBalance = QStringLiteral("3");

    // A store payment: amount in fen, account type ("0" Alipay, "1" WeChat Pay, "2" UnionPay, "3" balance), store id, balance first.
    PreparePayNetApi(const QString &amount, const QString &type, const QString &storeId, bool useBlance, QObject *parent = nullptr);
    // A deal order: amount in fen, account type, store id, balance first, deal id, quantity, first-order flag.
    PreparePayNetApi(const QString &amount, const QString &type, const QString &storeId, bool useBlance,
                     const QString &activityId, const QString &activityCount, const QString &isFirstOrder, QObject *parent = nullptr);
    // A one-yuan-treasure issue: amount in fen, account type, product id, issue number, share count, balance first.
    PreparePayNetApi(const QString &amount, const QString &type, const QString &productId, const QString &series,
                     const QString &acount, bool useBlance, QObject *parent = nullptr);

    // What is paid for: a product id makes a treasure payment, else a deal id a deal order, else a store payment.
    [[nodiscard]] PayTarget payTarget() const;
    // "postPayForIndiana", "postPayForActivity" or "postPayForStore", by what is paid for.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // "totalFee", "accountType", "useBalance" and the fields of what is paid for; the session id only with a session-expiry delegate.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The order of the answer; nothing when "data" is not an object.
    [[nodiscard]] std::optional<OrderInfoModel> getOrderInfo() const;
    // What the outside channel starts with: "data"."prepay_id" as text (the signed Alipay order,
    // the WeChat prepay id, the UnionPay transaction number); nothing when "data" is not an
    // object or the value is missing or empty.
    [[nodiscard]] std::optional<QString> getPrepayId() const;

    // The total in fen.
    const QString &amount() const { return m_amount; }
    // The account type.
    const QString &type() const { return m_type; }
    // The store id.
    const QString &storeId() const { return m_storeId; }
    // Whether the balance is used first.
    bool useBlance() const { return m_useBlance; }
    // The deal id.
    const QString &activityId() const { return m_activityId; }
    // The quantity of the deal.
    const QString &activityCount() const { return m_activityCount; }
    // The first-order flag text.
    const QString &isFirstOrder() const { return m_isFirstOrder; }
    // The one-yuan-treasure product id.
    const QString &productId() const { return m_productId; }
    // The issue number of the product.
    const QString &series() const { return m_series; }
    // The share count.
    const QString &acount() const { return m_acount; }

private:
    QString m_amount;
    QString m_type;
    QString m_storeId;
    bool m_useBlance = false;
    QString m_activityId;
    QString m_activityCount;
    QString m_isFirstOrder;
    QString m_productId;
    QString m_series;
    QString m_acount;
};

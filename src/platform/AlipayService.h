#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// The Alipay client library. A payment is started with the server-signed order string and the
// app's return scheme; Alipay reopens the app with "<scheme>://safepay/?resultStatus=...&memo=...&result=..."
// and the app hands that URL back, which delivers the result to the callback given at the start
// (or to the stand-by callback when that one is gone). The result string echoes the order's
// fields (its out_trade_no among them) with success="true" or "false", so a result reaches the
// callback of the payment it names, however many are pending. The local stand-in records each
// order and answers with a scriptable result, or, with the payment sandbox set, with what the
// user chose on its sheet.
class AlipayService
{
public:
    using ResultCallback = std::function<void(const QVariantMap &result)>;

    // The identifier Alipay reopens the app with.
    static inline const QString kSourceApplication = QStringLiteral("com.alipay.iphoneclient");
    // How many payments wait for their result at most; a payment past it drops the oldest.
    static constexpr int kMaxPending = 8;

    // One payment asked for.
    struct Order
    {
        QString orderString;
        QString scheme;
    };

    // The client of this run.
    static AlipayService &shared();

    // Starts paying a server-signed order; the result reaches `callback` once the app is reopened.
    void payOrder(const QString &orderString, const QString &scheme, ResultCallback callback);
    // Reads a payment result from a return URL (host "safepay") and delivers it.
    void processOrderWithPaymentResult(const QUrl &url, ResultCallback standbyCallback);
    // Reads an authorisation result from a return URL (host "platformapi") and delivers it.
    void processAuthResult(const QUrl &url, ResultCallback standbyCallback);
    // Every order asked for, in order.
    QList<Order> orders() const;
    // Every return URL handed over for a payment result, in order.
    QList<QUrl> paymentResultUrls() const;
    // Every return URL handed over for an authorisation result, in order.
    QList<QUrl> authResultUrls() const;
    // Reads the result fields ("resultStatus", "memo", "result") carried by a return URL.
    static QVariantMap resultFromUrl(const QUrl &url);
    // The trade number (out_trade_no) an order string or a result string names; "" when it names none.
    [[nodiscard]] static QString tradeNumberOf(const QString &orderInfo);
    // The payment an order string is: its trade number, or the whole string when it names none.
    [[nodiscard]] static QString paymentOf(const QString &orderString);

    // Tests: the result Alipay answers the following payments with ("9000" is success).
    void setNextResult(const QString &resultStatus, const QString &memo = QString());
    // Back to the state of a fresh run (tests).
    void reset();

private:
    // A payment waiting for its result.
    struct Pending
    {
        QString orderString;
        ResultCallback callback;
    };
    AlipayService() = default;
    // Reopens the app with the result of the payment of `orderString`, later, as Alipay does.
    static void deliverResult(const QString &scheme, const QString &orderString, const QString &resultStatus, const QString &memo);
    // Takes the callback of the payment a result string names, if it waits.
    ResultCallback takePending(const QString &resultString);
    QList<Order> m_orders;
    QList<QUrl> m_paymentResultUrls;
    QList<QUrl> m_authResultUrls;
    QList<Pending> m_pending;
    QString m_nextStatus = QStringLiteral("9000");
    QString m_nextMemo;
};

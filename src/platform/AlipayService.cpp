#include "platform/AlipayService.h"

#include "platform/PaymentSandbox.h"
#include "platform/ReturnUrlChannel.h"

#include <QRegularExpression>
#include <QUrlQuery>

AlipayService &AlipayService::shared()
{
    static AlipayService service;
    return service;
}

void AlipayService::payOrder(const QString &orderString, const QString &scheme, ResultCallback callback)
{
    m_orders.append({orderString, scheme});
    // Each payment waits for its own result; the same order paid again is that one payment.
    m_pending.removeIf([&](const Pending &pending) { return pending.orderString == orderString; });
    m_pending.append({orderString, std::move(callback)});
    while (m_pending.size() > kMaxPending)
        m_pending.removeFirst();
    if (scheme.isEmpty())
        return; // Alipay has no way back into the app.
    if (PaymentSandbox::isEnabled() && !orderString.isEmpty()) {
        PaymentSandbox::present(QStringLiteral("alipay"), QStringLiteral("支付宝"), orderString, {},
                                [scheme, orderString](PaymentSandbox::Outcome outcome) {
                                    // Without the sandbox's answer there is no result to return
                                    // with: the app follows the payment up from its orders.
                                    if (outcome == PaymentSandbox::Outcome::Unknown)
                                        return;
                                    if (outcome == PaymentSandbox::Outcome::Success)
                                        deliverResult(scheme, orderString, QStringLiteral("9000"), QString());
                                    else if (outcome == PaymentSandbox::Outcome::Cancel)
                                        deliverResult(scheme, orderString, QStringLiteral("6001"), QStringLiteral("用户中途取消"));
                                    else
                                        deliverResult(scheme, orderString, QStringLiteral("4000"), QStringLiteral("订单支付失败"));
                                });
        return;
    }
    // An empty order is refused by Alipay itself, with its "parameter error" status.
    deliverResult(scheme, orderString, orderString.isEmpty() ? QStringLiteral("4001") : m_nextStatus, m_nextMemo);
}

void AlipayService::deliverResult(const QString &scheme, const QString &orderString, const QString &resultStatus, const QString &memo)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("safepay"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("resultStatus"), resultStatus);
    query.addQueryItem(QStringLiteral("memo"), memo);
    // As Alipay's own result string: the order's fields, then whether it was paid.
    const QString result = orderString + QStringLiteral("&success=\"%1\"").arg(resultStatus == QLatin1String("9000") ? "true" : "false");
    query.addQueryItem(QStringLiteral("result"), result);
    url.setQuery(query);
    ReturnUrlChannel::shared().deliver(url, kSourceApplication);
}

QVariantMap AlipayService::resultFromUrl(const QUrl &url)
{
    const QUrlQuery query(url);
    QVariantMap result;
    for (const QString &key : {QStringLiteral("resultStatus"), QStringLiteral("memo"), QStringLiteral("result")})
        result.insert(key, query.queryItemValue(key, QUrl::FullyDecoded));
    return result;
}

void AlipayService::processOrderWithPaymentResult(const QUrl &url, ResultCallback standbyCallback)
{
    m_paymentResultUrls.append(url);
    if (url.host() != QLatin1String("safepay"))
        return;
    const QVariantMap result = resultFromUrl(url);
    // The callback of the payment the result names wins; the stand-by one serves when the app lost it.
    ResultCallback callback = takePending(result.value(QStringLiteral("result")).toString());
    if (callback)
        callback(result);
    else if (standbyCallback)
        standbyCallback(result);
}

QString AlipayService::tradeNumberOf(const QString &orderInfo)
{
    static const QRegularExpression tradeNo(QStringLiteral("(?:^|&)out_trade_no=\"([^\"]*)\""));
    return tradeNo.match(orderInfo).captured(1);
}

QString AlipayService::paymentOf(const QString &orderString)
{
    const QString tradeNo = tradeNumberOf(orderString);
    return tradeNo.isEmpty() ? orderString : tradeNo;
}

AlipayService::ResultCallback AlipayService::takePending(const QString &resultString)
{
    // A result names its payment by the trade number; an order that has none is known by its
    // whole text, which the result string begins with.
    const QString tradeNo = tradeNumberOf(resultString);
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        const QString &order = m_pending.at(i).orderString;
        const bool named = tradeNo.isEmpty() ? resultString.startsWith(order + QStringLiteral("&success=")) : tradeNumberOf(order) == tradeNo;
        if (named)
            return m_pending.takeAt(i).callback;
    }
    return nullptr;
}

void AlipayService::processAuthResult(const QUrl &url, ResultCallback standbyCallback)
{
    m_authResultUrls.append(url);
    if (url.host() != QLatin1String("platformapi"))
        return;
    if (standbyCallback)
        standbyCallback(resultFromUrl(url));
}

QList<AlipayService::Order> AlipayService::orders() const
{
    return m_orders;
}

QList<QUrl> AlipayService::paymentResultUrls() const
{
    return m_paymentResultUrls;
}

QList<QUrl> AlipayService::authResultUrls() const
{
    return m_authResultUrls;
}

void AlipayService::setNextResult(const QString &resultStatus, const QString &memo)
{
    m_nextStatus = resultStatus;
    m_nextMemo = memo;
}

void AlipayService::reset()
{
    m_orders.clear();
    m_paymentResultUrls.clear();
    m_authResultUrls.clear();
    m_pending.clear();
    m_nextStatus = QStringLiteral("9000");
    m_nextMemo.clear();
}

#include "platform/AlipayService.h"

#include "platform/PaymentSandbox.h"
#include "platform/ReturnUrlChannel.h"

#include <QUrlQuery>

AlipayService &AlipayService::shared()
{
    static AlipayService service;
    return service;
}

void AlipayService::payOrder(const QString &orderString, const QString &scheme, ResultCallback callback)
{
    m_orders.append({orderString, scheme});
    m_pending = std::move(callback);
    if (scheme.isEmpty())
        return; // Alipay has no way back into the app.
    if (PaymentSandbox::isEnabled() && !orderString.isEmpty()) {
        PaymentSandbox::present(QStringLiteral("alipay"), QStringLiteral("支付宝"), orderString, {},
                                [scheme](PaymentSandbox::Outcome outcome) {
                                    // Without the sandbox's answer there is no result to return
                                    // with: the app follows the payment up from its orders.
                                    if (outcome == PaymentSandbox::Outcome::Unknown)
                                        return;
                                    if (outcome == PaymentSandbox::Outcome::Success)
                                        deliverResult(scheme, QStringLiteral("9000"), QString());
                                    else if (outcome == PaymentSandbox::Outcome::Cancel)
                                        deliverResult(scheme, QStringLiteral("6001"), QStringLiteral("用户中途取消"));
                                    else
                                        deliverResult(scheme, QStringLiteral("4000"), QStringLiteral("订单支付失败"));
                                });
        return;
    }
    // An empty order is refused by Alipay itself, with its "parameter error" status.
    deliverResult(scheme, orderString.isEmpty() ? QStringLiteral("4001") : m_nextStatus, m_nextMemo);
}

void AlipayService::deliverResult(const QString &scheme, const QString &resultStatus, const QString &memo)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("safepay"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("resultStatus"), resultStatus);
    query.addQueryItem(QStringLiteral("memo"), memo);
    query.addQueryItem(QStringLiteral("result"), QString());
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
    // The callback of the payment wins; the stand-by one serves when the app lost it.
    ResultCallback callback = std::move(m_pending);
    m_pending = nullptr;
    if (callback)
        callback(result);
    else if (standbyCallback)
        standbyCallback(result);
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
    m_pending = nullptr;
    m_nextStatus = QStringLiteral("9000");
    m_nextMemo.clear();
}

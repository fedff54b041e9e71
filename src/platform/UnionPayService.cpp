/*
 * Takes payment starts, records each and answers each with a result URL on the ReturnUrlChannel.
 * The code comes from the PaymentSandbox outcome the user picks when it is enabled, or from the
 * scripted next code otherwise. handlePaymentResult turns such a URL back into a code and a data
 * map, and transactionNumberOf reads the tn out of that map.
 */
#include "platform/UnionPayService.h"

#include "platform/PaymentSandbox.h"
#include "platform/ReturnUrlChannel.h"

#include <QUrlQuery>

UnionPayService &UnionPayService::shared()
{
    static UnionPayService service;
    return service;
}

bool UnionPayService::startPay(const QString &transactionNumber, const QString &scheme, const QString &mode, QObject *presenter)
{
    // A start lacking the transaction number, the scheme or a presenter is refused and not
    // recorded.
    if (transactionNumber.isEmpty() || scheme.isEmpty() || !presenter)
        return false;
    m_payments.append({transactionNumber, scheme, mode, presenter});
    if (PaymentSandbox::isEnabled()) {
        PaymentSandbox::present(QStringLiteral("unionpay"), QStringLiteral("银联支付"), transactionNumber, {},
                                [scheme, transactionNumber](PaymentSandbox::Outcome outcome) {
                                    if (outcome == PaymentSandbox::Outcome::Unknown)
                                        return; // no result to return with: the app follows it up
                                    // Success maps to "success", Cancel to "cancel", any other
                                    // outcome to "fail".
                                    deliverResult(scheme, transactionNumber, outcome == PaymentSandbox::Outcome::Success ? QStringLiteral("success")
                                                      : outcome == PaymentSandbox::Outcome::Cancel    ? QStringLiteral("cancel")
                                                                                                      : QStringLiteral("fail"));
                                });
        return true;
    }
    // Without the sandbox the result is handed to the channel before startPay returns, with the
    // code set by setNextResult.
    deliverResult(scheme, transactionNumber, m_nextCode);
    return true;
}

void UnionPayService::deliverResult(const QString &scheme, const QString &transactionNumber, const QString &code)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("uppayresult"));
    QUrlQuery data;
    data.addQueryItem(QStringLiteral("pay_result"), code);
    data.addQueryItem(QStringLiteral("tn"), transactionNumber);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), code);
    query.addQueryItem(QStringLiteral("data"), data.query());
    url.setQuery(query);
    ReturnUrlChannel::shared().deliver(url, kSourceApplication);
}

void UnionPayService::handlePaymentResult(const QUrl &url, const ResultCallback &callback)
{
    // Every URL is recorded, even one for another host or with no callback.
    m_resultUrls.append(url);
    if (url.host() != QLatin1String("uppayresult") || !callback)
        return;
    const QUrlQuery query(url);
    QVariantMap data;
    // Decoded back to the inner pay_result and tn query, which transactionNumberOf parses.
    const QString rawData = query.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded);
    // An absent or empty data value leaves the map empty; the callback still gets the code.
    if (!rawData.isEmpty())
        data.insert(QStringLiteral("data"), rawData);
    callback(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), data);
}

QString UnionPayService::transactionNumberOf(const QVariantMap &data)
{
    return QUrlQuery(data.value(QStringLiteral("data")).toString()).queryItemValue(QStringLiteral("tn"), QUrl::FullyDecoded);
}

QList<UnionPayService::Payment> UnionPayService::payments() const
{
    return m_payments;
}

QList<QUrl> UnionPayService::resultUrls() const
{
    return m_resultUrls;
}

void UnionPayService::setNextResult(const QString &code)
{
    m_nextCode = code;
}

void UnionPayService::reset()
{
    m_payments.clear();
    m_resultUrls.clear();
    // Later starts without the sandbox deliver success again.
    m_nextCode = QStringLiteral("success");
}

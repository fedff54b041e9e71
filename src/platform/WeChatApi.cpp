/*
 * Acts as a local WeChat SDK: one shared instance holds the registered app id, records each pay
 * request and each URL handed back, and answers payments by opening a return URL through
 * ReturnUrlChannel. The return scheme is the lowercased app id. A pay result travels as
 * "<scheme>://pay/?returnKey=&ret=<code>&prepayid=<id>", and handleOpenUrl() parses it back into a
 * WeChatResponse for the delegate. With the payment sandbox enabled the user's choice decides the
 * code; otherwise the scripted next result is sent, or nothing.
 */
#include "platform/WeChatApi.h"

#include "platform/PaymentSandbox.h"
#include "platform/ReturnUrlChannel.h"

#include <QDebug>
#include <QUrlQuery>

WeChatApi &WeChatApi::shared()
{
    static WeChatApi api;
    return api;
}

bool WeChatApi::registerApp(const QString &appId, const QString &description)
{
    // A blank or whitespace-only id leaves the API unregistered; a valid id is stored trimmed.
    if (appId.trimmed().isEmpty()) {
        qInfo("WeChat off: the setting \"wechat_app_id\" is not set");
        return false;
    }
    m_appId = appId.trimmed();
    m_description = description;
    return true;
}

bool WeChatApi::isRegistered() const
{
    return !m_appId.isEmpty();
}

QString WeChatApi::description() const
{
    return m_description;
}

QString WeChatApi::returnScheme() const
{
    // handleOpenUrl() lowercases the incoming scheme too, so an app id with capitals still
    // matches.
    return m_appId.toLower();
}

bool WeChatApi::sendPayRequest(const WeChatPayRequest &request)
{
    if (!isRegistered())
        return false;
    // Each request is recorded before any result is sent, including sandbox payments.
    m_payRequests.append(request);
    const QString scheme = returnScheme();
    if (PaymentSandbox::isEnabled()) {
        // The sandbox checks the signature as WeChat Pay would.
        const QMap<QString, QString> fields = {{QStringLiteral("appid"), request.appId},
                                               {QStringLiteral("partnerid"), request.partnerId},
                                               {QStringLiteral("prepayid"), request.prepayId},
                                               {QStringLiteral("noncestr"), request.nonceStr},
                                               {QStringLiteral("timestamp"), QString::number(request.timeStamp)},
                                               {QStringLiteral("package"), request.package},
                                               {QStringLiteral("sign"), request.sign}};
        const QString prepayId = request.prepayId;
        PaymentSandbox::present(QStringLiteral("wechat"), QStringLiteral("微信支付"), prepayId, fields,
                                [scheme, prepayId](PaymentSandbox::Outcome outcome) {
                                    if (outcome == PaymentSandbox::Outcome::Unknown)
                                        return; // no result to return with: the app follows it up
                                    // Sandbox outcomes map to codes: Success to Success, Cancel to
                                    // UserCancel, any other outcome besides Unknown to Common.
                                    deliverPayResult(scheme, prepayId, outcome == PaymentSandbox::Outcome::Success ? Success
                                                         : outcome == PaymentSandbox::Outcome::Cancel    ? UserCancel
                                                                                                         : Common);
                                });
        return true;
    }
    // Without the sandbox a result is sent only when one is scripted; an empty optional leaves the
    // payment unanswered, yet the call still returns true.
    if (m_nextPayResult)
        deliverPayResult(scheme, request.prepayId, *m_nextPayResult);
    return true;
}

void WeChatApi::deliverPayResult(const QString &scheme, const QString &prepayId, int errCode)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("pay"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    // returnKey is always sent empty, and ret carries the numeric code.
    query.addQueryItem(QStringLiteral("returnKey"), QString());
    query.addQueryItem(QStringLiteral("ret"), QString::number(errCode));
    query.addQueryItem(QStringLiteral("prepayid"), prepayId);
    url.setQuery(query);
    ReturnUrlChannel::shared().deliver(url, kSourceApplication);
}

QList<WeChatPayRequest> WeChatApi::payRequests() const
{
    return m_payRequests;
}

bool WeChatApi::handleOpenUrl(const QUrl &url, WeChatApiDelegate *delegate)
{
    // Every URL is recorded, including those rejected just below.
    m_handledUrls.append(url);
    if (!isRegistered() || url.scheme().toLower() != returnScheme())
        return false;
    const QUrlQuery query(url);
    WeChatResponse response;
    // Any host other than "pay" is passed on as an Other response.
    response.kind = url.host() == QLatin1String("pay") ? WeChatResponse::Kind::Pay : WeChatResponse::Kind::Other;
    bool ok = false;
    const int code = query.queryItemValue(QStringLiteral("ret")).toInt(&ok);
    // A missing or non-numeric ret becomes Common; e.g. "ret=abc" fails toInt and gives Common.
    response.errCode = ok ? code : Common;
    response.returnKey = query.queryItemValue(QStringLiteral("returnKey"));
    response.prepayId = query.queryItemValue(QStringLiteral("prepayid"), QUrl::FullyDecoded);
    // With no delegate the URL still counts as handled and true is returned.
    if (delegate)
        delegate->onResp(response);
    return true;
}

QList<QUrl> WeChatApi::handledUrls() const
{
    return m_handledUrls;
}

void WeChatApi::setNextPayResult(std::optional<int> errCode)
{
    m_nextPayResult = errCode;
}

void WeChatApi::reset()
{
    m_appId.clear();
    m_description.clear();
    m_payRequests.clear();
    m_handledUrls.clear();
    // The next result goes back to Success rather than to none, so payments after a reset are
    // answered.
    m_nextPayResult = Success;
}

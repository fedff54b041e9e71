#include "platform/WeChatApi.h"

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
    return m_appId.toLower();
}

bool WeChatApi::sendPayRequest(const WeChatPayRequest &request)
{
    if (!isRegistered())
        return false;
    m_payRequests.append(request);
    if (m_nextPayResult) {
        QUrl url;
        url.setScheme(returnScheme());
        url.setHost(QStringLiteral("pay"));
        url.setPath(QStringLiteral("/"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("returnKey"), QString());
        query.addQueryItem(QStringLiteral("ret"), QString::number(*m_nextPayResult));
        url.setQuery(query);
        ReturnUrlChannel::shared().deliver(url, kSourceApplication);
    }
    return true;
}

QList<WeChatPayRequest> WeChatApi::payRequests() const
{
    return m_payRequests;
}

bool WeChatApi::handleOpenUrl(const QUrl &url, WeChatApiDelegate *delegate)
{
    m_handledUrls.append(url);
    if (!isRegistered() || url.scheme().toLower() != returnScheme())
        return false;
    const QUrlQuery query(url);
    WeChatResponse response;
    response.kind = url.host() == QLatin1String("pay") ? WeChatResponse::Kind::Pay : WeChatResponse::Kind::Other;
    bool ok = false;
    const int code = query.queryItemValue(QStringLiteral("ret")).toInt(&ok);
    response.errCode = ok ? code : Common;
    response.returnKey = query.queryItemValue(QStringLiteral("returnKey"));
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
    m_nextPayResult = Success;
}

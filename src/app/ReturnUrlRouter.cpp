#include "app/ReturnUrlRouter.h"

#include "core/AppKeys.h"
#include "orders/ChannelPayment.h"
#include "orders/UPPayUtil.h"
#include "platform/AlipayService.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/UnionPayService.h"

namespace {

// The apps whose return URLs the app acts on.
bool isKnownReturnSource(const QString &source)
{
    return source == WeChatApi::kSourceApplication || source == AlipayService::kSourceApplication
        || source == UnionPayService::kSourceApplication;
}

} // namespace

ReturnUrlRouter::ReturnUrlRouter(QObject *parent)
    : QObject(parent)
{
}

bool ReturnUrlRouter::isPaymentReturn(const QUrl &url, const QString &sourceApplication) const
{
    // A payment result counts only when it comes back on the app's own scheme from one of the
    // payment apps; anything else could fake a payment.
    return url.scheme().compare(AppKeys::kReturnScheme, Qt::CaseInsensitive) == 0 && isKnownReturnSource(sourceApplication);
}

void ReturnUrlRouter::alipayOrderResult(const QUrl &url)
{
    AlipayService::shared().processOrderWithPaymentResult(url, [](const QVariantMap &) {});
}

void ReturnUrlRouter::alipayAuthResult(const QUrl &url)
{
    AlipayService::shared().processAuthResult(url, [](const QVariantMap &) {});
}

void ReturnUrlRouter::wechatResult(const QUrl &url)
{
    WeChatApi::shared().handleOpenUrl(url, this);
}

bool ReturnUrlRouter::openUrl(const QUrl &url, const QString &source)
{
    if (source == WeChatApi::kSourceApplication) {
        wechatResult(url);
        return true;
    }
    if (!isPaymentReturn(url, source))
        return true;
    const QString host = url.host();
    if (host == QLatin1String("safepay"))
        alipayOrderResult(url);
    else if (host == QLatin1String("platformapi"))
        alipayAuthResult(url);
    else if (host == QLatin1String("uppayresult"))
        UPPayUtil::handleURL(url);
    return true;
}

bool ReturnUrlRouter::openUrlFromSource(const QUrl &url, const QString &sourceApplication)
{
    const QString host = url.host();
    const bool payment = isPaymentReturn(url, sourceApplication);
    if (payment && host == QLatin1String("safepay"))
        alipayOrderResult(url);
    else if (payment && host == QLatin1String("platformapi"))
        alipayAuthResult(url);
    else if (sourceApplication == WeChatApi::kSourceApplication)
        wechatResult(url);
    else if (payment && host == QLatin1String("uppayresult"))
        UPPayUtil::handleURL(url);
    return true;
}

void ReturnUrlRouter::onResp(const WeChatResponse &response)
{
    if (response.kind != WeChatResponse::Kind::Pay)
        return;
    // The answer is the news of the payment it settles: of its own user, never of another signed
    // in since, and of its own page, never of the one that paid last.
    const std::optional<QString> paid = ChannelPayment::returned(response.prepayId);
    if (!paid)
        return;
    if (response.errCode == WeChatApi::Success) {
        NotificationCenter::defaultCenter().postNotification(AppKeys::kPaySuccessNotification, *paid);
        Hud::showText(QStringLiteral("支付成功"));
    } else {
        Hud::showText(QStringLiteral("支付失败"));
    }
}

void ReturnUrlRouter::onReq(const QUrl &) {}

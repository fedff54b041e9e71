/*
 * Assembles WeChat Pay requests. params lays out the six signed fields. payRequest copies them
 * into a WeChatPayRequest and adds an MD5 sign made with the merchant key. The one-argument
 * payRequest fills in the identifiers and key from AppSettings, a fresh nonce and the current
 * time.
 */
#include "orders/WeChatPayParams.h"

#include "core/StringUtil.h"
#include "platform/AppSettings.h"

#include <QDateTime>

QMap<QString, QString> WeChatPayParams::params(const QString &appId, const QString &partnerId, const QString &prepayId,
                                               const QString &nonceStr, qint64 unixSeconds)
{
    // QMap keeps its keys sorted, so the fields come out in the order appid, noncestr, package,
    // partnerid, prepayid, timestamp.
    return {{QStringLiteral("appid"), appId},
            {QStringLiteral("noncestr"), nonceStr},
            {QStringLiteral("package"), QStringLiteral("Sign=WXPay")},
            {QStringLiteral("partnerid"), partnerId},
            {QStringLiteral("prepayid"), prepayId},
            // Written as a 32-bit "%d", as WeChat reads it.
            {QStringLiteral("timestamp"), QString::number(qint32(unixSeconds))}};
}

std::optional<WeChatPayRequest> WeChatPayParams::payRequest(const QString &appId, const QString &partnerId,
                                                            const QString &merchantKey, const QString &prepayId,
                                                            const QString &nonceStr, qint64 unixSeconds)
{
    // A key of the wrong length ends here, before anything is built or signed.
    if (merchantKey.size() != kMerchantKeyLength)
        return std::nullopt;
    const QMap<QString, QString> signedParams = params(appId, partnerId, prepayId, nonceStr, unixSeconds);
    WeChatPayRequest request;
    request.appId = appId;
    request.partnerId = partnerId;
    request.prepayId = prepayId;
    request.nonceStr = nonceStr;
    request.timeStamp = quint32(unixSeconds);
    // Read back from the signed map, so the request's package and the signed one always match.
    request.package = signedParams.value(QStringLiteral("package"));
    request.sign = StringUtil::createMd5Sign(signedParams, merchantKey);
    return request;
}

std::optional<WeChatPayRequest> WeChatPayParams::payRequest(const QString &prepayId)
{
    const AppSettings &settings = AppSettings::shared();
    // The two ids are trimmed but the key is not. A 32-character key with a trailing space is 33
    // long and yields nothing.
    return payRequest(settings.value(AppSettings::kWeChatAppId).trimmed(), settings.value(AppSettings::kWeChatMchId).trimmed(),
                      settings.value(AppSettings::kWeChatApiKey), prepayId, StringUtil::ret32bitString(),
                      QDateTime::currentSecsSinceEpoch());
}

bool WeChatPayParams::hasMerchantKey()
{
    // The same untrimmed length test that payRequest applies.
    return AppSettings::shared().value(AppSettings::kWeChatApiKey).size() == kMerchantKeyLength;
}

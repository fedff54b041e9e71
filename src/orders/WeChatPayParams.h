#pragma once

#include "platform/WeChatApi.h"

#include <QMap>
#include <QString>

#include <optional>

// The WeChat Pay request built and signed on the device for each payment: the six signed
// parameters (application id, a fresh nonce, package "Sign=WXPay", merchant id, the prepare
// answer's prepay id, the Unix time in whole seconds) and the pay request handed to WeChat.
// The identifiers and the 32-character merchant API key are settings; the key never leaves
// the signature.
class WeChatPayParams
{
public:
    // The length WeChat Pay gives every merchant API key.
    static constexpr int kMerchantKeyLength = 32;

    // The six signed parameters for `prepayId` with the given nonce and time.
    [[nodiscard]] static QMap<QString, QString> params(const QString &appId, const QString &partnerId, const QString &prepayId,
                                                       const QString &nonceStr, qint64 unixSeconds);
    // The signed pay request for `prepayId` at `unixSeconds` with the identifiers and key given;
    // nothing when the key is not 32 characters long.
    [[nodiscard]] static std::optional<WeChatPayRequest> payRequest(const QString &appId, const QString &partnerId,
                                                                    const QString &merchantKey, const QString &prepayId,
                                                                    const QString &nonceStr, qint64 unixSeconds);
    // The signed pay request for `prepayId` now, with a fresh nonce and the identifiers and key of
    // the settings; nothing when the settings hold no usable key.
    [[nodiscard]] static std::optional<WeChatPayRequest> payRequest(const QString &prepayId);
    // Whether the settings hold a merchant key WeChat Pay can sign with.
    [[nodiscard]] static bool hasMerchantKey();

    WeChatPayParams() = delete;
};

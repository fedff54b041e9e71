/*
 * Checks how WeChat Pay parameters are built and signed. params() returns the six parameters in
 * key order. payRequest() adds a sign made with a merchant key and returns nothing unless the key
 * is 32 characters long. The one-argument payRequest() takes the app id, merchant id and key from
 * AppSettings and fills in the current time and a fresh nonce.
 */
#include "orders/WeChatPayParams.h"

#include "platform/AppSettings.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Made up for the tests; never a real merchant's key.
const QString kKey = QStringLiteral("test0merchant0key000000000000032");

TEST(WeChatPayParamsTest, SignsTheSixParametersWithTheMerchantKey)
{
    // A fixed time and nonce make the output repeatable.
    const QMap<QString, QString> params = WeChatPayParams::params(
        QStringLiteral("wx0000000000sample"), QStringLiteral("1900000001"), QStringLiteral("wx201609011200001234"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF"), 1472702400);
    // QMap keeps its keys sorted, which is also the order the signed string lists them in.
    EXPECT_EQ(params.keys(), QStringList({QStringLiteral("appid"), QStringLiteral("noncestr"), QStringLiteral("package"),
                                          QStringLiteral("partnerid"), QStringLiteral("prepayid"), QStringLiteral("timestamp")}));
    EXPECT_EQ(params.value(QStringLiteral("package")), QStringLiteral("Sign=WXPay"));
    EXPECT_EQ(params.value(QStringLiteral("timestamp")), QStringLiteral("1472702400"));

    const std::optional<WeChatPayRequest> request =
        WeChatPayParams::payRequest(QStringLiteral("wx0000000000sample"), QStringLiteral("1900000001"), kKey,
                                    QStringLiteral("wx201609011200001234"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF"), 1472702400);
    ASSERT_TRUE(request);
    // Computed outside the code: printf '%s' 'appid=wx0000000000sample&noncestr=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF&package=Sign=WXPay&partnerid=1900000001&prepayid=wx201609011200001234&timestamp=1472702400&key=test0merchant0key000000000000032' | md5sum
    EXPECT_EQ(request->sign, QStringLiteral("9ea9f533e310b2754c136ce4ff9d1207"));
    EXPECT_EQ(request->timeStamp, 1472702400u);
    EXPECT_EQ(request->nonceStr, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF"));
    EXPECT_EQ(request->partnerId, QStringLiteral("1900000001"));
    EXPECT_EQ(request->appId, QStringLiteral("wx0000000000sample"));
    EXPECT_EQ(request->package, QStringLiteral("Sign=WXPay"));
}

TEST(WeChatPayParamsTest, WithoutAThirtyTwoCharacterKeyNothingIsSigned)
{
    // An empty key, a short one and one of 33 characters are all refused.
    for (const QString &key : {QString(), QStringLiteral("short"), kKey + QStringLiteral("0")})
        EXPECT_FALSE(WeChatPayParams::payRequest(QStringLiteral("wx"), QStringLiteral("19"), key, QStringLiteral("p"),
                                                 QStringLiteral("N"), 1));
}

TEST(WeChatPayParamsTest, TwoPaymentsInOneSecondShareTheTimeNotTheNonce)
{
    // These settings give the one-argument call its ids and key; reload() at the end rereads the
    // settings after the test changed them.
    AppSettings::shared().setValue(AppSettings::kWeChatAppId, QStringLiteral("wx0000000000sample"));
    AppSettings::shared().setValue(AppSettings::kWeChatMchId, QStringLiteral("1900000001"));
    AppSettings::shared().setValue(AppSettings::kWeChatApiKey, kKey);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const std::optional<WeChatPayRequest> first = WeChatPayParams::payRequest(QStringLiteral("wx1"));
        const std::optional<WeChatPayRequest> second = WeChatPayParams::payRequest(QStringLiteral("wx2"));
        if (QDateTime::currentSecsSinceEpoch() != before)
            continue; // a second boundary fell in between: try again
        ASSERT_TRUE(first && second);
        // Within one second both requests carry the same timestamp, yet each gets its own nonce,
        // and so a different sign.
        EXPECT_EQ(first->timeStamp, second->timeStamp);
        EXPECT_EQ(first->timeStamp, quint32(before));
        EXPECT_NE(first->nonceStr, second->nonceStr);
        EXPECT_NE(first->sign, second->sign);
        break;
    }
    AppSettings::shared().reload();
}

} // namespace

/*
 * Tests UnionPayService's scripted payments: each startPay with a queued result comes back as a
 * return URL through the shared ReturnUrlChannel, whose receiver, set in SetUp, passes it to
 * handlePaymentResult and records the result code and the transaction number it names. SetUp and
 * TearDown reset the shared service and channel, so payments and deliveries from one test do not
 * reach the next.
 */
#include "platform/ReturnUrlChannel.h"
#include "platform/UnionPayService.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class UnionPayServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UnionPayService::shared().reset();
        ReturnUrlChannel::shared().clearDeliveries();
        // The channel's second argument is not needed here and is ignored.
        ReturnUrlChannel::shared().setReceiver([this](const QUrl &url, const QString &) {
            UnionPayService::shared().handlePaymentResult(url, [this](const QString &code, const QVariantMap &data) {
                codes << code;
                named << UnionPayService::transactionNumberOf(data);
            });
        });
    }
    void TearDown() override
    {
        // The receiver captures this, so it is cleared before the fixture goes away.
        ReturnUrlChannel::shared().setReceiver(nullptr);
        UnionPayService::shared().reset();
    }
    QStringList codes;
    // The transaction number each result names.
    QStringList named;
};

} // namespace

TEST_F(UnionPayServiceTest, EachScriptedCodeComesBackThroughTheReturnUrl)
{
    QObject presenter;
    QStringList numbers;
    for (const QString &code : {QStringLiteral("success"), QStringLiteral("fail"), QStringLiteral("cancel")}) {
        // A result is queued before each payment, so the three payments come back as success, fail
        // and cancel in that order.
        UnionPayService::shared().setNextResult(code);
        // Each number gets a distinct last digit (0, 1, 2) from the count so far, so each result
        // can be matched to its payment.
        numbers << QStringLiteral("20151231123456789%1").arg(numbers.size());
        ASSERT_TRUE(UnionPayService::shared().startPay(numbers.last(), QStringLiteral("pppmmmqqq"), QStringLiteral("00"), &presenter));
    }
    // Results arrive later through the channel, so the test waits up to one second for all three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.size() == 3; }, 1000));
    EXPECT_EQ(codes, QStringList({QStringLiteral("success"), QStringLiteral("fail"), QStringLiteral("cancel")}));
    EXPECT_EQ(named, numbers) << "a result names its own payment, as the plugin's data does";
    // The return URL uses the scheme passed to startPay and the host uppayresult, the host
    // handlePaymentResult accepts.
    const QUrl url = ReturnUrlChannel::shared().deliveries().first().url;
    EXPECT_EQ(url.scheme(), QStringLiteral("pppmmmqqq"));
    EXPECT_EQ(url.host(), QStringLiteral("uppayresult"));
    EXPECT_EQ(UnionPayService::shared().payments().first().mode, QStringLiteral("00"));
}

TEST_F(UnionPayServiceTest, WithoutNumberOrScreenThePluginDoesNotStart)
{
    QObject presenter;
    EXPECT_FALSE(UnionPayService::shared().startPay(QString(), QStringLiteral("pppmmmqqq"), QStringLiteral("00"), &presenter));
    EXPECT_FALSE(UnionPayService::shared().startPay(QStringLiteral("1"), QStringLiteral("pppmmmqqq"), QStringLiteral("00"), nullptr));
    // A short wait gives any wrongly queued result time to arrive before checking that none did.
    QTest::qWait(5);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_TRUE(UnionPayService::shared().payments().isEmpty());
}

// The plugin's result data, "pay_result=...&tn=...&cert_id=...", names the payment; data that
// names none, or no data, is no payment's.
TEST_F(UnionPayServiceTest, TheResultDataNamesItsTransaction)
{
    // Wraps a raw data string in a map under the key "data", the shape handlePaymentResult passes
    // on.
    const auto numberOf = [](const QString &data) { return UnionPayService::transactionNumberOf({{QStringLiteral("data"), data}}); };
    EXPECT_EQ(numberOf(QStringLiteral("pay_result=success&tn=201512311234567890&cert_id=68759585097")), QStringLiteral("201512311234567890"));
    EXPECT_EQ(numberOf(QStringLiteral("pay_result=cancel")), QString());
    EXPECT_EQ(UnionPayService::transactionNumberOf({}), QString());
    QString fromUrl;
    // The data sits percent-encoded in the query (%3D is '=', %26 is '&'), so finding tn shows it
    // was decoded before being handed on.
    UnionPayService::shared().handlePaymentResult(
        QUrl(QStringLiteral("pppmmmqqq://uppayresult?code=success&data=pay_result%3Dsuccess%26tn%3D201609010001")),
        [&](const QString &, const QVariantMap &data) { fromUrl = UnionPayService::transactionNumberOf(data); });
    EXPECT_EQ(fromUrl, QStringLiteral("201609010001"));
}

TEST_F(UnionPayServiceTest, AUrlForAnotherHostGivesNoResult)
{
    // The host safepay is not uppayresult, so the callback is never called.
    UnionPayService::shared().handlePaymentResult(QUrl(QStringLiteral("pppmmmqqq://safepay/?code=success")),
                                                  [this](const QString &code, const QVariantMap &) { codes << code; });
    EXPECT_TRUE(codes.isEmpty());
}

#include "platform/AlipayService.h"
#include "platform/ReturnUrlChannel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class AlipayServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AlipayService::shared().reset();
        ReturnUrlChannel::shared().clearDeliveries();
        ReturnUrlChannel::shared().setReceiver([this](const QUrl &url, const QString &) {
            AlipayService::shared().processOrderWithPaymentResult(url, [this](const QVariantMap &r) { standby.append(r); });
        });
    }
    void TearDown() override
    {
        ReturnUrlChannel::shared().setReceiver(nullptr);
        AlipayService::shared().reset();
    }
    QList<QVariantMap> standby;
};

} // namespace

TEST_F(AlipayServiceTest, TheResultComesBackThroughTheReturnUrlToThePaymentsCallback)
{
    QList<QVariantMap> results;
    AlipayService::shared().setNextResult(QStringLiteral("6001"), QStringLiteral("用户中途取消"));
    AlipayService::shared().payOrder(QStringLiteral("partner=\"2088\"&sign=\"x\""), QStringLiteral("pppmmmqqq"),
                                     [&](const QVariantMap &r) { results.append(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 1000));
    const QUrl url = ReturnUrlChannel::shared().deliveries().first().url;
    EXPECT_EQ(url.scheme(), QStringLiteral("pppmmmqqq"));
    EXPECT_EQ(url.host(), QStringLiteral("safepay"));
    EXPECT_EQ(results.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("6001"));
    EXPECT_EQ(results.first().value(QStringLiteral("memo")).toString(), QStringLiteral("用户中途取消"));
    EXPECT_TRUE(standby.isEmpty());
}

TEST_F(AlipayServiceTest, ALateResultWithNoPendingPaymentGoesToTheStandbyCallback)
{
    AlipayService::shared().processOrderWithPaymentResult(QUrl(QStringLiteral("pppmmmqqq://safepay/?resultStatus=9000")),
                                                          [this](const QVariantMap &r) { standby.append(r); });
    ASSERT_EQ(standby.size(), 1);
    EXPECT_EQ(standby.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("9000"));

    QList<QVariantMap> auth;
    AlipayService::shared().processAuthResult(QUrl(QStringLiteral("pppmmmqqq://platformapi/startapp?resultStatus=9000")),
                                              [&](const QVariantMap &r) { auth.append(r); });
    EXPECT_EQ(auth.size(), 1);
}

TEST_F(AlipayServiceTest, AnEmptyOrderIsRefusedByAlipay)
{
    QList<QVariantMap> results;
    AlipayService::shared().payOrder(QString(), QStringLiteral("pppmmmqqq"), [&](const QVariantMap &r) { results.append(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 1000));
    EXPECT_NE(results.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("9000"));
}

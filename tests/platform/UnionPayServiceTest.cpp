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
        ReturnUrlChannel::shared().setReceiver([this](const QUrl &url, const QString &) {
            UnionPayService::shared().handlePaymentResult(url, [this](const QString &code, const QVariantMap &) { codes << code; });
        });
    }
    void TearDown() override
    {
        ReturnUrlChannel::shared().setReceiver(nullptr);
        UnionPayService::shared().reset();
    }
    QStringList codes;
};

} // namespace

TEST_F(UnionPayServiceTest, EachScriptedCodeComesBackThroughTheReturnUrl)
{
    QObject presenter;
    for (const QString &code : {QStringLiteral("success"), QStringLiteral("fail"), QStringLiteral("cancel")}) {
        UnionPayService::shared().setNextResult(code);
        ASSERT_TRUE(UnionPayService::shared().startPay(QStringLiteral("201512311234567890"), QStringLiteral("pppmmmqqq"),
                                                       QStringLiteral("00"), &presenter));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.size() == 3; }, 1000));
    EXPECT_EQ(codes, QStringList({QStringLiteral("success"), QStringLiteral("fail"), QStringLiteral("cancel")}));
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
    QTest::qWait(5);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_TRUE(UnionPayService::shared().payments().isEmpty());
}

TEST_F(UnionPayServiceTest, AUrlForAnotherHostGivesNoResult)
{
    UnionPayService::shared().handlePaymentResult(QUrl(QStringLiteral("pppmmmqqq://safepay/?code=success")),
                                                  [this](const QString &code, const QVariantMap &) { codes << code; });
    EXPECT_TRUE(codes.isEmpty());
}

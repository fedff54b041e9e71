/*
 * Checks the payment round trip of WeChatApi through ReturnUrlChannel. The fixture resets both
 * singletons and routes every URL delivered with WeChatApi::kSourceApplication as its source into
 * handleOpenUrl, so answers reach a RecordingDelegate the way a reopened app would receive them. A
 * test registers an app id, sends a WeChatPayRequest and then waits on the event loop, because the
 * answer comes back through the channel rather than inside sendPayRequest.
 */
#include "platform/ReturnUrlChannel.h"
#include "platform/WeChatApi.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct RecordingDelegate : WeChatApiDelegate
{
    void onReq(const QUrl &) override {}
    // Keeps each answer in arrival order, so tests can read first() and last().
    void onResp(const WeChatResponse &response) override { responses.append(response); }
    QList<WeChatResponse> responses;
};

class WeChatApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both singletons keep state across tests, so without these resets a registration or
        // delivery from an earlier test would leak into this one.
        WeChatApi::shared().reset();
        ReturnUrlChannel::shared().clearDeliveries();
        // The receiver hands URLs from the WeChat source to this fixture's delegate and ignores
        // URLs from any other source.
        ReturnUrlChannel::shared().setReceiver([this](const QUrl &url, const QString &source) {
            if (source == WeChatApi::kSourceApplication)
                WeChatApi::shared().handleOpenUrl(url, &delegate);
        });
    }
    void TearDown() override
    {
        // The receiver lambda captures this, so it is removed before the fixture is destroyed.
        ReturnUrlChannel::shared().setReceiver(nullptr);
        WeChatApi::shared().reset();
    }

    // The app id matches the one the tests register, and the prepayId is what answers and recorded
    // requests are compared against.
    static WeChatPayRequest request()
    {
        WeChatPayRequest r;
        r.appId = QStringLiteral("wxtestapp");
        r.partnerId = QStringLiteral("1230000109");
        r.prepayId = QStringLiteral("wx201410272009395522657a690389285100");
        r.nonceStr = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF");
        r.timeStamp = 1412000000;
        r.package = QStringLiteral("Sign=WXPay");
        r.sign = QStringLiteral("c380bec2bfd727a4b6845133519f3ad6");
        return r;
    }

    RecordingDelegate delegate;
};

} // namespace

TEST_F(WeChatApiTest, WithoutAnIdentifierWeChatStaysOffAndTakesNoPayment)
{
    EXPECT_FALSE(WeChatApi::shared().registerApp(QString(), QStringLiteral("pmq")));
    EXPECT_FALSE(WeChatApi::shared().isRegistered());
    EXPECT_FALSE(WeChatApi::shared().sendPayRequest(request()));
    // A short wait lets any queued delivery run, so the empty checks below would catch a late
    // answer.
    QTest::qWait(5);
    EXPECT_TRUE(ReturnUrlChannel::shared().deliveries().isEmpty());
    EXPECT_TRUE(delegate.responses.isEmpty());
}

TEST_F(WeChatApiTest, APaymentIsAnsweredThroughTheReturnUrl)
{
    ASSERT_TRUE(WeChatApi::shared().registerApp(QStringLiteral("wxtestapp"), QStringLiteral("pmq")));
    // Chooses the code the next pay answer carries, so errCode can be checked against UserCancel.
    WeChatApi::shared().setNextPayResult(WeChatApi::UserCancel);
    ASSERT_TRUE(WeChatApi::shared().sendPayRequest(request()));
    EXPECT_TRUE(delegate.responses.isEmpty()) << "WeChat answers after the app is reopened, not inside the call";
    // Spins the event loop for up to one second until the delivery reaches the delegate through
    // the receiver installed in SetUp.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.responses.isEmpty(); }, 1000));

    const ReturnUrlChannel::Delivery delivery = ReturnUrlChannel::shared().deliveries().first();
    EXPECT_EQ(delivery.sourceApplication, QStringLiteral("com.tencent.xin"));
    // The return URL uses the registered app id as its scheme and pay as its host.
    EXPECT_EQ(delivery.url.scheme(), QStringLiteral("wxtestapp"));
    EXPECT_EQ(delivery.url.host(), QStringLiteral("pay"));
    EXPECT_EQ(delegate.responses.first().kind, WeChatResponse::Kind::Pay);
    EXPECT_EQ(delegate.responses.first().errCode, WeChatApi::UserCancel);
    EXPECT_EQ(delegate.responses.first().prepayId, request().prepayId) << "the stand-in's answer names the payment it settles";
    // payRequests keeps each request that was sent, and only one was sent here.
    ASSERT_EQ(WeChatApi::shared().payRequests().size(), 1);
    EXPECT_EQ(WeChatApi::shared().payRequests().first().prepayId, request().prepayId);
}

TEST_F(WeChatApiTest, OnlyThisAppsWeChatUrlsAreRead)
{
    ASSERT_TRUE(WeChatApi::shared().registerApp(QStringLiteral("wxtestapp"), QStringLiteral("pmq")));
    // A URL whose scheme is not the registered app id is refused and reports nothing to the
    // delegate.
    EXPECT_FALSE(WeChatApi::shared().handleOpenUrl(QUrl(QStringLiteral("pppmmmqqq://pay/?ret=0")), &delegate));
    EXPECT_FALSE(WeChatApi::shared().handleOpenUrl(QUrl(QStringLiteral("wxotherapp://pay/?ret=0")), &delegate));
    EXPECT_TRUE(delegate.responses.isEmpty());

    // A URL of this app whose host is not pay is still handled, but it is reported as Kind::Other.
    EXPECT_TRUE(WeChatApi::shared().handleOpenUrl(QUrl(QStringLiteral("wxtestapp://oauth?code=1&ret=0")), &delegate));
    ASSERT_EQ(delegate.responses.size(), 1);
    EXPECT_EQ(delegate.responses.first().kind, WeChatResponse::Kind::Other);

    // A ret value that does not parse as a number comes back as Common.
    EXPECT_TRUE(WeChatApi::shared().handleOpenUrl(QUrl(QStringLiteral("wxtestapp://pay/?ret=garbage")), &delegate));
    EXPECT_EQ(delegate.responses.last().errCode, WeChatApi::Common) << "an unreadable code is a failure, never a success";
    // WeChat's own answers name no payment.
    EXPECT_TRUE(delegate.responses.last().prepayId.isEmpty());
}

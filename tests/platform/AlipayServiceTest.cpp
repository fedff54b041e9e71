/*
 * Checks that an Alipay payment's result returns through ReturnUrlChannel and reaches the callback
 * of the payment it names. payOrder hands a result URL to the channel; the fixture's receiver
 * passes that URL back into processOrderWithPaymentResult, which routes it to the waiting
 * payment's callback. A result that no waiting payment claims goes to the standby callback given
 * with it, collected in standby. SetUp resets the service and clears the channel's deliveries
 * before each test, and TearDown removes the receiver before resetting, so no waiting payment or
 * receiver carries into the next test.
 */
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
        // The channel's second argument is ignored; only the URL is fed back to the service.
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
    // The next payment answers with status 6001 and this memo, which the checks below expect to
    // find in its result.
    AlipayService::shared().setNextResult(QStringLiteral("6001"), QStringLiteral("用户中途取消"));
    const QString order = QStringLiteral("partner=\"2088\"&out_trade_no=\"20161216000041\"&subject=\"老沂蒙火锅\"&sign=\"x\"");
    AlipayService::shared().payOrder(order, QStringLiteral("pppmmmqqq"), [&](const QVariantMap &r) { results.append(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 1000));
    // The channel records each delivery: the scheme is the one passed to payOrder, and the host is
    // safepay.
    const QUrl url = ReturnUrlChannel::shared().deliveries().first().url;
    EXPECT_EQ(url.scheme(), QStringLiteral("pppmmmqqq"));
    EXPECT_EQ(url.host(), QStringLiteral("safepay"));
    EXPECT_EQ(results.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("6001"));
    EXPECT_EQ(results.first().value(QStringLiteral("memo")).toString(), QStringLiteral("用户中途取消"));
    // As Alipay's result string: the order's fields echoed, then whether it was paid.
    EXPECT_EQ(results.first().value(QStringLiteral("result")).toString(), order + QStringLiteral("&success=\"false\""));
    // The waiting payment's callback took the result, so standby got nothing.
    EXPECT_TRUE(standby.isEmpty());
}

// Two payments waiting at once: each result names its order and reaches that payment's callback,
// whatever was paid since.
struct PendingCase
{
    const char *name;
    const char *first;
    const char *second;
};

// Lets gtest print a row by its name rather than by its raw fields.
void PrintTo(const PendingCase &row, std::ostream *os)
{
    *os << row.name;
}

class AlipayPendingTest : public AlipayServiceTest, public ::testing::WithParamInterface<PendingCase>
{
};

TEST_P(AlipayPendingTest, EachResultReachesThePaymentItNames)
{
    const PendingCase &row = GetParam();
    // Alipay comes back only once the test hands its URLs over.
    QList<QUrl> held;
    // Replaces the fixture's receiver so that URLs are held instead of processed, keeping both
    // payments waiting at once.
    ReturnUrlChannel::shared().setReceiver([&](const QUrl &url, const QString &) { held << url; });
    QStringList reached;
    const QString first = QString::fromUtf8(row.first);
    const QString second = QString::fromUtf8(row.second);
    AlipayService::shared().payOrder(first, QStringLiteral("pppmmmqqq"), [&](const QVariantMap &) { reached << first; });
    // Set between the two calls, so it applies to the second payment.
    AlipayService::shared().setNextResult(QStringLiteral("6001"));
    AlipayService::shared().payOrder(second, QStringLiteral("pppmmmqqq"), [&](const QVariantMap &) { reached << second; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 2; }, 1000));

    // The first URL goes back after the second payment has started, yet it must still reach the
    // first payment's callback.
    AlipayService::shared().processOrderWithPaymentResult(held.at(0), [this](const QVariantMap &r) { standby.append(r); });
    EXPECT_EQ(reached, QStringList{first}) << "the first payment's result reached another callback";
    AlipayService::shared().processOrderWithPaymentResult(held.at(1), [this](const QVariantMap &r) { standby.append(r); });
    EXPECT_EQ(reached, QStringList({first, second}));
    EXPECT_TRUE(standby.isEmpty());

    // A result that came back once finds no callback again.
    AlipayService::shared().processOrderWithPaymentResult(held.at(0), [this](const QVariantMap &r) { standby.append(r); });
    // Replaying the first URL leaves reached at two and adds one result to standby, since its
    // payment was already answered.
    EXPECT_EQ(reached.size(), 2);
    EXPECT_EQ(standby.size(), 1);
}

// Three rows: two distinct trade numbers, two orders with no trade number, and one of each.
INSTANTIATE_TEST_SUITE_P(
    Table, AlipayPendingTest,
    ::testing::Values(PendingCase{"byTradeNumber", "partner=\"2088\"&out_trade_no=\"T1\"&sign=\"a\"",
                                  "partner=\"2088\"&out_trade_no=\"T2\"&sign=\"b\""},
                      // Orders that name no trade number are known by their whole text.
                      PendingCase{"byWholeOrder", "signed-order-1", "signed-order-2"},
                      PendingCase{"oneWithATradeNumberOneWithout", "signed-order-1", "out_trade_no=\"T2\""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AlipayServiceTest, ALateResultWithNoPendingPaymentGoesToTheStandbyCallback)
{
    // No payment is waiting, so the result, with the status 9000 read from the URL's query, goes
    // straight to standby.
    AlipayService::shared().processOrderWithPaymentResult(QUrl(QStringLiteral("pppmmmqqq://safepay/?resultStatus=9000")),
                                                          [this](const QVariantMap &r) { standby.append(r); });
    ASSERT_EQ(standby.size(), 1);
    EXPECT_EQ(standby.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("9000"));

    QList<QVariantMap> auth;
    // Auth results take a path of their own and reach their callback once.
    AlipayService::shared().processAuthResult(QUrl(QStringLiteral("pppmmmqqq://platformapi/startapp?resultStatus=9000")),
                                              [&](const QVariantMap &r) { auth.append(r); });
    EXPECT_EQ(auth.size(), 1);
}

TEST_F(AlipayServiceTest, AnEmptyOrderIsRefusedByAlipay)
{
    QList<QVariantMap> results;
    AlipayService::shared().payOrder(QString(), QStringLiteral("pppmmmqqq"), [&](const QVariantMap &r) { results.append(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 1000));
    // The test asks only that the status is not 9000; which status is given is left open.
    EXPECT_NE(results.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("9000"));
}

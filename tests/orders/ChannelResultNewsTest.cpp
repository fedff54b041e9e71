// What a payment channel comes back with is the news of the payment it settles, never of the one
// started last. A's sheet notice is held by the server; A leaves, signs out, and B signs in and
// starts a channel payment of their own, whose sheet shows. Then A's notice is answered "paid":
// A's channel returns with A's result. B is shown none of it and B's page and sheet stay; with
// nobody signed in it is shown, and still closes no page but its own; A, back, is told of the
// move by the money check.
#include "LostMoneyAnswerFixture.h"

#include "core/BaseViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/PaymentSandbox.h"
#include "platform/Timer.h"

#include <memory>
#include <string>

namespace {

using namespace LostMoney;

const QString kPaid = QStringLiteral("支付成功");

enum class Channel { Alipay, WeChat, UnionPay };
// Who is signed in when A's result comes.
enum class Then { B, Nobody };

struct NewsCase
{
    const char *name;
    Channel a;
    Channel b;
    Then then;
};

void PrintTo(const NewsCase &row, std::ostream *os)
{
    *os << row.name;
}

// The server: no balance (a channel pays it all), the orders, a payment prepared afresh each time
// (its own reference, as the server's channels give), and the first sheet's notice held.
struct Payments
{
    std::mutex mutex;
    QJsonArray orders;
    int prepared = 0;
    int notices = 0;

    int noticesSeen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notices;
    }
};

class ChannelResultNewsTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<NewsCase>
{
protected:
    void SetUp() override
    {
        LostMoneyAnswerFixture::SetUp();
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        const std::shared_ptr<Payments> state = payments;
        const QJsonObject card = cardData();
        server.setHandler([state, card](const RecordedRequest &request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (std::optional<Reply> read = readAnswer(request, card, QStringLiteral("0"), state->orders))
                return *read;
            if (request.endpoint == QLatin1String("postPayForStore"))
                return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), referenceFor(request, ++state->prepared)}});
            if (request.path != PaymentSandbox::kNotifyPath)
                return Reply::ok();
            // The sandbox settles it at once; its answer waits for the test.
            ++state->notices;
            state->orders.prepend(storeOrder(QStringLiteral("2026121719%1").arg(state->notices, 6, 10, QLatin1Char('0')),
                                             minuteText(QDateTime::currentDateTime())));
            return Reply::ok(QJsonObject{{QStringLiteral("state"), QStringLiteral("paid")}}).heldUntilReleased();
        });
    }
    // What the server prepares the payment with: Alipay's signed order string, WeChat Pay's prepay
    // id, UnionPay's transaction number; the `n`th of the test.
    static QString referenceFor(const RecordedRequest &request, int n)
    {
        const QString account = request.form.value(QStringLiteral("accountType"));
        if (account == QLatin1String("0"))
            return QStringLiteral("partner=\"2088101568358171\"&seller_id=\"pmq@example.com\"&out_trade_no=\"20261217190%1\"&subject=\"老沂蒙火锅\""
                                  "&total_fee=\"29.70\"&notify_url=\"https://example.com/alipay\"&sign=\"c2lnbmVk\"&sign_type=\"RSA\"")
                .arg(n);
        if (account == QLatin1String("1"))
            return QStringLiteral("wx2026121719000%1").arg(n);
        return QStringLiteral("2026121719000000%1").arg(n);
    }
    // Neither holds a balance: a channel pays it all.
    static void signInA(const QString &session) { LostMoneyAnswerFixture::signInA(session, QStringLiteral("0")); }
    static void signInB() { LostMoneyAnswerFixture::signInB(QStringLiteral("0")); }
    static QPushButton *buttonOf(QVPayNowViewController *page, Channel channel)
    {
        switch (channel) {
        case Channel::Alipay:
            return page->zhifubaoSelectBtn();
        case Channel::WeChat:
            return page->weixinSelectBtn();
        case Channel::UnionPay:
            return page->yinlianSelectBtn();
        }
        return nullptr;
    }
    // Picks `channel` on `page`, confirms and waits for the sheet; the sheet shown.
    QPointer<ActionSheet> confirmOnTheSheet(QVPayNowViewController *page, Channel channel)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->confirmPayBtn()->isEnabled(); }, 3000)) << "the page pays nothing";
        tap(buttonOf(page, channel));
        tap(page->confirmPayBtn());
        EXPECT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
        return ActionSheet::topSheet();
    }

    std::shared_ptr<Payments> payments = std::make_shared<Payments>();
};

TEST_P(ChannelResultNewsTest, IsToldOfItsOwnPaymentAndClosesNoOtherPage)
{
    const NewsCase &row = GetParam();
    // The held notice must not meet its deadline, which the fast test time would shorten.
    Timer::setTimeScale(1.0);
    signInA(kSessionA);
    QPointer<QVPayNowViewController> pageA = openStorePayment();
    QPointer<ActionSheet> sheetA = confirmOnTheSheet(pageA, row.a);
    ASSERT_NE(sheetA, nullptr);
    tap(sheetA->button(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return payments->noticesSeen() == 1 && server.heldCount() == 1; }, 3000));

    // A's notice is slow. A goes back (the wait lets touches through) and signs out; B signs in
    // and starts a payment of their own, whose sheet shows and on which B chooses nothing.
    goBack();
    BaseViewController::resetSignedInState();
    signInB();
    QPointer<QVPayNowViewController> pageB = static_cast<QVPayNowViewController *>(openPage(MoneyPage::Pay));
    QPointer<ActionSheet> sheetB = confirmOnTheSheet(pageB, row.b);
    ASSERT_NE(sheetB, nullptr);
    ASSERT_EQ(prepareRequests().size(), 2);
    if (row.then == Then::Nobody) {
        // B leaves too; B's sheet goes with them, as no one chose on it.
        BaseViewController::resetSignedInState();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetB || !sheetB->isOnScreen(); }, 3000));
    }

    // A's notice is answered: A's channel returns with A's payment paid.
    const QStringList before = Hud::shownTexts();
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0; }, 3000));
    const auto shownSince = [&] { return Hud::shownTexts().mid(before.size()); };
    // UnionPay posts its success 0.3 s after its own text.
    if (row.then == Then::Nobody) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownSince().contains(kPaid); }, 3000))
            << "with nobody signed in A's result was not shown: " << shownSince().join(QLatin1Char('|')).toStdString();
    }
    QTest::qWait(500);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("channel-result-news-%1").arg(QLatin1String(row.name))).isEmpty());

    ASSERT_FALSE(pageB.isNull()) << "B's page closed as paid by A's payment";
    EXPECT_EQ(nav->topViewController(), pageB.data()) << "B's page closed as paid by A's payment";
    EXPECT_EQ(prepareRequests().size(), 2);
    if (row.then == Then::Nobody)
        return;
    EXPECT_FALSE(shownSince().contains(kPaid)) << "B was shown " << shownSince().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty()) << "B was told " << Alert::topAlert()->title().toStdString();
    EXPECT_TRUE(sheetB && sheetB->isOnScreen()) << "B's sheet went, though B chose nothing";

    // B leaves and A signs in again: A is told that A's payment went through.
    BaseViewController::resetSignedInState();
    signInA(kSessionA2);
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功"))) << "A was never told";
    EXPECT_EQ(payments->noticesSeen(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelResultNewsTest,
    ::testing::Values(NewsCase{"weChatThenWeChat", Channel::WeChat, Channel::WeChat, Then::B},
                      NewsCase{"weChatThenUnionPay", Channel::WeChat, Channel::UnionPay, Then::B},
                      NewsCase{"unionPayThenWeChat", Channel::UnionPay, Channel::WeChat, Then::B},
                      NewsCase{"unionPayThenUnionPay", Channel::UnionPay, Channel::UnionPay, Then::B},
                      NewsCase{"weChatThenAlipay", Channel::WeChat, Channel::Alipay, Then::B},
                      NewsCase{"unionPayThenAlipay", Channel::UnionPay, Channel::Alipay, Then::B},
                      // Alipay's callback was the latest payment's, whichever payment came back.
                      NewsCase{"alipayThenAlipay", Channel::Alipay, Channel::Alipay, Then::B},
                      NewsCase{"weChatThenWeChatNobodyAtTheResult", Channel::WeChat, Channel::WeChat, Then::Nobody},
                      NewsCase{"weChatThenUnionPayNobodyAtTheResult", Channel::WeChat, Channel::UnionPay, Then::Nobody},
                      NewsCase{"unionPayThenWeChatNobodyAtTheResult", Channel::UnionPay, Channel::WeChat, Then::Nobody},
                      NewsCase{"unionPayThenUnionPayNobodyAtTheResult", Channel::UnionPay, Channel::UnionPay, Then::Nobody}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

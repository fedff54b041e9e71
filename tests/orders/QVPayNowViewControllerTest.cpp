/*
 * Tests the payment page QVPayNowViewController against the fixture's server and the platform
 * payment services. Helpers open a store payment and wait for the user refresh each appearance
 * makes. They also confirm and capture the one prepare request sent, and wait for a paid page to
 * leave the stack. Table-driven cases map balance and total to the rows shown, the channel ticked,
 * the confirm title, two layout constants and the prepare form. Other tests cover the refresh
 * replacing the held balance, each target's arguments, results arriving as return URLs through
 * Application::openUrl, which page a result may close, and the MoneyGate requirement.
 */
#include "OrderScreenFixture.h"

#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/PreparePayNetApi.h"
#include "orders/MoneyGate.h"
#include "orders/QVPayNowViewController.h"
#include "platform/AlipayService.h"
#include "platform/Application.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/ReturnUrlChannel.h"
#include "platform/Timer.h"
#include "platform/UnionPayService.h"
#include "platform/WeChatApi.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class PayPageTest : public OrderScreenFixture
{
protected:
    // A store payment of `total` whose payments pass `gate`, pushed onto the stack and shown.
    QVPayNowViewController *openStorePayment(const QString &total, MoneyGate *gate = MoneyGate::running())
    {
        // payType 0 with a store id is the store target, whose prepare goes to postPayForStore;
        // EXPECT rather than ASSERT because the helper returns a value.
        auto *page = new QVPayNowViewController(gate);
        page->setPayType(0);
        page->setStoreId(QStringLiteral("1001"));
        page->setTotalFee(total);
        page->setName(QStringLiteral("老沂蒙火锅"));
        nav->pushViewController(page, false);
        EXPECT_TRUE(waitUntilTop(page));
        return page;
    }
    // Waits until the refresh of the page's appearance has come back and was taken in (the
    // answer's nick name, which the local sign-in lacks, has been merged into the user).
    bool waitForRefresh()
    {
        return QTest::qWaitFor([] {
            const std::optional<UserInfoModel> &user = GlobalData::sharedInstance()->selfInfo();
            return user && user->nickName() == QStringLiteral("拼友小王");
        });
    }
    // Confirms and waits for the one prepare request it sends.
    RecordedRequest confirm(QVPayNowViewController *page)
    {
        // The count is taken before the tap so a request from an earlier confirm is not returned;
        // on a 3 s timeout a default request comes back, whose empty endpoint callers test for.
        const qsizetype before = prepareRequests().size();
        tap(page->confirmPayBtn());
        if (!QTest::qWaitFor([&] { return prepareRequests().size() == before + 1; }, 3000))
            return RecordedRequest();
        return prepareRequests().last();
    }
    // Waits until the paid page has gone back and is gone: its success pops the stack to the
    // page below it, so a page pushed before that would be taken off with it.
    bool waitUntilPaidAndGone(QVPayNowViewController *page)
    {
        // A QPointer sees the page deleted; both conditions are needed, since the page must be
        // gone and the stack back at the root.
        QPointer<QVPayNowViewController> alive(page);
        return QTest::qWaitFor([&] { return alive.isNull() && nav->topViewController() == root.data(); }, 3000);
    }
    // Each tick button carries its image name as the dynamic property imageName, which the tests
    // compare with the ticked and unticked names.
    static QString imageOf(QPushButton *button) { return button->property("imageName").toString(); }
    // The channels come back only once the test reopens the app with what they returned (heldReturns).
    void holdChannelReturns()
    {
        // The receiver keeps each return instead of reopening the app, so a test decides when and
        // in which order results arrive.
        ReturnUrlChannel::shared().setReceiver([this](const QUrl &url, const QString &source) { heldReturns.append({url, source}); });
    }
    // Reopens the app with what a channel returned.
    static void reopenWith(const ReturnUrlChannel::Delivery &returned) { Application::shared().openUrl(returned.url, returned.sourceApplication); }
    // Confirms an Alipay payment of `page` whose signed order names the trade number `tradeNo`, and
    // waits for Alipay's return.
    bool payThroughAlipay(QVPayNowViewController *page, const QString &tradeNo)
    {
        const qsizetype returns = heldReturns.size();
        // The prepare answer's prepay_id is an order string whose out_trade_no is tradeNo, which
        // is what tells two Alipay payments apart in the tests below; false if no prepare request
        // or no return within 3 s.
        setPrepareReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("out_trade_no=\"%1\"&sign=\"s\"").arg(tradeNo)}}));
        return !confirm(page).endpoint.isEmpty() && QTest::qWaitFor([&] { return heldReturns.size() == returns + 1; }, 3000);
    }

    // Returns in the order they were sent; tests reopen with index 0 and 1 to choose which payment
    // comes back first.
    QList<ReturnUrlChannel::Delivery> heldReturns;
};

// ---- what the page shows for a balance and a total, and what confirming sends -----------------

struct PayRow
{
    const char *name;
    const char *balance; // nullptr: the user record has no balance
    const char *total;
    bool switchOff; // tap the balance switch once after the page appeared
    bool balanceRowShown;
    bool channelsShown;
    const char *channel; // "alipay" or "" (none chosen)
    const char *confirmTitle;
    // bottomTopCons is 94 with the balance row hidden and 151 with it shown; confirmBtnTopCons is
    // 180 or 227 over the channel rows and 30 when they are hidden.
    int bottomTop;
    int confirmTop;
    // accountType "0" is Alipay, "1" WeChat, "2" UnionPay and "3" the balance alone; nullptr means
    // the confirm button must be disabled and send nothing.
    const char *accountType;
    const char *useBalance;
    const char *totalFee;
};

// Makes gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const PayRow &row, std::ostream *os)
{
    *os << row.name;
}

class PayTableTest : public PayPageTest, public ::testing::WithParamInterface<PayRow>
{
};

TEST_P(PayTableTest, RowsChannelAndConfirm)
{
    const PayRow &row = GetParam();
    // A null balance signs in with a null string and answers the refresh with a null JSON value,
    // so neither the held user nor the server has a balance.
    signIn(row.balance ? QString::fromUtf8(row.balance) : QString());
    setServerBalance(row.balance ? QJsonValue(QString::fromUtf8(row.balance)) : QJsonValue());
    QVPayNowViewController *page = openStorePayment(QString::fromUtf8(row.total));
    ASSERT_TRUE(waitForRefresh());
    if (row.switchOff)
        tap(page->yueSelectBtn());

    EXPECT_EQ(page->yueBottonView()->isVisible(), row.balanceRowShown);
    EXPECT_EQ(page->bottomView()->isVisible(), row.channelsShown);
    // When the channel rows show, Alipay is ticked by default; WeChat and UnionPay are never
    // ticked without a tap.
    EXPECT_EQ(page->zhifubaoSelected(), QByteArray(row.channel) == "alipay");
    EXPECT_FALSE(page->weixinSelected());
    EXPECT_FALSE(page->yinlianSelected());
    EXPECT_EQ(imageOf(page->zhifubaoSelectBtn()), page->zhifubaoSelected() ? QStringLiteral("gouxuan") : QStringLiteral("gouxuan_g"));
    EXPECT_EQ(imageOf(page->yueSelectBtn()), page->yueSelected() ? QStringLiteral("yuegouxuan_h") : QStringLiteral("yuegouxuan_g"));
    EXPECT_EQ(page->confirmPayBtn()->text(), QString::fromUtf8(row.confirmTitle));
    EXPECT_EQ(page->bottomTopCons(), row.bottomTop);
    EXPECT_EQ(page->confirmBtnTopCons(), row.confirmTop);
    EXPECT_EQ(page->totalFeeLabel()->text(), QStringLiteral("¥") + QString::fromUtf8(row.total)) << "the total as set";
    if (row.balanceRowShown) {
        EXPECT_TRUE(page->myBalanceLabel()->text().startsWith(QStringLiteral("我的余额 ¥")));
    }

    // With no form expected, the button must be disabled, and even a direct mouse click must send
    // no prepare request within 50 ms.
    if (!row.accountType) {
        EXPECT_FALSE(page->confirmPayBtn()->isEnabled());
        QTest::mouseClick(page->confirmPayBtn(), Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_TRUE(prepareRequests().isEmpty());
        return;
    }
    const RecordedRequest sent = confirm(page);
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    EXPECT_EQ(sent.endpoint, QStringLiteral("postPayForStore"));
    EXPECT_EQ(sent.form.value(QStringLiteral("accountType")), QString::fromUtf8(row.accountType));
    EXPECT_EQ(sent.form.value(QStringLiteral("useBalance")), QString::fromUtf8(row.useBalance));
    EXPECT_EQ(sent.form.value(QStringLiteral("totalFee")), QString::fromUtf8(row.totalFee));
}

// Balances are in hundredths of the total's unit. A balance of 2969 against 29.70 leaves 1 to pay,
// titled ¥0.01, with useBalance true; 2970 covers it, hiding the channels and sending accountType
// 3. A negative balance or a missing field counts as none. Totals are read as typed: "12." sends
// 1200 and "007" sends 700, while three decimals, a negative total or text send nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PayTableTest,
    ::testing::Values(
        PayRow{"noBalance", "0", "29.70", false, false, true, "alipay", "确认支付¥29.70", 94, 180, "0", "false", "2970"},
        PayRow{"balanceEqualsTotal", "2970", "29.70", false, true, false, "", "确认支付", 151, 30, "3", "true", "2970"},
        PayRow{"oneFenShort", "2969", "29.70", false, true, true, "alipay", "确认支付¥0.01", 151, 227, "0", "true", "2970"},
        PayRow{"oneFenShortSwitchedOff", "2969", "29.70", true, true, true, "alipay", "确认支付¥29.70", 151, 227, "0", "false", "2970"},
        PayRow{"enoughSwitchedOff", "5000", "29.70", true, true, true, "alipay", "确认支付¥29.70", 151, 227, "0", "false", "2970"},
        PayRow{"negativeBalance", "-500", "29.70", false, false, true, "alipay", "确认支付¥29.70", 94, 180, "0", "false", "2970"},
        PayRow{"noBalanceField", nullptr, "29.70", false, false, true, "alipay", "确认支付¥29.70", 94, 180, "0", "false", "2970"},
        PayRow{"nearestFenOf1999", "0", "19.99", false, false, true, "alipay", "确认支付¥19.99", 94, 180, "0", "false", "1999"},
        // In floating point 1.10 × 100 is more than 110: the balance would fall short by nothing.
        PayRow{"balanceOf110FenPays1Yuan10", "110", "1.10", false, true, false, "", "确认支付", 151, 30, "3", "true", "110"},
        PayRow{"totalZero", "0", "0", false, false, true, "alipay", "确认支付", 94, 180, "3", "false", "0"},
        PayRow{"asTypedWithPoint", "0", "12.", false, false, true, "alipay", "确认支付¥12.00", 94, 180, "0", "false", "1200"},
        PayRow{"leadingZeros", "0", "007", false, false, true, "alipay", "确认支付¥7.00", 94, 180, "0", "false", "700"},
        PayRow{"threeDecimalsPaysNothing", "5000", "12.345", false, true, false, "", "确认支付", 151, 30, nullptr, nullptr, nullptr},
        PayRow{"negativeTotalPaysNothing", "0", "-5", false, false, true, "alipay", "确认支付", 94, 180, nullptr, nullptr, nullptr},
        PayRow{"textPaysNothing", "0", "免费", false, false, true, "alipay", "确认支付", 94, 180, nullptr, nullptr, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// Opens with no balance, one above the total and one below it, and pops back to the root between
// them; the page's texts must have no missing glyphs in the app font.
TEST_F(PayPageTest, TheThreeStartStates)
{
    for (const char *balance : {"0", "12850", "1000"}) {
        signIn(QString::fromLatin1(balance));
        setServerBalance(QString::fromLatin1(balance));
        openStorePayment(QStringLiteral("29.70"));
        ASSERT_TRUE(driver->waitForShown(QStringLiteral("老沂蒙火锅")));
        ASSERT_TRUE(driver->isShown(QStringLiteral("¥29.70")));
        ASSERT_FALSE(driver->screenshot(QStringLiteral("pay-page-balance-%1").arg(QLatin1String(balance))).isEmpty());
        EXPECT_EQ(ScreenDriver::missingGlyphCount(QStringLiteral("支付订单我的余额确认支付支付宝微信银联"), QApplication::font()), 0);
        nav->popToRootViewController(false);
        QTest::qWait(20);
    }
}

// The buttons named with a trailing 1 are a row's second button; any of them chooses its channel,
// the channels exclude each other, and the amount left (2970) does not depend on the channel.
TEST_F(PayPageTest, EitherButtonOfARowChoosesItsChannel)
{
    signIn(QStringLiteral("0"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    tap(driver->findByName(QStringLiteral("weixinSelectBtn1")));
    EXPECT_TRUE(page->weixinSelected());
    EXPECT_FALSE(page->zhifubaoSelected());
    EXPECT_EQ(imageOf(page->weixinSelectBtn()), QStringLiteral("gouxuan"));
    EXPECT_EQ(imageOf(page->zhifubaoSelectBtn()), QStringLiteral("gouxuan_g"));
    tap(page->yinlianSelectBtn());
    EXPECT_TRUE(page->yinlianSelected());
    EXPECT_FALSE(page->weixinSelected());
    tap(driver->findByName(QStringLiteral("zhifubaoSelectBtn1")));
    EXPECT_TRUE(page->zhifubaoSelected());
    EXPECT_EQ(page->leftPayAmount(), 2970) << "the amount does not follow the channel";
}

// The second balance button toggles the switch too: off leaves 2970 to pay, on leaves 2970 − 1000
// = 1970, shown as ¥19.70.
TEST_F(PayPageTest, TheBalanceRowTwinSwitchesToo)
{
    signIn(QStringLiteral("1000"));
    setServerBalance(QStringLiteral("1000"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    tap(driver->findByName(QStringLiteral("yueSelectBtn1")));
    EXPECT_FALSE(page->yueSelected());
    EXPECT_EQ(page->leftPayAmount(), 2970);
    tap(driver->findByName(QStringLiteral("yueSelectBtn1")));
    EXPECT_TRUE(page->yueSelected());
    EXPECT_EQ(page->leftPayAmount(), 1970);
    EXPECT_EQ(page->confirmPayBtn()->text(), QStringLiteral("确认支付¥19.70"));
}

// ---- the refresh on every appearance ---------------------------------------------------------

TEST_F(PayPageTest, ABalanceFallingBelowTheTotalShowsTheChannelsAgain)
{
    // The held user has 5000, enough to cover 2970, but the refresh answers 1000; the page must
    // redo its rows from 1000, leaving 1970 to pay.
    signIn(QStringLiteral("5000"));
    setServerBalance(QStringLiteral("1000"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->leftPayAmount() == 1970; }, 3000));
    // Left with the rows hidden, nothing could be confirmed at all.
    EXPECT_TRUE(page->bottomView()->isVisible());
    EXPECT_TRUE(page->zhifubaoSelected());
    EXPECT_EQ(page->confirmBtnTopCons(), QVPayNowViewController::kConfirmTopDefault);
    EXPECT_EQ(page->confirmPayBtn()->text(), QStringLiteral("确认支付¥19.70"));
    EXPECT_EQ(page->myBalanceLabel()->text(), QStringLiteral("我的余额 ¥10.00"));
    const RecordedRequest sent = confirm(page);
    EXPECT_EQ(sent.form.value(QStringLiteral("accountType")), QStringLiteral("0"));
}

// After WeChat is ticked, a refresh to 5000 covers the total and leaves 0 to pay, so the channel
// rows hide, the tick clears and confirming sends accountType 3.
TEST_F(PayPageTest, ABalanceRisingAboveTheTotalHidesTheChannels)
{
    signIn(QStringLiteral("1000"));
    setServerBalance(QStringLiteral("1000"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    tap(page->weixinSelectBtn());
    setServerBalance(QStringLiteral("5000"));
    page->userInfoNet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->leftPayAmount() == 0; }, 3000));
    // Otherwise WeChat Pay stays ticked over a payment that takes the balance.
    EXPECT_FALSE(page->bottomView()->isVisible());
    EXPECT_FALSE(page->weixinSelected());
    EXPECT_EQ(page->confirmPayBtn()->text(), QStringLiteral("确认支付"));
    EXPECT_EQ(confirm(page).form.value(QStringLiteral("accountType")), QStringLiteral("3"));
}

// A refresh to 2000 leaves 970 to pay with the channel rows still shown, so the UnionPay choice
// made before it must stay.
TEST_F(PayPageTest, ARefreshKeepsTheChannelWhileTheRowsStay)
{
    signIn(QStringLiteral("1000"));
    setServerBalance(QStringLiteral("1000"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    tap(page->yinlianSelectBtn());
    setServerBalance(QStringLiteral("2000"));
    page->userInfoNet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->leftPayAmount() == 970; }, 3000));
    EXPECT_TRUE(page->yinlianSelected());
    EXPECT_FALSE(page->zhifubaoSelected());
}

TEST_F(PayPageTest, AFailedRefreshLeavesTheAmounts)
{
    signIn(QStringLiteral("1000"));
    // Every request gets HTTP 500, so the refresh fails with the connect-failed HUD and the held
    // 1000 still leaves 1970, with Alipay ticked.
    server.setHandler([](const RecordedRequest &) { return FakeServer::Reply::httpStatus(500); });
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
    EXPECT_EQ(page->leftPayAmount(), 1970);
    EXPECT_TRUE(page->zhifubaoSelected());
}

// A held balance the refresh replaces decides the rows afresh when it becomes usable or unusable.
struct HeldBalanceRow
{
    const char *name;
    const char *held;
    const char *refreshed;
    bool balanceRowShown;
    bool switchOn;
    bool channelsShown;
    bool alipay;
    const char *confirmTitle;
    int bottomTop;
    int confirmTop;
    const char *accountType;
    const char *useBalance;
};

void PrintTo(const HeldBalanceRow &row, std::ostream *os)
{
    *os << row.name;
}

class HeldBalanceTest : public PayPageTest, public ::testing::WithParamInterface<HeldBalanceRow>
{
};

// The confirm title is polled because the page may apply the refreshed balance after the held user
// has already changed.
TEST_P(HeldBalanceTest, TheRefreshedBalanceDecidesTheRowsAsOnOpening)
{
    const HeldBalanceRow &row = GetParam();
    signIn(QString::fromUtf8(row.held));
    setServerBalance(QString::fromUtf8(row.refreshed));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->confirmPayBtn()->text() == QString::fromUtf8(row.confirmTitle); }, 3000))
        << page->confirmPayBtn()->text().toStdString();
    EXPECT_EQ(page->yueBottonView()->isVisible(), row.balanceRowShown);
    EXPECT_EQ(page->yueSelected(), row.switchOn);
    EXPECT_EQ(page->bottomView()->isVisible(), row.channelsShown);
    EXPECT_EQ(page->zhifubaoSelected(), row.alipay);
    EXPECT_EQ(page->bottomTopCons(), row.bottomTop);
    EXPECT_EQ(page->confirmBtnTopCons(), row.confirmTop);
    const RecordedRequest sent = confirm(page);
    EXPECT_EQ(sent.form.value(QStringLiteral("accountType")), QString::fromUtf8(row.accountType));
    EXPECT_EQ(sent.form.value(QStringLiteral("useBalance")), QString::fromUtf8(row.useBalance));
}

// partHeldOneFenLeft: a refreshed balance of 1 shows the balance row with its switch on and leaves
// 2970 − 1 = 2969, titled ¥29.69; a refresh to 0 hides the row whatever was held; 5000 covers the
// total and hides the channels.
INSTANTIATE_TEST_SUITE_P(
    Table, HeldBalanceTest,
    ::testing::Values(
        HeldBalanceRow{"enoughHeldNoneLeft", "12850", "0", false, false, true, true, "确认支付¥29.70", 94, 180, "0", "false"},
        HeldBalanceRow{"partHeldNoneLeft", "1000", "0", false, false, true, true, "确认支付¥29.70", 94, 180, "0", "false"},
        HeldBalanceRow{"partHeldOneFenLeft", "1000", "1", true, true, true, true, "确认支付¥29.69", 151, 227, "0", "true"},
        HeldBalanceRow{"noneHeldEnoughCame", "0", "5000", true, true, false, false, "确认支付", 151, 30, "3", "true"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PayPageTest, APaymentFromTheBalanceRefreshesTheHeldUserSoTheNextPageOffersNoBalance)
{
    signIn(QStringLiteral("2970"));
    setServerBalance(QStringLiteral("2970"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    // The server balance drops to 0 before confirming, so the refresh after the balance payment
    // must bring the held user down to 0.
    setServerBalance(QStringLiteral("0"));
    EXPECT_EQ(confirm(page).form.value(QStringLiteral("accountType")), QStringLiteral("3"));
    ASSERT_TRUE(waitUntilPaidAndGone(page));
    ASSERT_TRUE(QTest::qWaitFor([] { return GlobalData::sharedInstance()->selfInfo()->balance() == QStringLiteral("0"); }, 3000))
        << "the held user still has " << GlobalData::sharedInstance()->selfInfo()->balance().toStdString();
    // Collects the endpoints recorded after postPayForStore; only one getUserInfo with the
    // signed-in session may follow.
    QStringList afterPaying;
    bool paid = false;
    for (const RecordedRequest &request : server.requests()) {
        if (paid)
            afterPaying << request.endpoint;
        paid = paid || request.endpoint == QLatin1String("postPayForStore");
    }
    EXPECT_EQ(afterPaying, QStringList{QStringLiteral("getUserInfo")});
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-24"));

    // The next purchase decides from the new balance as soon as it opens.
    QVPayNowViewController *next = openStorePayment(QStringLiteral("29.70"));
    EXPECT_FALSE(next->yueBottonView()->isVisible());
    EXPECT_TRUE(next->zhifubaoSelected());
    EXPECT_EQ(next->confirmPayBtn()->text(), QStringLiteral("确认支付¥29.70"));
    EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000)) << "its own refresh";
}

// ---- what each target sends ------------------------------------------------------------------

TEST_F(PayPageTest, EachTargetSendsExactlyItsArguments)
{
    // The whole form is compared for each target, so a missing or extra field fails; each paid
    // page must be gone before the next is pushed, because a success pops the stack to the page
    // below it.
    signIn(QStringLiteral("0"));
    const QString sid = QStringLiteral("SID-24");
    auto *treasure = new QVPayNowViewController(MoneyGate::running());
    treasure->setProductId(QStringLiteral("7"));
    treasure->setSeries(QStringLiteral("12"));
    treasure->setAcount(QStringLiteral("3"));
    treasure->setTotalFee(QStringLiteral("3"));
    treasure->setName(QStringLiteral("一元夺宝-第12期"));
    // payType 2 sends postPayForIndiana with productId, series and acount; the total "3" goes out
    // as 300.
    treasure->setPayType(2);
    push(treasure);
    EXPECT_EQ(confirm(treasure).form,
              (QMap<QString, QString>{{QStringLiteral("sessionId"), sid}, {QStringLiteral("totalFee"), QStringLiteral("300")},
                                      {QStringLiteral("accountType"), QStringLiteral("0")}, {QStringLiteral("useBalance"), QStringLiteral("false")},
                                      {QStringLiteral("productId"), QStringLiteral("7")}, {QStringLiteral("series"), QStringLiteral("12")},
                                      {QStringLiteral("acount"), QStringLiteral("3")}}));
    EXPECT_EQ(prepareRequests().last().endpoint, QStringLiteral("postPayForIndiana"));
    ASSERT_TRUE(waitUntilPaidAndGone(treasure));

    auto *deal = new QVPayNowViewController(MoneyGate::running());
    deal->setStoreId(QStringLiteral("1004"));
    deal->setActivityId(QStringLiteral("10041"));
    deal->setActivityCount(QStringLiteral("3"));
    // Set through setIsFirst but sent under the field name isFirstOrder; 49.70 goes out as 4970
    // and WeChat as accountType 1.
    deal->setIsFirst(QStringLiteral("0"));
    deal->setTotalFee(QStringLiteral("49.70"));
    deal->setName(QStringLiteral("甜蜜时光双人下午茶"));
    push(deal);
    tap(deal->weixinSelectBtn());
    EXPECT_EQ(confirm(deal).form,
              (QMap<QString, QString>{{QStringLiteral("sessionId"), sid}, {QStringLiteral("totalFee"), QStringLiteral("4970")},
                                      {QStringLiteral("accountType"), QStringLiteral("1")}, {QStringLiteral("useBalance"), QStringLiteral("false")},
                                      {QStringLiteral("storeId"), QStringLiteral("1004")}, {QStringLiteral("activityId"), QStringLiteral("10041")},
                                      {QStringLiteral("activityCount"), QStringLiteral("3")}, {QStringLiteral("isFirstOrder"), QStringLiteral("0")}}));
    EXPECT_EQ(prepareRequests().last().endpoint, QStringLiteral("postPayForActivity"));
    ASSERT_TRUE(waitUntilPaidAndGone(deal));

    auto *store = new QVPayNowViewController(MoneyGate::running());
    store->setStoreId(QStringLiteral("1001"));
    // 12.5 is sent as 1250, and UnionPay as accountType 2.
    store->setTotalFee(QStringLiteral("12.5"));
    store->setName(QStringLiteral("老沂蒙火锅"));
    push(store);
    tap(store->yinlianSelectBtn());
    EXPECT_EQ(confirm(store).form,
              (QMap<QString, QString>{{QStringLiteral("sessionId"), sid}, {QStringLiteral("totalFee"), QStringLiteral("1250")},
                                      {QStringLiteral("accountType"), QStringLiteral("2")}, {QStringLiteral("useBalance"), QStringLiteral("false")},
                                      {QStringLiteral("storeId"), QStringLiteral("1001")}}));
    EXPECT_EQ(prepareRequests().last().endpoint, QStringLiteral("postPayForStore"));
}

// ---- channel results, through the return URLs --------------------------------------------------

enum class Channel { Alipay, WeChat, UnionPay };
// Stays: the page remains on top; Returns: it goes back to the registered page; ReturnsLate: it
// goes back only with a notice sent 0.3 s after the result.
enum class Back { Stays, Returns, ReturnsLate };

struct ResultRow
{
    const char *name;
    Channel channel;
    const char *result; // Alipay status, WeChat error code, UnionPay code
    const char *memo;
    QStringList huds; // the HUD texts, in order, once everything is over
    Back back;
};

void PrintTo(const ResultRow &row, std::ostream *os)
{
    *os << row.name;
}

class ChannelResultTest : public PayPageTest, public ::testing::WithParamInterface<ResultRow>
{
};

TEST_P(ChannelResultTest, ShowsThePartsTextAndGoesBackOnSuccess)
{
    const ResultRow &row = GetParam();
    signIn(QStringLiteral("0"));
    // The stack is root, returnPage (registered as the page to return to after paying), submit,
    // then the pay page, so a success must pop past submit.
    auto *returnPage = new ViewController;
    returnPage->setTitle(QStringLiteral("双人套餐"));
    push(returnPage);
    GlobalData::sharedInstance()->setPopToAfterPayVC(returnPage);
    auto *submit = new ViewController;
    submit->setTitle(QStringLiteral("提交订单"));
    push(submit);
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    // Cleared after the refresh so only the HUD texts of the result are compared.
    Hud::clearShownTexts();

    switch (row.channel) {
    case Channel::Alipay:
        AlipayService::shared().setNextResult(QString::fromUtf8(row.result), QString::fromUtf8(row.memo));
        break;
    case Channel::WeChat:
        WeChatApi::shared().setNextPayResult(QByteArray(row.result).toInt());
        tap(page->weixinSelectBtn());
        break;
    case Channel::UnionPay:
        UnionPayService::shared().setNextResult(QString::fromUtf8(row.result));
        tap(page->yinlianSelectBtn());
        break;
    }
    QPointer<QVPayNowViewController> alive(page);
    if (row.back == Back::ReturnsLate)
        Timer::setTimeScale(1.0); // the 0.3 s before the notice, in real time
    // The return is delivered by the shared channel without holding; the test waits until the
    // channel has recorded a delivery.
    ASSERT_FALSE(confirm(page).endpoint.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !ReturnUrlChannel::shared().deliveries().isEmpty(); }, 3000));
    if (row.back == Back::ReturnsLate) {
        // UnionPay's own "支付成功" first; the page goes back only with the notice 0.3 s later.
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_EQ(Hud::shownTexts(), QStringList{QStringLiteral("支付成功")});
    }
    if (row.back == Back::Stays) {
        // Waits the 0.3 s notice delay, scaled by kTimeScale, plus 50 ms, so a late go-back would
        // have happened; the confirm button must stay enabled for another try.
        QTest::qWait(int(0.3 * 1000 * kTimeScale) + 50);
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_TRUE(page->confirmPayBtn()->isEnabled()) << "the user may confirm again";
    } else {
        ASSERT_TRUE(waitUntilTop(returnPage));
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 3000));
    }
    EXPECT_EQ(Hud::shownTexts(), row.huds);
}

const QString kOk = QStringLiteral("支付成功");
const QString kFailed = QStringLiteral("支付失败");

// WeChat and UnionPay successes show the success text twice, Alipay's once; an Alipay cancel shows
// its escaped memo unescaped, while an Alipay failure without memo and an unknown UnionPay code
// show nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelResultTest,
    ::testing::Values(
        ResultRow{"alipay9000", Channel::Alipay, "9000", "", {kOk}, Back::Returns},
        ResultRow{"alipayCancelWithEscapedMemo", Channel::Alipay, "6001", "\\u7528\\u6237\\u4e2d\\u9014\\u53d6\\u6d88",
                  {QStringLiteral("用户中途取消")}, Back::Stays},
        ResultRow{"alipayFailureWithoutMemo", Channel::Alipay, "4000", "", {}, Back::Stays},
        ResultRow{"wechatSuccess", Channel::WeChat, "0", "", {kOk, kOk}, Back::Returns},
        ResultRow{"wechatCancel", Channel::WeChat, "-2", "", {kFailed}, Back::Stays},
        ResultRow{"unionpaySuccess", Channel::UnionPay, "success", "", {kOk, kOk}, Back::ReturnsLate},
        ResultRow{"unionpayFail", Channel::UnionPay, "fail", "", {kFailed}, Back::Stays},
        ResultRow{"unionpayCancel", Channel::UnionPay, "cancel", "", {QStringLiteral("支付取消")}, Back::Stays},
        ResultRow{"unionpayOther", Channel::UnionPay, "other", "", {}, Back::Stays}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a result is the news of the payment it names --------------------------------------------

// A channel's return URL that names another payment than the page's, or none.
struct ForeignResultRow
{
    const char *name;
    Channel channel;
    const char *url;
    const char *source;
    QStringList huds; // what it shows, as any result of its channel
};

void PrintTo(const ForeignResultRow &row, std::ostream *os)
{
    *os << row.name;
}

class ForeignResultTest : public PayPageTest, public ::testing::WithParamInterface<ForeignResultRow>
{
};

// The page's own result is held; a return naming another payment, or none, is opened first and may
// show its channel's HUD but must close nothing, and then the held return must still close the
// page.
TEST_P(ForeignResultTest, ClosesNoPageWhileThePagesOwnStillDoes)
{
    const ForeignResultRow &row = GetParam();
    signIn(QStringLiteral("0"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    holdChannelReturns();
    if (row.channel == Channel::WeChat)
        tap(page->weixinSelectBtn());
    if (row.channel == Channel::UnionPay)
        tap(page->yinlianSelectBtn());
    ASSERT_FALSE(confirm(page).endpoint.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldReturns.size() == 1; }, 3000));
    Hud::clearShownTexts();

    QPointer<QVPayNowViewController> alive(page);
    Application::shared().openUrl(QUrl(QString::fromUtf8(row.url)), QString::fromUtf8(row.source));
    // Same delay as the late UnionPay notice plus 50 ms, so a notice set off by the foreign result
    // would have arrived.
    QTest::qWait(int(0.3 * 1000 * kTimeScale) + 50);
    ASSERT_FALSE(alive.isNull()) << "a result of another payment closed the page";
    EXPECT_EQ(nav->topViewController(), page) << "a result of another payment closed the page";
    EXPECT_EQ(Hud::shownTexts(), row.huds);

    reopenWith(heldReturns.first());
    EXPECT_TRUE(waitUntilPaidAndGone(page)) << "the page's own result did not take it back";
}

// Each channel has one return that names no payment and one that names a different payment; WeChat
// and UnionPay still show their success text, Alipay shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignResultTest,
    ::testing::Values(
        ForeignResultRow{"weChatNamingNone", Channel::WeChat, "wx0000000000sample://pay/?ret=0", "com.tencent.xin", {kOk}},
        ForeignResultRow{"weChatNamingAnother", Channel::WeChat, "wx0000000000sample://pay/?ret=0&prepayid=PREPAY-9", "com.tencent.xin", {kOk}},
        ForeignResultRow{"unionPayNamingNone", Channel::UnionPay, "pppmmmqqq://uppayresult?code=success", "com.unionpay.uppay", {kOk}},
        ForeignResultRow{"unionPayNamingAnother", Channel::UnionPay,
                         "pppmmmqqq://uppayresult?code=success&data=pay_result%3Dsuccess%26tn%3DPREPAY-9", "com.unionpay.uppay", {kOk}},
        // Alipay's stand-by callback, which a result no payment waits for goes to, does nothing.
        ForeignResultRow{"alipayNamingNone", Channel::Alipay, "pppmmmqqq://safepay/?resultStatus=9000", "com.alipay.iphoneclient", {}},
        ForeignResultRow{"alipayNamingAnother", Channel::Alipay,
                         "pppmmmqqq://safepay/?resultStatus=9000&result=out_trade_no%3D%22T9%22%26success%3D%22true%22",
                         "com.alipay.iphoneclient", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Two pay pages, each with an Alipay payment whose result has not come back (the second on a
// stack shown over the first): a result reaches the page of its own payment, whichever was paid last.
TEST_F(PayPageTest, AnAlipayResultReachesThePageOfItsOwnPaymentOnly)
{
    signIn(QStringLiteral("0"));
    holdChannelReturns();
    QVPayNowViewController *first = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    ASSERT_TRUE(payThroughAlipay(first, QStringLiteral("T-FIRST")));

    auto *over = new ViewController;
    over->setTitle(QStringLiteral("一元夺宝"));
    // The second page lives on its own presented stack, held in a QPointer so the test can tell if
    // it was destroyed.
    QPointer<NavigationController> overStack = new NavigationController(over);
    nav->presentViewController(overStack, false);
    auto *second = new QVPayNowViewController(MoneyGate::running());
    second->setStoreId(QStringLiteral("1002"));
    second->setTotalFee(QStringLiteral("58"));
    overStack->pushViewController(second, false);
    ASSERT_TRUE(ScreenDriver::waitUntilTop(overStack, second));
    ASSERT_TRUE(payThroughAlipay(second, QStringLiteral("T-SECOND")));
    Hud::clearShownTexts();

    // The first payment comes back: its page goes back, the one paid last stays.
    QPointer<QVPayNowViewController> secondAlive(second);
    // The first payment's return must take only the first page back to the root stack's root; the
    // second page stays on top of its stack.
    reopenWith(heldReturns.at(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == root.data(); }, 3000)) << "the first page was not paid";
    ASSERT_FALSE(secondAlive.isNull()) << "the page paid last went back for the first payment";
    EXPECT_EQ(overStack->topViewController(), second) << "the page paid last went back for the first payment";
    EXPECT_EQ(Hud::shownTexts(), QStringList{kOk});

    reopenWith(heldReturns.at(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondAlive.isNull() && overStack->topViewController() == over; }, 3000));
    EXPECT_EQ(Hud::shownTexts(), QStringList({kOk, kOk}));
}

// A page that paid through Alipay again before the first result came back: the older payment's
// success is told, but the page goes back only with its latest payment's.
TEST_F(PayPageTest, AnOlderAlipayPaymentOfThePageIsToldButClosesNothing)
{
    signIn(QStringLiteral("0"));
    holdChannelReturns();
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    ASSERT_TRUE(payThroughAlipay(page, QStringLiteral("T-FIRST")));
    ASSERT_TRUE(payThroughAlipay(page, QStringLiteral("T-AGAIN")));
    Hud::clearShownTexts();

    // The older return shows the success text but the page stays, since only its latest payment's
    // result may close it.
    reopenWith(heldReturns.at(0));
    QTest::qWait(50);
    EXPECT_EQ(nav->topViewController(), page) << "the older payment took the page back";
    EXPECT_EQ(Hud::shownTexts(), QStringList{kOk});
    reopenWith(heldReturns.at(1));
    EXPECT_TRUE(waitUntilPaidAndGone(page));
}

// Where a success goes back to: the registered page on this stack, else one step.
struct ReturnRow
{
    const char *name;
    int where; // 0 on this stack, 1 on another tab's stack, 2 gone
};

class ReturnPageTest : public PayPageTest, public ::testing::WithParamInterface<ReturnRow>
{
};

TEST_P(ReturnPageTest, GoesBackToTheRegisteredPageOnlyOnItsOwnStack)
{
    // A balance of 5000 covers 29.70, so confirming pays from the balance with no channel and
    // succeeds right after the prepare.
    signIn(QStringLiteral("5000"));
    setServerBalance(QStringLiteral("5000"));
    auto *deal = new ViewController;
    push(deal);
    auto *submit = new ViewController;
    push(submit);
    // A second stack, standing for another tab, whose top must be left alone whatever page is
    // registered.
    NavigationController otherTab(new ViewController);
    auto *elsewhere = new ViewController;
    otherTab.pushViewController(elsewhere, false);
    switch (GetParam().where) {
    case 0:
        GlobalData::sharedInstance()->setPopToAfterPayVC(deal);
        break;
    case 1:
        GlobalData::sharedInstance()->setPopToAfterPayVC(elsewhere);
        break;
    default: {
        auto *gone = new ViewController;
        GlobalData::sharedInstance()->setPopToAfterPayVC(gone);
        // The registered page is deleted before paying, so it is on no stack and the success goes
        // back one step to submit.
        delete gone;
    }
    }
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    confirm(page);
    ASSERT_TRUE(hudShown(QStringLiteral("支付成功")));
    EXPECT_TRUE(waitUntilTop(GetParam().where == 0 ? deal : submit));
    EXPECT_EQ(otherTab.topViewController(), elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Table, ReturnPageTest,
                         ::testing::Values(ReturnRow{"onThisStack", 0}, ReturnRow{"onAnotherTab", 1}, ReturnRow{"gone", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- one payment at a time -------------------------------------------------------------------

TEST_F(PayPageTest, ASecondConfirmWhileThePrepareRunsSendsNothing)
{
    signIn(QStringLiteral("5000"));
    setServerBalance(QStringLiteral("5000"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    ASSERT_TRUE(waitForRefresh());
    // The prepare answer is held until released, so the first request is still running during the
    // extra taps.
    setPrepareReply(FakeServer::Reply::ok().heldUntilReleased());
    tap(page->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepareRequests().size() == 1; }, 3000));
    QPointer<PreparePayNetApi> first = page->preparePayNetApi();
    tap(page->confirmPayBtn());
    tap(page->confirmPayBtn());
    QTest::qWait(50);
    EXPECT_EQ(prepareRequests().size(), 1) << "the first request, which the server may have charged, goes on";
    // The page keeps the first request object rather than replacing it with one from a later tap.
    EXPECT_EQ(page->preparePayNetApi(), first.data());
    server.release();
    ASSERT_TRUE(hudShown(QStringLiteral("支付成功")));
    // After the release the one success takes the page back to the root, still with a single
    // prepare request.
    EXPECT_TRUE(waitUntilTop(root));
    EXPECT_EQ(prepareRequests().size(), 1);
}

// A page handed no gate (none was started) pays nothing: the tap reads nothing and sends nothing,
// and the page stays as it was.
TEST_F(PayPageTest, APageWithoutAGatePaysNothing)
{
    signIn(QStringLiteral("5000"));
    setServerBalance(QStringLiteral("5000"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"), nullptr);
    ASSERT_TRUE(waitForRefresh());
    // Waits for the page's own refresh to finish so the running count afterwards measures only the
    // tap.
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    ASSERT_TRUE(page->confirmPayBtn()->isEnabled());
    tap(page->confirmPayBtn());
    EXPECT_EQ(BaseNetApi::runningCount(), 0) << "the tap started a request";
    QTest::qWait(50);
    EXPECT_TRUE(prepareRequests().isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("getMyPosts")).isEmpty());
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("支付成功")));
}

TEST_F(PayPageTest, APaidPageConfirmsNothingMore)
{
    signIn(QStringLiteral("0"));
    // The page is the root of its stack, so it stays on screen after the success.
    auto *page = new QVPayNowViewController(MoneyGate::running());
    page->setStoreId(QStringLiteral("1001"));
    page->setTotalFee(QStringLiteral("29.70"));
    auto *stack = new NavigationController(page);
    window->setRootViewController(stack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->appearanceState() == ViewController::AppearanceState::Appeared; }, 3000));
    confirm(page);
    ASSERT_TRUE(hudShown(QStringLiteral("支付成功")));
    EXPECT_FALSE(page->confirmPayBtn()->isEnabled());
    // confirmAction is called directly, past the disabled button, and must still send no second
    // prepare, Alipay order or success text.
    page->confirmAction();
    QTest::qWait(50);
    EXPECT_EQ(prepareRequests().size(), 1);
    EXPECT_EQ(AlipayService::shared().orders().size(), 1);
    EXPECT_EQ(Hud::shownTexts().count(QStringLiteral("支付成功")), 1);
}

TEST_F(PayPageTest, OnlyThePageAwaitingItsOwnResultObeysTheNotice)
{
    signIn(QStringLiteral("0"));
    // Another tab holds a pay page of its own, loaded and waiting.
    NavigationController otherTab(new ViewController);
    auto *other = new QVPayNowViewController(MoneyGate::running());
    other->setStoreId(QStringLiteral("1002"));
    other->setTotalFee(QStringLiteral("58"));
    otherTab.pushViewController(other, false);
    // Touching view() loads the other page without showing it, so it is loaded and waiting but
    // never confirmed.
    static_cast<void>(other->view());
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    tap(page->weixinSelectBtn());
    confirm(page);
    ASSERT_TRUE(waitUntilTop(root));
    QTest::qWait(50);
    EXPECT_EQ(otherTab.topViewController(), other) << "a page on another tab ignores the success";
    // The WeChat success shows its text twice, as in the result table, and must not pop the other
    // tab's pay page.
    EXPECT_EQ(Hud::shownTexts().count(QStringLiteral("支付成功")), 2);

    // A notice that no page awaits moves nothing.
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("pay_success_noti"));
    QTest::qWait(20);
    EXPECT_EQ(otherTab.topViewController(), other);
}

// ---- failures that must be told ----------------------------------------------------------------

struct StartFailure
{
    const char *name;
    Channel channel;
    bool prepayId;
    bool weChatRegistered;
};

class StartFailureTest : public PayPageTest, public ::testing::WithParamInterface<StartFailure>
{
};

TEST_P(StartFailureTest, ShowsPayFailedAndStartsNothing)
{
    const StartFailure &row = GetParam();
    signIn(QStringLiteral("0"));
    if (!row.prepayId)
        setPrepareReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QString()}}));
    if (!row.weChatRegistered)
        WeChatApi::shared().reset();
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    if (row.channel == Channel::WeChat)
        tap(page->weixinSelectBtn());
    if (row.channel == Channel::UnionPay)
        tap(page->yinlianSelectBtn());
    // Whatever failed, the failure HUD shows, no channel receives a payment and the page stays on
    // top.
    confirm(page);
    ASSERT_TRUE(hudShown(QStringLiteral("支付失败")));
    EXPECT_TRUE(AlipayService::shared().orders().isEmpty());
    EXPECT_TRUE(WeChatApi::shared().payRequests().isEmpty());
    EXPECT_TRUE(UnionPayService::shared().payments().isEmpty());
    EXPECT_EQ(nav->topViewController(), page);
}

INSTANTIATE_TEST_SUITE_P(Table, StartFailureTest,
                         ::testing::Values(StartFailure{"alipayWithoutPrepayId", Channel::Alipay, false, true},
                                           StartFailure{"wechatWithoutPrepayId", Channel::WeChat, false, true},
                                           StartFailure{"unionpayWithoutPrepayId", Channel::UnionPay, false, true},
                                           StartFailure{"wechatRefusesTheStart", Channel::WeChat, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PayPageTest, WeChatPayWithoutAMerchantKeyFailsBeforeAnythingIsPrepared)
{
    // An empty key, a short one and one a character longer than kMerchantKey must each fail before
    // any prepare request; the stack goes back to the root between tries.
    for (const QString &key : {QString(), QStringLiteral("short-key"), kMerchantKey + QStringLiteral("x")}) {
        AppSettings::shared().setValue(AppSettings::kWeChatApiKey, key);
        Hud::clearShownTexts();
        signIn(QStringLiteral("0"));
        QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
        tap(page->weixinSelectBtn());
        tap(page->confirmPayBtn());
        ASSERT_TRUE(hudShown(QStringLiteral("支付失败")));
        QTest::qWait(30);
        EXPECT_TRUE(prepareRequests().isEmpty());
        EXPECT_TRUE(WeChatApi::shared().payRequests().isEmpty());
        nav->popToRootViewController(false);
    }
}

TEST_F(PayPageTest, AnAlipaySuccessAfterThePageWentChangesNothing)
{
    signIn(QStringLiteral("0"));
    QVPayNowViewController *page = openStorePayment(QStringLiteral("29.70"));
    // The receiver drops every return, so the Alipay result does not come back before the page is
    // popped.
    ReturnUrlChannel::shared().setReceiver([](const QUrl &, const QString &) {}); // Alipay has not come back yet
    confirm(page);
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlipayService::shared().orders().isEmpty(); }, 3000));
    nav->popToRootViewController(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == root.data(); }));
    QTest::qWait(20);
    Hud::clearShownTexts();
    // With no receiver set, the result opened next goes to the app's own URL handling, where no
    // pay page is left to take it and no HUD may show.
    ReturnUrlChannel::shared().setReceiver(nullptr);
    Application::shared().openUrl(QUrl(QStringLiteral("pppmmmqqq://safepay/?resultStatus=9000")), AlipayService::kSourceApplication);
    QTest::qWait(20);
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
}

} // namespace

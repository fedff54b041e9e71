// A money request held on its way may reach the server after the client gave up on it and both
// looks found nothing. That verdict is not final: the reading before the user's next money
// request finds the request carried out and sends nothing, and a later look tells a user who
// does not try again. The money moves once.
#include "LostMoneyAnswerFixture.h"

#include "platform/Timer.h"

namespace {

using namespace LostMoney;

enum class Learns {
    FromTheNextTap,         // taps again on the same page once the request went through
    FromALaterLook,         // stays on the page and taps nothing
    FromALaterLookElsewhere // left the page before the request went through
};

struct LateCase
{
    const char *name;
    MoneyPage page;
    Learns learns;
};

void PrintTo(const LateCase &row, std::ostream *os)
{
    *os << row.name;
}

class LateCarriedOutTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<LateCase>
{
};

TEST_P(LateCarriedOutTest, TheMoneyMovesOnceAndTheUserLearnsItWentThrough)
{
    const LateCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    // A tap must come before the first later look: looks come ten times slower than elsewhere.
    if (row.learns == Learns::FromTheNextTap)
        Timer::setTimeScale(0.1);
    auto holdings = std::make_shared<Holdings>();
    holdings->stall = Stall::CarriesOutAfterTheLooks;
    holdings->listEndpoint = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    serve(holdings);

    QPointer<ViewController> page = openPage(row.page);
    QPointer<QPushButton> confirm = confirmOf(page);
    QPointer<QLabel> outcome = outcomeOf(page);
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    const QString notFound = paying ? kPayNothingHappened : kWithdrawNothingHappened;
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome && outcome->text() == notFound; }, 8000)) << outcome->text().toStdString();
    EXPECT_TRUE(confirm->isEnabled()) << "the looks found nothing: the user may try again";
    EXPECT_EQ(holdings->movesMade(), 0);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("late-not-found-%1").arg(QLatin1String(row.name))).isEmpty());

    if (row.learns == Learns::FromALaterLookElsewhere)
        goBack();
    // Only now does the held request reach the server, which carries it out.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdings->movesMade() == 1; }, 3000));

    const QString done = paying ? QStringLiteral("支付成功") : kWithdrawn;
    switch (row.learns) {
    case Learns::FromTheNextTap:
        ASSERT_FALSE(page.isNull());
        tap(confirm);
        EXPECT_TRUE(hudShown(done)) << "the reading before sending found the last one gone through";
        EXPECT_TRUE(waitUntilBackAtRoot());
        break;
    case Learns::FromALaterLook:
        EXPECT_TRUE(hudShown(done, 5000)) << "a later look found it";
        EXPECT_TRUE(waitUntilBackAtRoot());
        break;
    case Learns::FromALaterLookElsewhere:
        EXPECT_TRUE(alertToldAndClosed(paying ? QStringLiteral("上一笔支付(¥29.70)已成功") : QStringLiteral("上一笔提现(¥10.50)已提交成功")));
        break;
    }
    EXPECT_EQ(moneyRequests().size(), 1) << "a second request went for one purchase";
    EXPECT_EQ(holdings->movesMade(), 1);
    EXPECT_FALSE(Hud::shownTexts().contains(BaseNetApi::kConnectFailedText));

    // Once it is known, the user's next request goes, once.
    QPointer<ViewController> next = openPage(row.page);
    startMoneyRequest(next);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdings->movesMade() == 2; }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Table, LateCarriedOutTest,
                         ::testing::Values(LateCase{"payTappedAgain", MoneyPage::Pay, Learns::FromTheNextTap},
                                           LateCase{"payLaterLook", MoneyPage::Pay, Learns::FromALaterLook},
                                           LateCase{"payLaterLookElsewhere", MoneyPage::Pay, Learns::FromALaterLookElsewhere},
                                           LateCase{"withdrawTappedAgain", MoneyPage::Withdraw, Learns::FromTheNextTap},
                                           LateCase{"withdrawLaterLookElsewhere", MoneyPage::Withdraw, Learns::FromALaterLookElsewhere}),
                         [](const auto &info) { return std::string(info.param.name); });

// The reading before the next request looks once more for a payment not found, also when the
// next request is a withdrawal, which reads no orders of its own.
TEST_F(LostMoneyAnswerFixture, AWithdrawalFindsTheLastPaymentCarriedOutLateAndSendsNothing)
{
    Timer::setTimeScale(0.1);
    auto holdings = std::make_shared<Holdings>();
    holdings->stall = Stall::CarriesOutAfterTheLooks;
    holdings->listEndpoint = QStringLiteral("getMyPosts");
    serve(holdings);
    QPointer<ViewController> pay = openPage(MoneyPage::Pay);
    startMoneyRequest(pay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pay && outcomeOf(pay)->text() == kPayNothingHappened; }, 8000));
    goBack();
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdings->movesMade() == 1; }, 3000));

    QPointer<ViewController> withdraw = openPage(MoneyPage::Withdraw);
    const int ordersRead = int(requestsTo(QStringLiteral("getMyPosts")).size());
    startMoneyRequest(withdraw);
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功")));
    EXPECT_GT(requestsTo(QStringLiteral("getMyPosts")).size(), ordersRead) << "the withdrawal's reading looked for the payment";
    EXPECT_TRUE(requestsTo(QStringLiteral("withDraw")).isEmpty()) << "nothing is sent when the last request turned out to have gone through";
    ASSERT_FALSE(withdraw.isNull());
    EXPECT_TRUE(confirmOf(withdraw)->isEnabled());

    // Knowing it, the user withdraws: now it goes.
    startMoneyRequest(withdraw);
    EXPECT_TRUE(waitForRequests(QStringLiteral("withDraw"), 1));
}

} // namespace

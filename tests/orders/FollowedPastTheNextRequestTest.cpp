// A request not found by its looks stays followed whatever the user sends next: when it reaches
// the server after the user's next request went, the user is told of it wherever they are,
// naming it, and the balance shown is read again; one that never comes is not taken for the
// newer request's money.
#include "LostMoneyAnswerFixture.h"

#include "core/StringUtil.h"
#include "orders/MoneyGate.h"
#include "orders/WealthView.h"
#include "orders/WealthViewController.h"
#include "platform/Alert.h"
#include "platform/AttributedLabel.h"
#include "platform/Timer.h"

namespace {

using namespace LostMoney;

struct NextRequestCase
{
    const char *name;
    MoneyPage page;
    // Whether the first request reaches the server after the second went.
    bool firstArrives;
};

void PrintTo(const NextRequestCase &row, std::ostream *os)
{
    *os << row.name;
}

class FollowedPastTheNextRequestTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<NextRequestCase>
{
protected:
    QString balanceShown() const { return wealth->wealthView()->blanceLable()->text(); }
    static QString shownFor(qint64 fen) { return StringUtil::yuanTextFromFen(fen) + QStringLiteral("元 "); }
    qint64 serverBalance() const
    {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->balance;
    }

    std::shared_ptr<Holdings> holdings = std::make_shared<Holdings>();
    QPointer<WealthViewController> wealth;
};

TEST_P(FollowedPastTheNextRequestTest, EachRequestThatMovedMoneyIsToldOnce)
{
    const NextRequestCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    holdings->stall = Stall::CarriesOutAfterTheLooks;
    holdings->listEndpoint = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    serve(holdings);
    // The user pays or withdraws from the wealth tab's stack, and comes back to it.
    wealth = new WealthViewController;
    push(wealth);
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));

    QPointer<ViewController> page = openPage(row.page);
    startMoneyRequest(page);
    const QString notFound = paying ? kPayNothingHappened : kWithdrawNothingHappened;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == notFound; }, 8000)) << outcomeOf(page)->text().toStdString();

    // The user tries again at once: the second request goes and is carried out.
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 3000));
    EXPECT_TRUE(hudShown(paying ? QStringLiteral("支付成功") : kWithdrawn));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == wealth.data(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return balanceShown() == shownFor(serverBalance()); }, 3000)) << balanceShown().toStdString();
    EXPECT_EQ(holdings->movesMade(), 1);

    const QString told = paying ? QStringLiteral("上一笔支付(¥29.70)已成功") : QStringLiteral("上一笔提现(¥10.50)已提交成功");
    if (row.firstArrives) {
        // Only now does the first request reach the server, which carries it out too.
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return holdings->movesMade() == 2; }, 3000));
        EXPECT_TRUE(alertToldAndClosed(told, 10000)) << "the user was never told of the first request";
        ASSERT_FALSE(driver->screenshot(QStringLiteral("followed-past-next-%1").arg(QLatin1String(row.name))).isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return balanceShown() == shownFor(serverBalance()); }, 3000))
            << "the wealth tab shows " << balanceShown().toStdString() << ", the server holds " << serverBalance();
    }
    // Its later looks end, and the first request is followed no more (on a faster clock where
    // nothing is let go meanwhile).
    if (!row.firstArrives)
        Timer::setTimeScale(0.002);
    MoneyGate *gate = MoneyGate::running();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([gate] { return gate->followedOf(AnswerOwner::signedInNow()).isEmpty(); }, 12000));
    if (!row.firstArrives) {
        const QList<Alert *> alerts = Alert::visibleAlerts();
        EXPECT_TRUE(alerts.isEmpty()) << "the newer request's money was taken for the first one's";
    }
    EXPECT_EQ(moneyRequests().size(), 2);
    EXPECT_EQ(holdings->movesMade(), row.firstArrives ? 2 : 1);
    EXPECT_FALSE(Hud::shownTexts().contains(BaseNetApi::kConnectFailedText));
}

INSTANTIATE_TEST_SUITE_P(Table, FollowedPastTheNextRequestTest,
                         ::testing::Values(NextRequestCase{"payTheFirstArrivesLate", MoneyPage::Pay, true},
                                           NextRequestCase{"withdrawTheFirstArrivesLate", MoneyPage::Withdraw, true},
                                           NextRequestCase{"payTheFirstNeverArrives", MoneyPage::Pay, false},
                                           NextRequestCase{"withdrawTheFirstNeverArrives", MoneyPage::Withdraw, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

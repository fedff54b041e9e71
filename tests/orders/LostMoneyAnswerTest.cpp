#include "LostMoneyAnswerFixture.h"

#include <QDateTime>

namespace {

using namespace LostMoney;

// ---- a money request whose answer is lost -------------------------------------------------------

enum class Then { Done, MayRetry };

struct LostAnswerCase
{
    const char *name;
    MoneyPage page;
    const char *balance; // held before paying 29.70 or withdrawing 10.50
    Stall stall;
    Meanwhile meanwhile;
    Known known;
    Then then;
};

void PrintTo(const LostAnswerCase &row, std::ostream *os)
{
    *os << row.name;
}

class LostAnswerTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<LostAnswerCase>
{
};

// The server may have carried out a request whose answer was lost: the page finds out from what
// the request leaves behind, checks twice, and offers to send it again only when both checks
// found nothing, so the money moves once in all.
TEST_P(LostAnswerTest, ThePageFindsOutFromTheRequestsOwnTraceAndMovesTheMoneyOnceInAll)
{
    const LostAnswerCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    auto holdings = std::make_shared<Holdings>();
    holdings->balance = QString::fromUtf8(row.balance).toLongLong();
    holdings->stall = row.stall;
    holdings->meanwhile = row.meanwhile;
    holdings->listEndpoint = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    holdings->records.append(fundRecord(QStringLiteral("提现"), -3000, QStringLiteral("提现至中国农业银行(尾号8903)")));
    const QDateTime now = QDateTime::currentDateTime();
    if (row.known == Known::IdenticalOrder)
        holdings->orders.append(storeOrder(QStringLiteral("2026121500000001"), minuteText(now)));
    if (row.known == Known::IdenticalOrderInTheServersLaterClock)
        holdings->orders.append(storeOrder(QStringLiteral("2026121500000001"), minuteText(now.addSecs(8 * 3600))));
    if (row.known == Known::IdenticalWithdrawal)
        holdings->records.prepend(fundRecord(QStringLiteral("提现"), -1050, QStringLiteral("提现至中国农业银行(尾号8903)")));
    serve(holdings);
    const bool prepare = paying && holdings->balance < 1;

    QPointer<ViewController> page;
    QPointer<QPushButton> confirm;
    QPointer<QLabel> outcome;
    if (paying) {
        QVPayNowViewController *pay = openStorePayment();
        page = pay;
        confirm = pay->confirmPayBtn();
        outcome = pay->outcomeLabel();
        tap(confirm);
    } else {
        QVWithDrawViewController *withdraw = openWithdrawal();
        page = withdraw;
        confirm = withdraw->confirmBtn();
        outcome = withdraw->outcomeLabel();
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
        tap(confirm);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    const RecordedRequest sent = moneyRequests().first();
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome && outcome->isVisible(); }, 5000));
    EXPECT_EQ(moneyRequests().size(), 1) << "the transport sent the request again by itself";
    if (paying) {
        EXPECT_EQ(sent.form.value(QStringLiteral("accountType")), prepare ? QStringLiteral("0") : QStringLiteral("3"));
        EXPECT_EQ(sent.form.value(QStringLiteral("totalFee")), QStringLiteral("2970"));
    } else {
        EXPECT_EQ(sent.form.value(QStringLiteral("amount")), QStringLiteral("1050"));
    }
    auto moves = [&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->moves;
    };

    if (prepare) {
        // A prepare makes no order and moves no money: its lost answer is a payment not made.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome && outcome->isVisible() && outcome->text() == kPrepareLost; }, 5000));
        EXPECT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
        EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("支付成功")));
        EXPECT_TRUE(confirm->isEnabled());
        tap(confirm);
        EXPECT_TRUE(QTest::qWaitFor([&] { return prepareRequests().size() == 2; }, 3000)) << "the user may pay again";
        EXPECT_TRUE(QTest::qWaitFor([] { return AlipayService::shared().orders().size() == 1; }, 3000));
        EXPECT_EQ(moves(), 0);
        server.release();
        return;
    }

    // Past the deadline: the server may have moved the money, so the page checks before anything
    // else, and its line is the only message: no layer says it failed while the money may move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome && outcome->isVisible(); }, 5000));
    EXPECT_EQ(outcome->text(), paying ? kPayChecking : kWithdrawChecking);
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_FALSE(Hud::shownTexts().contains(BaseNetApi::kConnectFailedText));
    // The first look waits until the lost request's connection is closed, so a server that
    // carries out requests only for a sender still there has dropped it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->goneAtFirstLook.has_value();
    }, 3000));
    const bool dropped = row.stall == Stall::DoneAndDropped || row.stall == Stall::UndoneAndDropped;
    EXPECT_EQ(holdings->goneAtFirstLook.value_or(0), dropped ? 0 : 1) << "the lost request's connection was still open when the check began";
    ASSERT_FALSE(requestsTo(holdings->listEndpoint).isEmpty()) << "the check reads the newest entries of the list";
    EXPECT_EQ(requestsTo(holdings->listEndpoint).last().arguments().value(QStringLiteral("page")), QStringLiteral("1"));

    // Until both looks found nothing of it, the request might still be carried out.
    bool secondLookHeld = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        secondLookHeld = holdings->secondLookHeld;
        return secondLookHeld || page.isNull() || nav->topViewController() != page;
    }, 5000));
    if (secondLookHeld) {
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(outcome->text(), paying ? kPayChecking : kWithdrawChecking) << "told before the request could no longer be carried out";
        EXPECT_FALSE(confirm->isEnabled());
        QTest::mouseClick(confirm, Qt::LeftButton);
        ASSERT_FALSE(driver->screenshot(QStringLiteral("lost-answer-between-looks-%1").arg(QLatin1String(row.name))).isEmpty());
        EXPECT_EQ(moneyRequests().size(), 1) << "nothing was sent again while the outcome was unknown";
        server.release();
    }

    switch (row.then) {
    case Then::Done:
        EXPECT_TRUE(hudShown(paying ? QStringLiteral("支付成功") : kWithdrawn));
        EXPECT_TRUE(waitUntilBackAtRoot()) << "the page goes back as after a success";
        EXPECT_EQ(moneyRequests().size(), 1);
        EXPECT_EQ(moves(), 1);
        break;
    case Then::MayRetry: {
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome && outcome->text() == (paying ? kPayNothingHappened : kWithdrawNothingHappened); }, 3000));
        EXPECT_TRUE(confirm->isEnabled());
        EXPECT_EQ(moves(), 0);
        ASSERT_FALSE(driver->screenshot(QStringLiteral("lost-answer-nothing-%1").arg(QLatin1String(row.name))).isEmpty());
        tap(confirm);
        EXPECT_TRUE(hudShown(paying ? QStringLiteral("支付成功") : kWithdrawn)) << "once nothing happened the user may send it again";
        EXPECT_TRUE(waitUntilBackAtRoot());
        EXPECT_EQ(moneyRequests().size(), 2);
        EXPECT_EQ(moves(), 1) << "one move in all";
        break;
    }
    }
    for (const QString &done : {QStringLiteral("支付成功"), kWithdrawn})
        EXPECT_LE(Hud::shownTexts().count(done), 1) << done.toStdString();
    EXPECT_FALSE(Hud::shownTexts().contains(BaseNetApi::kConnectFailedText)) << "a failure was told while the money might still move";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LostAnswerTest,
    ::testing::Values(
        // A stalled server answers the check's first reads before the held request.
        LostAnswerCase{"payStalledServerCarriesItOutLate", MoneyPage::Pay, "12850", Stall::CarriesOutLate, Meanwhile::Nothing, Known::Nothing, Then::Done},
        LostAnswerCase{"payStalledServerDropsItForAGoneSender", MoneyPage::Pay, "12850", Stall::DropsForAGoneSender, Meanwhile::Nothing, Known::Nothing, Then::MayRetry},
        LostAnswerCase{"withdrawStalledServerCarriesItOutLate", MoneyPage::Withdraw, "12850", Stall::CarriesOutLate, Meanwhile::Nothing, Known::Nothing, Then::Done},
        LostAnswerCase{"withdrawStalledServerDropsItForAGoneSender", MoneyPage::Withdraw, "12850", Stall::DropsForAGoneSender, Meanwhile::Nothing, Known::Nothing, Then::MayRetry},
        // Carried out before the answer was lost: its own order or record is the proof.
        LostAnswerCase{"payItsOwnOrder", MoneyPage::Pay, "12850", Stall::CarriesOutAtOnce, Meanwhile::Nothing, Known::IdenticalOrder, Then::Done},
        LostAnswerCase{"withdrawItsOwnRecord", MoneyPage::Withdraw, "12850", Stall::CarriesOutAtOnce, Meanwhile::Nothing, Known::Nothing, Then::Done},
        LostAnswerCase{"withdrawARecordLikeOneKnownBefore", MoneyPage::Withdraw, "12850", Stall::CarriesOutAtOnce, Meanwhile::Nothing, Known::IdenticalWithdrawal, Then::Done},
        // An order made before this payment is never taken for it, whatever its time says.
        LostAnswerCase{"payAnEarlierIdenticalOrder", MoneyPage::Pay, "12850", Stall::DropsForAGoneSender, Meanwhile::Nothing, Known::IdenticalOrder, Then::MayRetry},
        LostAnswerCase{"payAnOrderStampedInTheServersLaterClock", MoneyPage::Pay, "12850", Stall::DropsForAGoneSender, Meanwhile::Nothing, Known::IdenticalOrderInTheServersLaterClock, Then::MayRetry},
        LostAnswerCase{"payALostPrepare", MoneyPage::Pay, "0", Stall::DropsForAGoneSender, Meanwhile::Nothing, Known::IdenticalOrder, Then::MayRetry},
        // Another device moves money meanwhile: the balance is only a second witness.
        LostAnswerCase{"withdrawACreditLandsAsItIsCarriedOut", MoneyPage::Withdraw, "12850", Stall::CarriesOutAtOnce, Meanwhile::Credit, Known::Nothing, Then::Done},
        LostAnswerCase{"withdrawACreditLandsAndNothingMoves", MoneyPage::Withdraw, "12850", Stall::DropsForAGoneSender, Meanwhile::Credit, Known::Nothing, Then::MayRetry},
        // A balance moved for a reason the user's own records show is no reason to stay undecided.
        LostAnswerCase{"withdrawADebitElsewhereOfTheSameAmount", MoneyPage::Withdraw, "12850", Stall::DropsForAGoneSender, Meanwhile::DebitOfTheAmount, Known::Nothing, Then::MayRetry},
        LostAnswerCase{"withdrawADebitElsewhereOfAnotherAmount", MoneyPage::Withdraw, "12850", Stall::DropsForAGoneSender, Meanwhile::DebitOfAnotherAmount, Known::Nothing, Then::MayRetry},
        LostAnswerCase{"payADebitElsewhereOfTheSameAmount", MoneyPage::Pay, "12850", Stall::DropsForAGoneSender, Meanwhile::DebitOfTheAmount, Known::Nothing, Then::MayRetry},
        // A deal bought at the same store for the same total is no store payment's proof.
        LostAnswerCase{"payADealOrderOfTheSameStoreAndTotal", MoneyPage::Pay, "12850", Stall::DropsForAGoneSender, Meanwhile::DealOfTheSameStoreAndTotal, Known::Nothing, Then::MayRetry},
        // The connection drops once the server has read the request: the transport does not
        // send it again by itself, and the page finds out as after any lost answer.
        LostAnswerCase{"payTheConnectionDropsOnceItIsCarriedOut", MoneyPage::Pay, "12850", Stall::DoneAndDropped, Meanwhile::Nothing, Known::Nothing, Then::Done},
        LostAnswerCase{"payTheConnectionDropsBeforeItIsCarriedOut", MoneyPage::Pay, "12850", Stall::UndoneAndDropped, Meanwhile::Nothing, Known::Nothing, Then::MayRetry},
        LostAnswerCase{"withdrawTheConnectionDropsOnceItIsCarriedOut", MoneyPage::Withdraw, "12850", Stall::DoneAndDropped, Meanwhile::Nothing, Known::Nothing, Then::Done},
        LostAnswerCase{"withdrawTheConnectionDropsBeforeItIsCarriedOut", MoneyPage::Withdraw, "12850", Stall::UndoneAndDropped, Meanwhile::Nothing, Known::IdenticalWithdrawal, Then::MayRetry},
        LostAnswerCase{"payALostPrepareWhoseConnectionDrops", MoneyPage::Pay, "0", Stall::UndoneAndDropped, Meanwhile::Nothing, Known::Nothing, Then::MayRetry}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- what the server holds cannot be read before sending ----------------------------------------

struct UnreadCase
{
    const char *name;
    MoneyPage page;
    const char *endpoint;
    bool refused; // else a transport failure
};

void PrintTo(const UnreadCase &row, std::ostream *os)
{
    *os << row.name;
}

class UnreadHoldingsTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<UnreadCase>
{
};

// Without what the server held before, a lost answer could not be judged: nothing is sent.
TEST_P(UnreadHoldingsTest, NothingIsSentAndTheUserMayTryAgain)
{
    const UnreadCase &row = GetParam();
    signInWith(QStringLiteral("12850"));
    QPointer<QPushButton> confirm;
    if (row.page == MoneyPage::Pay) {
        QVPayNowViewController *pay = openStorePayment();
        confirm = pay->confirmPayBtn();
    } else {
        QVWithDrawViewController *withdraw = openWithdrawal();
        confirm = withdraw->confirmBtn();
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
    }
    const QString endpoint = QString::fromUtf8(row.endpoint);
    const int before = int(requestsTo(endpoint).size());
    server.setReply(endpoint, row.refused ? Reply::envelope(QStringLiteral("1"), QStringLiteral("查询失败")) : Reply::httpStatus(500));
    tap(confirm);
    ASSERT_TRUE(waitForRequests(endpoint, before + 1));
    EXPECT_TRUE(hudShown(row.refused ? QStringLiteral("查询失败") : BaseNetApi::kConnectFailedText));
    EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    EXPECT_TRUE(moneyRequests().isEmpty());
    ASSERT_FALSE(confirm.isNull()) << "the page stays";
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(driver->findByName(QStringLiteral("loadingView")), nullptr) << "the loading panel went";

    server.setReply(endpoint, endpoint == QLatin1String("getUserInfo") ? Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("12850")}})
                                                                       : Reply::ok());
    tap(confirm);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadHoldingsTest,
                         ::testing::Values(UnreadCase{"payOrdersUnread", MoneyPage::Pay, "getMyPosts", false},
                                           UnreadCase{"payUserRefused", MoneyPage::Pay, "getUserInfo", true},
                                           UnreadCase{"withdrawRecordsRefused", MoneyPage::Withdraw, "getTopUpListForUser", true},
                                           UnreadCase{"withdrawUserUnread", MoneyPage::Withdraw, "getUserInfo", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A check stays unconfirmed only while its looks go unanswered; once they are, it decides.
class UnansweredLooksTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<MoneyPage>
{
};

TEST_P(UnansweredLooksTest, ACheckThatGetsNoAnswerLetsTheUserCheckAgainButNotPayOrWithdraw)
{
    const bool paying = GetParam() == MoneyPage::Pay;
    signInWith(QStringLiteral("12850"));
    const QString list = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    const QString money = paying ? QStringLiteral("postPayForStore") : QStringLiteral("withDraw");
    server.setReply(list, Reply::ok(listData({})));
    QPointer<QPushButton> confirm;
    QPointer<QLabel> outcome;
    std::function<bool()> unknown;
    if (paying) {
        QVPayNowViewController *pay = openStorePayment();
        confirm = pay->confirmPayBtn();
        outcome = pay->outcomeLabel();
        unknown = [pay] { return pay->isOutcomeUnknown(); };
    } else {
        QVWithDrawViewController *withdraw = openWithdrawal();
        confirm = withdraw->confirmBtn();
        outcome = withdraw->outcomeLabel();
        unknown = [withdraw] { return withdraw->isOutcomeUnknown(); };
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
    }
    server.setReply(money, Reply::ok().heldUntilReleased());
    tap(confirm);
    ASSERT_TRUE(waitForRequests(money, 1));
    server.setReply(list, Reply::httpStatus(500));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->text() == kCheckAgain; }, 5000));
    EXPECT_EQ(outcome->text(), paying ? kPayUnconfirmed : kWithdrawUnconfirmed);
    EXPECT_TRUE(unknown());
    EXPECT_TRUE(confirm->isEnabled()) << "the user may look again";
    const int checks = int(requestsTo(list).size());
    server.setReply(list, Reply::ok(listData({})));
    tap(confirm);
    ASSERT_TRUE(waitForRequests(list, checks + 2)) << "checking again looks twice";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unknown(); }, 3000));
    EXPECT_EQ(confirm->text(), paying ? QStringLiteral("确认支付") : QStringLiteral("确认提现"));
    EXPECT_EQ(outcome->text(), paying ? kPayNothingHappened : kWithdrawNothingHappened);
    EXPECT_EQ(requestsTo(money).size(), 1) << "checking again sends nothing";
    server.release();
}

INSTANTIATE_TEST_SUITE_P(Table, UnansweredLooksTest, ::testing::Values(MoneyPage::Pay, MoneyPage::Withdraw),
                         [](const auto &info) { return info.param == MoneyPage::Pay ? std::string("pay") : std::string("withdraw"); });

// ---- a 200 answer that is not a JSON object on the three money pages ----------------------------

struct NotJsonCase
{
    const char *name;
    MoneyPage page;
    const char *body;
};

void PrintTo(const NotJsonCase &row, std::ostream *os)
{
    *os << row.name;
}

class NotJsonTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<NotJsonCase>
{
};

TEST_P(NotJsonTest, TheUserIsToldTheRequestFailedAndNothingCountsAsDone)
{
    const NotJsonCase &row = GetParam();
    signInWith(QStringLiteral("12850"));
    server.setReply(QStringLiteral("getMyPosts"), Reply::ok(listData({})));
    const Reply notJson = Reply::raw(QByteArray(row.body));
    ViewController *page = nullptr;
    switch (row.page) {
    case MoneyPage::Pay: {
        server.setReply(QStringLiteral("postPayForStore"), notJson);
        QVPayNowViewController *pay = openStorePayment();
        page = pay;
        tap(pay->confirmPayBtn());
        // The server may have charged: it is looked into before the user may pay again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pay->outcomeLabel()->text() == kPayNothingHappened; }, 3000));
        break;
    }
    case MoneyPage::Withdraw: {
        server.setReply(QStringLiteral("withDraw"), notJson);
        QVWithDrawViewController *withdraw = openWithdrawal();
        page = withdraw;
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
        tap(withdraw->confirmBtn());
        ASSERT_TRUE(QTest::qWaitFor([&] { return withdraw->outcomeLabel()->text() == kWithdrawNothingHappened; }, 3000));
        break;
    }
    case MoneyPage::Bind: {
        server.setReply(QStringLiteral("bindBankCard"), notJson);
        auto *bind = new QVBindBankCardViewController;
        push(bind);
        page = bind;
        typeInto(bind->nameTF(), QStringLiteral("张三"));
        typeInto(bind->personalIdTF(), kIdNumber);
        typeInto(bind->cardIdTf(), QStringLiteral("6222020200112347"));
        typeInto(bind->codeTF(), kCode);
        tap(bind->bindBtn());
        ASSERT_TRUE(waitForRequests(QStringLiteral("bindBankCard"), 1));
        break;
    }
    }
    if (row.page == MoneyPage::Bind)
        EXPECT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
    else
        EXPECT_FALSE(Hud::shownTexts().contains(BaseNetApi::kConnectFailedText)) << "the page's own line tells what came of the money";
    EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    EXPECT_EQ(nav->topViewController(), page) << "the page stays, as after any failed request";
    for (const QString &done : {QStringLiteral("支付成功"), QStringLiteral("绑定成功"), kWithdrawn})
        EXPECT_FALSE(Hud::shownTexts().contains(done)) << done.toStdString();
    EXPECT_EQ(bankCardNum(), QStringLiteral("1"));
    EXPECT_EQ(heldBalance(), QStringLiteral("12850"));
}

INSTANTIATE_TEST_SUITE_P(Table, NotJsonTest,
                         ::testing::Values(NotJsonCase{"payHtml", MoneyPage::Pay, "<html>busy</html>"},
                                           NotJsonCase{"payEmpty", MoneyPage::Pay, ""},
                                           NotJsonCase{"withdrawHtml", MoneyPage::Withdraw, "<html>busy</html>"},
                                           NotJsonCase{"withdrawArray", MoneyPage::Withdraw, R"([{"success":"0"}])"},
                                           NotJsonCase{"bindHtml", MoneyPage::Bind, "<html>busy</html>"},
                                           NotJsonCase{"bindText", MoneyPage::Bind, "OK"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the user leaves the page while the money may still move --------------------------------

enum class LeaveWhile { TheAnswerIsHeld, TheCheckRuns };

struct LeaveCase
{
    const char *name;
    MoneyPage page;
    LeaveWhile leave;
    Stall stall;
    const char *verdict; // what the page the user went to tells
    int moves;           // once the second request went too
};

void PrintTo(const LeaveCase &row, std::ostream *os)
{
    *os << row.name;
}

class LeaveDuringCheckTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<LeaveCase>
{
};

// A lost answer is followed to its end whichever page the user is on: the verdict reaches them
// there, and no payment or withdrawal goes until it is in, so the money moves once.
TEST_P(LeaveDuringCheckTest, TheVerdictReachesTheUserAndNothingElseIsSentUntilThen)
{
    const LeaveCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    auto holdings = std::make_shared<Holdings>();
    holdings->stall = row.stall;
    holdings->listEndpoint = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    serve(holdings);
    auto moves = [&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->moves;
    };

    QPointer<ViewController> first = openPage(row.page);
    startMoneyRequest(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    if (row.leave == LeaveWhile::TheCheckRuns) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(first)->text() == (paying ? kPayChecking : kWithdrawChecking); }, 5000));
    }
    goBack();
    // The check goes on without its page: its first look comes, and the server goes on with the
    // held request only then. (Opened before, the next page's own refresh of the user would be
    // taken for the look's.)
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->resolved;
    }, 8000));

    // Another page of the same kind: it says that the last one is still being checked and sends nothing.
    QPointer<ViewController> second = openPage(row.page);
    QPointer<QPushButton> confirm = confirmOf(second);
    QPointer<QLabel> outcome = outcomeOf(second);
    const QString open = paying ? QStringLiteral("上一笔支付的结果正在查询,请稍候…") : QStringLiteral("上一笔提现的结果正在查询,请稍候…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->isVisible() && outcome->text() == open; }, 3000)) << outcome->text().toStdString();
    EXPECT_FALSE(confirm->isEnabled());
    if (auto *withdraw = qobject_cast<QVWithDrawViewController *>(second.data()))
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("left-page-second-waits-%1").arg(QLatin1String(row.name))).isEmpty());

    // The held request is let go after the first look; the second look waits to be released.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->secondLookHeld;
    }, 8000));
    EXPECT_EQ(moneyRequests().size(), 1) << "a second money request went while the first one's outcome was open";
    EXPECT_FALSE(confirm->isEnabled());
    server.release();

    // Money that moved is told by an alert the user closes; a request not found by the HUD.
    const QString verdict = QString::fromUtf8(row.verdict);
    EXPECT_TRUE(row.moves == 2 ? alertToldAndClosed(verdict) : hudShown(verdict, 5000)) << "the verdict reaches the page the user is on";
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm && confirm->isEnabled() && !outcome->isVisible(); }, 3000));
    EXPECT_EQ(nav->topViewController(), second.data()) << "the page the user is on stays";
    EXPECT_FALSE(Hud::shownTexts().contains(BaseNetApi::kConnectFailedText));

    // Now the user may pay or withdraw again, once.
    tap(confirm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 5000));
    EXPECT_TRUE(hudShown(paying ? QStringLiteral("支付成功") : kWithdrawn));
    EXPECT_EQ(moves(), row.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeaveDuringCheckTest,
    ::testing::Values(
        LeaveCase{"payHeldCarriedOutLate", MoneyPage::Pay, LeaveWhile::TheAnswerIsHeld, Stall::CarriesOutLate, "上一笔支付(¥29.70)已成功", 2},
        LeaveCase{"payHeldDroppedForTheGoneSender", MoneyPage::Pay, LeaveWhile::TheAnswerIsHeld, Stall::DropsForAGoneSender, "未查到上一笔支付,可重新支付", 1},
        LeaveCase{"payCheckingCarriedOutLate", MoneyPage::Pay, LeaveWhile::TheCheckRuns, Stall::CarriesOutLate, "上一笔支付(¥29.70)已成功", 2},
        LeaveCase{"withdrawHeldCarriedOutLate", MoneyPage::Withdraw, LeaveWhile::TheAnswerIsHeld, Stall::CarriesOutLate,
                  "上一笔提现(¥10.50)已提交成功", 2},
        LeaveCase{"withdrawCheckingDroppedForTheGoneSender", MoneyPage::Withdraw, LeaveWhile::TheCheckRuns, Stall::DropsForAGoneSender,
                  "未查到上一笔提现,可重新提交", 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A money request whose outcome is open or not found when the client is killed is kept on disk
// for its user: started again, the client holds that user back as before, looks once they sign
// in, and tells them what became of it; the money moves once. Another user is not held back.
#include "LostMoneyAnswerFixture.h"

#include "orders/MoneyGate.h"
#include "platform/Alert.h"

#include <QJsonDocument>

#include <optional>

namespace {

using namespace LostMoney;

// What the server holds for the two users of the test, and what it does with the first money
// request: carries it out on arrival with its answer held, or holds it on its way.
struct Account : Holdings
{
    // Whether the looks' lists are held until the test lets them go.
    bool looksHeld = false;
};

enum class AtTheKill {
    Open,    // carried out on arrival; its answer is still held when the client is killed
    NotFound // held on its way while the looks found nothing; carried out while the client is stopped
};

struct RestartCase
{
    const char *name;
    MoneyPage page;
    AtTheKill atTheKill;
};

void PrintTo(const RestartCase &row, std::ostream *os)
{
    *os << row.name;
}

class RestartFixture : public LostMoneyAnswerFixture
{
protected:
    void serveAccount(AtTheKill atTheKill)
    {
        signInAs(QStringLiteral("SID-A"));
        std::shared_ptr<Account> held = account;
        const QJsonObject card = cardData();
        server.setHandler([held, atTheKill, card](const RecordedRequest &request) {
            Account &a = *held;
            std::lock_guard<std::mutex> lock(a.mutex);
            const QString &endpoint = request.endpoint;
            if (std::optional<Reply> read = readAnswer(request, card, QString::number(a.balance), a.orders, a.records)) {
                const bool isList = endpoint == QLatin1String("getMyPosts") || endpoint == QLatin1String("getTopUpListForUser");
                return a.looksHeld && isList ? read->heldUntilReleased() : *read;
            }
            if (endpoint != QLatin1String("withDraw") && !endpoint.startsWith(QLatin1String("postPayFor")))
                return Reply::ok();
            if (a.stalled) {
                a.carryOut(request);
                return Reply::ok();
            }
            a.stalled = true;
            if (atTheKill == AtTheKill::Open) {
                a.carryOut(request);
                return Reply::ok().heldUntilReleased();
            }
            return heldThenCarriedOut(held, request);
        });
    }
    // The user signs in with `session`, as a sign-in does.
    static void signInAs(const QString &session, const QString &userName = QStringLiteral("pmq_sample"))
    {
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("userName"), userName},
                                                                            {QStringLiteral("phone"), QStringLiteral("13800138000")},
                                                                            {QStringLiteral("sessionId"), session},
                                                                            {QStringLiteral("balance"), QStringLiteral("12850")}}));
    }
    void holdTheLooks(bool held)
    {
        std::lock_guard<std::mutex> lock(account->mutex);
        account->looksHeld = held;
    }

    std::shared_ptr<Account> account = std::make_shared<Account>();
};

class MoneyOutcomeRestartTest : public RestartFixture, public ::testing::WithParamInterface<RestartCase>
{
};

TEST_P(MoneyOutcomeRestartTest, TheOwnerIsHeldBackAndToldOnceTheyAreSignedInAgain)
{
    const RestartCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    serveAccount(row.atTheKill);
    QPointer<ViewController> page = openPage(row.page);
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    EXPECT_TRUE(onDisk()) << "a kill now would forget the request";
    if (row.atTheKill == AtTheKill::NotFound) {
        const QString notFound = paying ? kPayNothingHappened : kWithdrawNothingHappened;
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == notFound; }, 8000));
        EXPECT_TRUE(onDisk()) << "a request not found is still looked for after a restart";
    }
    killTheClient();
    // While the client is stopped, a request held on its way reaches the server.
    if (row.atTheKill == AtTheKill::NotFound) {
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return account->movesMade() == 1; }, 3000));
    }

    startAgain();
    holdTheLooks(true);
    signInAs(QStringLiteral("SID-A2"));
    const QString told = paying ? QStringLiteral("上一笔支付(¥29.70)已成功") : QStringLiteral("上一笔提现(¥10.50)已提交成功");
    if (row.atTheKill == AtTheKill::Open) {
        // Held back on any money page until the looks are answered; a tap sends nothing.
        QPointer<ViewController> again = openPage(MoneyPage::Pay);
        const QString held = paying ? QStringLiteral("上一笔支付的结果正在查询,请稍候…") : QStringLiteral("上一笔提现的结果正在查询,请稍候…");
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(again)->text() == held; }, 3000)) << outcomeOf(again)->text().toStdString();
        EXPECT_FALSE(confirmOf(again)->isEnabled());
        QTest::mouseClick(confirmOf(again), Qt::LeftButton);
        ASSERT_FALSE(driver->screenshot(QStringLiteral("restart-held-%1").arg(QLatin1String(row.name))).isEmpty());
        QTest::qWait(100);
        EXPECT_EQ(moneyRequests().size(), 1) << "a tap after the restart paid again";
    }
    holdTheLooks(false);
    server.release();
    EXPECT_TRUE(alertToldAndClosed(told)) << "the user never learnt what became of the request";
    MoneyGate *gate = MoneyGate::running();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([gate] { return gate->followedOf(AnswerOwner::signedInNow()).isEmpty(); }, 3000));
    EXPECT_FALSE(onDisk()) << "a request whose outcome is known is kept no more";
    EXPECT_EQ(account->movesMade(), 1);
    EXPECT_EQ(moneyRequests().size(), 1);
    EXPECT_EQ(requestsTo(paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser")).last().arguments().value(QStringLiteral("sessionId")),
              QStringLiteral("SID-A2"));
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyOutcomeRestartTest,
                         ::testing::Values(RestartCase{"payOpen", MoneyPage::Pay, AtTheKill::Open},
                                           RestartCase{"withdrawOpen", MoneyPage::Withdraw, AtTheKill::Open},
                                           RestartCase{"payNotFound", MoneyPage::Pay, AtTheKill::NotFound},
                                           RestartCase{"withdrawNotFound", MoneyPage::Withdraw, AtTheKill::NotFound}),
                         [](const auto &info) { return std::string(info.param.name); });

// After a restart another user signed in on the client is not held back by the first user's
// open request, nor does it clear it: the first user is held back once signed in again.
TEST_F(MoneyOutcomeRestartTest, AnotherUserNeitherWaitsForNorClearsWhatTheLastRunLeftOpen)
{
    serveAccount(AtTheKill::Open);
    QPointer<ViewController> page = openPage(MoneyPage::Pay);
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    killTheClient();
    const qsizetype ordersRead = requestsTo(QStringLiteral("getMyPosts")).size();

    startAgain();
    holdTheLooks(true);
    signInAs(QStringLiteral("SID-B"), QStringLiteral("pmq_linyi"));
    QPointer<ViewController> theirs = openPage(MoneyPage::Pay);
    EXPECT_FALSE(outcomeOf(theirs)->isVisible()) << outcomeOf(theirs)->text().toStdString();
    EXPECT_TRUE(confirmOf(theirs)->isEnabled());
    QTest::qWait(100);
    EXPECT_EQ(requestsTo(QStringLiteral("getMyPosts")).size(), ordersRead) << "the first user's looks ran for another user";
    EXPECT_TRUE(onDisk());

    killTheClient();
    startAgain();
    signInAs(QStringLiteral("SID-A3"));
    QPointer<ViewController> again = openPage(MoneyPage::Pay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(again)->text() == QStringLiteral("上一笔支付的结果正在查询,请稍候…"); }, 3000));
    holdTheLooks(false);
    server.release();
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功")));
    EXPECT_EQ(account->movesMade(), 1);
}

// The gate is made once, as the client starts: a start while one runs hands back that gate, so
// what the last run left is read back once and followed by one gate alone.
TEST_F(MoneyOutcomeRestartTest, AStartWhileTheGateRunsHandsBackThatGate)
{
    serveAccount(AtTheKill::Open);
    QPointer<ViewController> page = openPage(MoneyPage::Pay);
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    killTheClient();
    EXPECT_EQ(MoneyGate::running(), nullptr) << "a gate outlived the kill";

    MoneyGate *gate = MoneyGate::start();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(MoneyGate::running(), gate);
    EXPECT_EQ(MoneyGate::start(), gate) << "a second start made a second gate";
    EXPECT_EQ(GlobalData::sharedInstance()->findChildren<MoneyGate *>().size(), 1);
    signInAs(QStringLiteral("SID-A2"));
    EXPECT_EQ(gate->followedOf(AnswerOwner::signedInNow()).size(), 1) << "what the last run left is not followed once";
    server.release();
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功")));
    EXPECT_TRUE(QTest::qWaitFor([gate] { return gate->followedOf(AnswerOwner::signedInNow()).isEmpty(); }, 3000));
    EXPECT_EQ(account->movesMade(), 1);
}

// What the last run left whose looks are over by now, or that no look can ever settle (its
// reading before holds entries the server never had): it holds its user no more once its one
// look at their sign-in cannot tell. They are told it could not be confirmed and where to see it,
// and may pay again. One whose looks still run holds them back as before.
struct LeftCase
{
    const char *name;
    int version;
    const char *state;
    // When it went, seconds before now (none: not kept, as before version 4).
    std::optional<int> secondsAgo;
    // Told by an alert once its user signs in (nullptr: still held back, the page says so).
    const char *told;
};

void PrintTo(const LeftCase &row, std::ostream *os)
{
    *os << row.name;
}

class LeftByTheLastRunTableTest : public RestartFixture, public ::testing::WithParamInterface<LeftCase>
{
protected:
    // A store payment of ¥29.70 from the balance, as a run kept it, whose reading before holds
    // `madeUp` orders and balance records the server never had.
    static QByteArray document(const LeftCase &row, int madeUp)
    {
        QJsonArray orders;
        QJsonArray records;
        for (int i = 0; i < madeUp; ++i) {
            const QString time = QStringLiteral("2026-11-%1 12:%2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            orders.append(QJsonObject{{QStringLiteral("orderId"), QStringLiteral("MADEUP%1").arg(i, 6, 10, QLatin1Char('0'))},
                                      {QStringLiteral("storeId"), kStoreId},
                                      {QStringLiteral("commodityId"), QString()},
                                      {QStringLiteral("totalPrices"), QStringLiteral("29.70")},
                                      {QStringLiteral("time"), time},
                                      {QStringLiteral("orderType"), QStringLiteral("2")},
                                      {QStringLiteral("status"), QStringLiteral("2")}});
            records.append(QJsonObject{{QStringLiteral("time"), time},
                                       {QStringLiteral("type"), QStringLiteral("0")},
                                       {QStringLiteral("status"), QStringLiteral("余额支付")},
                                       {QStringLiteral("price"), QStringLiteral("-2970")},
                                       {QStringLiteral("comment"), QStringLiteral("老沂蒙火锅")}});
        }
        QJsonObject followed{{QStringLiteral("user"), QStringLiteral("pmq_sample")},
                             {QStringLiteral("kind"), QStringLiteral("payment")},
                             {QStringLiteral("fen"), QStringLiteral("2970")},
                             {QStringLiteral("trace"), QJsonObject{{QStringLiteral("what"), QStringLiteral("storePayment")},
                                                                   {QStringLiteral("fen"), QStringLiteral("2970")},
                                                                   {QStringLiteral("storeId"), kStoreId},
                                                                   {QStringLiteral("activityId"), QString()},
                                                                   {QStringLiteral("balanceFen"), QStringLiteral("2970")}}},
                             {QStringLiteral("before"), QJsonObject{{QStringLiteral("orders"), orders}, {QStringLiteral("records"), records}}},
                             {QStringLiteral("state"), QString::fromLatin1(row.state)},
                             {QStringLiteral("laterLooks"), 1}};
        if (row.secondsAgo)
            followed.insert(QStringLiteral("sentAt"),
                            QDateTime::currentDateTimeUtc().addSecs(-*row.secondsAgo).toString(Qt::ISODateWithMs));
        return QJsonDocument(QJsonObject{{QStringLiteral("version"), row.version}, {QStringLiteral("followed"), QJsonArray{followed}}})
            .toJson(QJsonDocument::Compact);
    }
};

TEST_P(LeftByTheLastRunTableTest, HoldsItsUserOnlyWhileItsLooksRun)
{
    const LeftCase &row = GetParam();
    serveAccount(AtTheKill::Open);
    killTheClient();
    UserDefaults::standard().setObject(QString::fromUtf8(document(row, 600)), AppKeys::kMoneyOutcomes);
    startAgain();
    signInAs(QStringLiteral("SID-A2"));

    if (!row.told) {
        // Its looks still run: held back, and a tap sends nothing.
        QPointer<ViewController> page = openPage(MoneyPage::Pay);
        const QString held = QStringLiteral("上一笔支付的结果仍未确定,确定前不能再付款或提现");
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == held; }, 5000)) << outcomeOf(page)->text().toStdString();
        tap(confirmOf(page));
        QTest::qWait(200);
        EXPECT_TRUE(moneyRequests().isEmpty()) << "paid while an earlier payment may still move money";
        EXPECT_TRUE(onDisk());
        return;
    }
    EXPECT_TRUE(alertToldAndClosed(QString::fromUtf8(row.told), 8000)) << "its user was never told";
    MoneyGate *gate = MoneyGate::running();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([gate] { return gate->followedOf(AnswerOwner::signedInNow()).isEmpty(); }, 3000));
    EXPECT_FALSE(onDisk()) << "what can never be settled is kept for ever";
    // Free to go on: a new payment goes, the user's own choice.
    QPointer<ViewController> page = openPage(MoneyPage::Pay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
    EXPECT_FALSE(outcomeOf(page)->isVisible()) << outcomeOf(page)->text().toStdString();
    startMoneyRequest(page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 5000)) << "its user is still held";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeftByTheLastRunTableTest,
    ::testing::Values(LeftCase{"openOfAnOlderVersion", 3, "open", std::nullopt, "上一笔支付(¥29.70)的结果未能确认,请在我的订单中查看"},
                      LeftCase{"openLongAgo", 4, "open", 86400, "上一笔支付(¥29.70)的结果未能确认,请在我的订单中查看"},
                      LeftCase{"notFoundLongAgo", 4, "notFound", 3600, "上一笔支付(¥29.70)的结果未能确认,请在我的订单中查看"},
                      LeftCase{"openJustNow", 4, "open", 5, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

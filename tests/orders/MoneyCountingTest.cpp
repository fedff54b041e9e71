// Each new order or fund record proves one money request of all the user's requests that may have
// left it: a later look of a request not found never takes the order of the user's next request
// for its own, a known request's balance record is no other request's proof, the alert on money
// found moved says where the user sees it, and what a restart reads back that cannot be judged is
// told to its user and then holds nobody.
#include "LostMoneyAnswerFixture.h"

#include "orders/MoneyGate.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Timer.h"

#include <QEvent>
#include <QSet>

#include <algorithm>
#include <deque>

namespace {

using namespace LostMoney;

const QString kNoticePath = QStringLiteral("/sandbox/pay/notify");
const QString kPaid = QStringLiteral("支付成功");

// How the server meets one money request (or a sheet's notice), in the order they come.
enum class Fate {
    Answered,         // carries it out and answers
    UndoneAndDropped, // reads it whole, then the connection drops before anything was done
    DoneAndDropped,   // carries it out, then the connection drops without an answer
    DoneAndHeld,      // carries it out; its answer is held past the client's deadline
    DoneAndHeldWithTheLooks // the same, and the lists read after it wait for the test too
};

// The user's money as the server keeps it, and what it does with each money request.
struct Money
{
    Holdings held;
    // The fates of the next money requests; once they are used up every request is answered.
    std::deque<Fate> fates;
    // Whether the lists are answered only once the test lets them go.
    bool looksHeld = false;
};

// Every text a label was painted with while it showed: what the user saw of it.
class SeenLines : public QObject
{
public:
    explicit SeenLines(QLabel *label)
        : m_watched(label)
        , m_label(label)
    {
        label->installEventFilter(this);
    }
    [[nodiscard]] bool saw(const QString &text) const { return m_seen.contains(text); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared as a plain object: while the label is being destroyed it is no QLabel any more.
        if (watched == m_watched && event->type() == QEvent::Paint && m_label)
            m_seen.insert(m_label->text());
        return false;
    }

private:
    const QObject *m_watched;
    QPointer<QLabel> m_label;
    QSet<QString> m_seen;
};

class MoneyCountingTest : public LostMoneyAnswerFixture
{
protected:
    // The server answers from `money` for the user signed in with `balance`.
    void serveMoney(std::initializer_list<Fate> fates, const QString &balance = QStringLiteral("12850"))
    {
        money->held.balance = balance.toLongLong();
        money->fates = fates;
        signInUser(QStringLiteral("13800138000"), balance, QStringLiteral("1"));
        std::shared_ptr<Money> state = money;
        const QJsonObject card = cardData();
        server.setHandler([state, card](const RecordedRequest &request) { return answer(*state, card, request); });
    }
    static Reply answer(Money &m, const QJsonObject &card, const RecordedRequest &request)
    {
        Holdings &h = m.held;
        std::lock_guard<std::mutex> lock(h.mutex);
        const QString &endpoint = request.endpoint;
        if (endpoint == QLatin1String("getBoundBankCard"))
            return Reply::ok(card);
        if (endpoint == QLatin1String("getUserInfo"))
            return Reply::ok(QJsonObject{{QStringLiteral("balance"), QString::number(h.balance)}});
        if (endpoint == QLatin1String("getMyPosts") || endpoint == QLatin1String("getTopUpListForUser")) {
            const Reply list = Reply::ok(listPage(endpoint == QLatin1String("getMyPosts") ? h.orders : h.records, request));
            return m.looksHeld ? list.heldUntilReleased() : list;
        }
        const bool notice = request.path == kNoticePath;
        const bool moneyRequest = endpoint == QLatin1String("withDraw") || endpoint.startsWith(QLatin1String("postPayFor"));
        if (!notice && !moneyRequest)
            return Reply::ok();
        // A channel's prepare moves nothing: the sheet's notice settles it.
        if (moneyRequest && endpoint != QLatin1String("withDraw") && request.form.value(QStringLiteral("accountType")) != QLatin1String("3"))
            return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-%1").arg(h.moves + 7)}});
        const Fate fate = m.fates.empty() ? Fate::Answered : m.fates.front();
        if (!m.fates.empty())
            m.fates.pop_front();
        if (fate != Fate::UndoneAndDropped) {
            if (notice) {
                ++h.moves;
                h.orders.prepend(storeOrder(QStringLiteral("2026121621%1").arg(h.moves, 6, 10, QLatin1Char('0')),
                                            minuteText(QDateTime::currentDateTime())));
            } else {
                h.carryOut(request);
            }
        }
        const Reply done = notice ? Reply::ok(QJsonObject{{QStringLiteral("state"), QStringLiteral("paid")}}) : Reply::ok();
        switch (fate) {
        case Fate::Answered:
            return done;
        case Fate::UndoneAndDropped:
        case Fate::DoneAndDropped:
            return Reply::dropped();
        case Fate::DoneAndHeldWithTheLooks:
            m.looksHeld = true;
            return done.heldUntilReleased();
        case Fate::DoneAndHeld:
            return done.heldUntilReleased();
        }
        return done;
    }
    int movesMade() { return money->held.movesMade(); }
    // Lets the lists and every held answer go.
    void releaseAll()
    {
        {
            std::lock_guard<std::mutex> lock(money->held.mutex);
            money->looksHeld = false;
        }
        server.release();
    }
    // A pay page set up by `configure`, pushed once the page's reads are done.
    QVPayNowViewController *openPayPage(const std::function<void(QVPayNowViewController *)> &configure)
    {
        const int refreshes = int(requestsTo(QStringLiteral("getUserInfo")).size());
        auto *page = new QVPayNowViewController(MoneyGate::running());
        configure(page);
        push(page);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), refreshes + 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
        return page;
    }
    QVPayNowViewController *openStorePaymentOf(const QString &total)
    {
        return openPayPage([&total](QVPayNowViewController *page) {
            page->setStoreId(kStoreId);
            page->setTotalFee(total);
            page->setName(QStringLiteral("老沂蒙火锅"));
        });
    }
    // Confirms on the pay page with Alipay and chooses success on the sandbox's sheet.
    void payOnTheSheet(QVPayNowViewController *page)
    {
        tap(page->confirmPayBtn());
        ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
        QPushButton *success = ActionSheet::topSheet()->button(0);
        ASSERT_NE(success, nullptr);
        tap(success);
    }
    static bool alertTitled(const QString &title)
    {
        const QList<Alert *> alerts = Alert::visibleAlerts();
        return std::any_of(alerts.cbegin(), alerts.cend(), [&title](Alert *alert) { return alert->title() == title; });
    }

    std::shared_ptr<Money> money = std::make_shared<Money>();
};

// ---- a later look and the user's next request ---------------------------------------------------

// The first payment is not found and the user pays again at once; the second is carried out and
// its answer lost. When the first one's later look sees the second's order, either payment may
// have made it: the user is told that one of the two went through, never that the first did
// (which would invite paying for the second again) nor that the second was not found.
TEST_F(MoneyCountingTest, ALaterLookDoesNotTakeTheUsersNextRequestsOrder)
{
    serveMoney({Fate::UndoneAndDropped, Fate::DoneAndHeld});
    QPointer<QVPayNowViewController> page = openStorePayment();
    tap(page->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() == kPayNothingHappened; }, 8000))
        << page->outcomeLabel()->text().toStdString();
    EXPECT_EQ(movesMade(), 0);
    const int ordersRead = int(requestsTo(QStringLiteral("getMyPosts")).size());

    tap(page->confirmPayBtn());
    // From the tap on, the page shows the second payment: what it says of it is watched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() != kPayNothingHappened; }, 3000));
    SeenLines seen(page->outcomeLabel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 3000));
    ASSERT_EQ(movesMade(), 1);

    // The second one's look tells on the page; the first one's later look, due well before the
    // second's deadline, tells wherever the user is.
    const QString oneOfTwo = QStringLiteral("2笔¥29.70的支付中有1笔已成功,请勿重复支付");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && (seen.saw(oneOfTwo) || seen.saw(kPayNothingHappened)); }, 8000))
        << (page ? page->outcomeLabel()->text().toStdString() : std::string("the page went"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Alert::visibleAlerts().isEmpty(); }, 5000)) << "the first payment's later look told nothing";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("counting-one-of-two")).isEmpty());
    EXPECT_GE(requestsTo(QStringLiteral("getMyPosts")).size(), ordersRead + 3) << "the second's reads before, its look and the later look";
    EXPECT_FALSE(alertTitled(QStringLiteral("上一笔支付(¥29.70)已成功"))) << "the second payment's order was taken for the first's";
    for (Alert *alert : Alert::visibleAlerts())
        EXPECT_EQ(alert->title(), oneOfTwo);
    EXPECT_TRUE(seen.saw(oneOfTwo));
    EXPECT_FALSE(seen.saw(kPayNothingHappened)) << "the payment that went through was called not found";
    EXPECT_FALSE(Hud::shownTexts().contains(kPayNothingHappened));
    EXPECT_EQ(page->outcomeLabel()->text(), oneOfTwo);
    EXPECT_EQ(moneyRequests().size(), 2);
    EXPECT_EQ(movesMade(), 1);
}

// Treasure shares paid from the balance are not found and the user leaves them; a store payment
// of the same amount from the balance goes through and is answered. Its balance record looks just like the shares'
// would: the shares' later looks must not take it for theirs.
TEST_F(MoneyCountingTest, AKnownRequestsOwnRecordIsNotTakenAsAnothersProof)
{
    serveMoney({Fate::UndoneAndDropped});
    QPointer<QVPayNowViewController> shares = openShares();
    ASSERT_TRUE(shares->bottomView()->isHidden()) << "the balance pays the shares whole";
    tap(shares->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shares && shares->outcomeLabel()->text() == kPayNothingHappened; }, 8000))
        << shares->outcomeLabel()->text().toStdString();
    ASSERT_EQ(prepareRequests().last().endpoint, QStringLiteral("postPayForIndiana"));
    EXPECT_EQ(movesMade(), 0);
    // The user leaves the shares and pays at the store instead.
    goBack();

    QPointer<QVPayNowViewController> store = openStorePaymentOf(QStringLiteral("10.00"));
    tap(store->confirmPayBtn());
    EXPECT_TRUE(hudShown(kPaid, 5000));
    ASSERT_EQ(movesMade(), 1);
    ASSERT_EQ(prepareRequests().last().endpoint, QStringLiteral("postPayForStore"));

    // The shares' later looks run to their end, on a faster clock.
    Timer::setTimeScale(0.002);
    MoneyGate *gate = MoneyGate::running();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([gate] { return gate->followedOf(AnswerOwner::signedInNow()).isEmpty(); }, 12000));
    EXPECT_FALSE(alertTitled(QStringLiteral("上一笔支付(¥10.00)已成功"))) << "the store payment's balance record was taken for the shares'";
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    EXPECT_EQ(Hud::shownTexts().count(kPaid), 1);
    EXPECT_EQ(prepareRequests().size(), 2);
    EXPECT_EQ(movesMade(), 1);
}

// ---- where the alert sends the user -------------------------------------------------------------

enum class Paid { StoreFromTheBalance, SharesFromTheBalance, Withdrawal, StoreThroughTheSheet };

struct WhereCase
{
    const char *name;
    Paid paid;
    const char *title;
    const char *where;
};

void PrintTo(const WhereCase &row, std::ostream *os)
{
    *os << row.name;
}

class WhereToLookTest : public MoneyCountingTest, public ::testing::WithParamInterface<WhereCase>
{
};

// The request is carried out and its answer lost while the user leaves the page; a look finds it
// and the alert tells where what moved shows: the orders for a store payment, the fund records
// for what the balance paid alone, and no balance for what a channel paid whole.
TEST_P(WhereToLookTest, TheAlertSaysWhereToLookByWhatMoved)
{
    const WhereCase &row = GetParam();
    const bool sheet = row.paid == Paid::StoreThroughTheSheet;
    if (sheet) {
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    }
    serveMoney({Fate::DoneAndHeldWithTheLooks}, sheet ? QStringLiteral("0") : QStringLiteral("12850"));
    const QString list = row.paid == Paid::StoreFromTheBalance || sheet ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    switch (row.paid) {
    case Paid::StoreFromTheBalance:
        tap(openStorePayment()->confirmPayBtn());
        break;
    case Paid::SharesFromTheBalance:
        tap(openShares()->confirmPayBtn());
        break;
    case Paid::Withdrawal:
        startMoneyRequest(openWithdrawal());
        break;
    case Paid::StoreThroughTheSheet:
        payOnTheSheet(openStorePayment());
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return movesMade() == 1; }, 3000)) << "the request never reached the server";
    const int listReads = int(requestsTo(list).size());
    goBack();
    // The look comes once the answer is past its deadline; only then are its lists let go.
    ASSERT_TRUE(waitForRequests(list, listReads + 1, 5000));
    releaseAll();

    const QString title = QString::fromUtf8(row.title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertTitled(title); }, 5000)) << "the user was never told";
    const QList<Alert *> alerts = Alert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->message(), QString::fromUtf8(row.where));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("counting-where-%1").arg(QLatin1String(row.name))).isEmpty());
    EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("知道了")));
    EXPECT_EQ(movesMade(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhereToLookTest,
    ::testing::Values(WhereCase{"storeFromTheBalance", Paid::StoreFromTheBalance, "上一笔支付(¥29.70)已成功", "余额已更新,可在我的订单中查看"},
                      WhereCase{"sharesFromTheBalance", Paid::SharesFromTheBalance, "上一笔支付(¥10.00)已成功", "余额已更新,可在资金明细中查看"},
                      WhereCase{"withdrawal", Paid::Withdrawal, "上一笔提现(¥10.50)已提交成功", "余额已更新,可在资金明细中查看"},
                      WhereCase{"storeThroughTheSheet", Paid::StoreThroughTheSheet, "上一笔支付(¥29.70)已成功", "可在我的订单中查看"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- what a restart reads back ------------------------------------------------------------------

struct StoredCase
{
    const char *name;
    // What the last run left under the money outcomes key.
    const char *document;
    // What the owner is told once signed in; nullptr for nothing.
    const char *told;
};

void PrintTo(const StoredCase &row, std::ostream *os)
{
    *os << row.name;
}

class StoredRecordTest : public MoneyCountingTest, public ::testing::WithParamInterface<StoredCase>
{
};

const char *const kWithTheAmount = "上一笔支付(¥29.70)的结果无法在此查询,请在我的订单中查看";

// Started again over what the last run left, the owner signs in and pays: a record that cannot
// be judged is told once and dropped, and holds neither this payment back nor the verdict on it;
// what is left beside nothing followed proves nothing. The payment's answer is lost and a look
// finds its order.
TEST_P(StoredRecordTest, WhatCannotBeJudgedIsToldAndHoldsNobody)
{
    const StoredCase &row = GetParam();
    serveMoney({Fate::DoneAndDropped});
    killTheClient();
    UserDefaults::standard().setObject(QString::fromUtf8(row.document), AppKeys::kMoneyOutcomes);
    UserDefaults::standard().synchronize();
    ASSERT_TRUE(onDisk());

    startAgain();
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
    QPointer<QVPayNowViewController> page = openStorePayment();
    if (row.told) {
        EXPECT_TRUE(alertToldAndClosed(QString::fromUtf8(row.told))) << "the owner was never told";
        EXPECT_FALSE(onDisk()) << "a record told to its user is kept on";
    } else {
        QTest::qWait(50);
        EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    }
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page->confirmPayBtn()->isEnabled());
    EXPECT_TRUE(page->confirmPayBtn()->text().startsWith(QStringLiteral("确认支付"))) << page->confirmPayBtn()->text().toStdString();
    EXPECT_FALSE(page->outcomeLabel()->isVisible()) << page->outcomeLabel()->text().toStdString();

    SeenLines seen(page->outcomeLabel());
    tap(page->confirmPayBtn());
    EXPECT_TRUE(hudShown(kPaid, 8000)) << (page ? page->outcomeLabel()->text().toStdString() : std::string());
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_FALSE(seen.saw(kPayNothingHappened)) << "the payment's own order was taken for another's";
    EXPECT_EQ(moneyRequests().size(), 1);
    EXPECT_EQ(movesMade(), 1);
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !onDisk(); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredRecordTest,
    ::testing::Values(
        StoredCase{"beforeMissing",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","fen":"2970","trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":"","balanceFen":"2970"},"state":"open","laterLooks":0}],"known":[]})",
                   kWithTheAmount},
        StoredCase{"ordersNotAList",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","fen":"2970","trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":"","balanceFen":"2970"},"before":{"orders":"none","records":[]},"state":"open","laterLooks":0}],"known":[]})",
                   kWithTheAmount},
        StoredCase{"aPaymentWithRecordsOnly",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","fen":"2970","trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":"","balanceFen":"2970"},"before":{"records":[]},"state":"notFound","laterLooks":1}],"known":[]})",
                   kWithTheAmount},
        StoredCase{"anUnknownVersion",
                   R"({"version":99,"followed":[{"user":"pmq_sample","kind":"payment","fen":"2970","trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":"","balanceFen":"2970"},"before":{"orders":[],"records":[]},"state":"open","laterLooks":0}],"known":[]})",
                   kWithTheAmount},
        StoredCase{"aBadTrace",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","fen":"2970","trace":{"what":"storePayment","fen":"a lot"},"before":{"orders":[],"records":[]},"state":"open","laterLooks":0}],"known":[]})",
                   kWithTheAmount},
        // Treasure shares make no order: what cannot be judged of them is looked for among the fund records.
        StoredCase{"treasureSharesBeforeMissing",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","fen":"200","trace":{"what":"balanceShare","fen":"200","storeId":"","activityId":"301","balanceFen":"0"},"state":"notFound","laterLooks":1}],"known":[]})",
                   "上一笔支付(¥2.00)的结果无法在此查询,请在资金明细中查看"},
        StoredCase{"aWithdrawalBeforeMissing",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"withdrawal","fen":"1050","trace":{"what":"withdrawal","fen":"1050","storeId":"","activityId":"","balanceFen":"0"},"state":"open","laterLooks":0}],"known":[]})",
                   "上一笔提现(¥10.50)的结果无法在此查询,请在资金明细中查看"},
        StoredCase{"theAmountUnreadable",
                   R"({"version":2,"followed":[{"user":"pmq_sample","kind":"payment","fen":2970,"trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":"","balanceFen":"2970"},"before":{"orders":[],"records":[]},"state":"open","laterLooks":0}],"known":[]})",
                   "上一笔支付的结果无法在此查询,请在我的订单中查看"},
        StoredCase{"aFirstVersionEntryWithoutItsReading",
                   R"({"followed":[{"user":"pmq_sample","kind":"payment","fen":"2970","trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":""},"sentAt":"2026-12-16T21:40:00","state":"open","laterLooks":0}],"known":[]})",
                   kWithTheAmount},
        // A payment known to have moved, kept beside nothing followed: its reading before lacks
        // the next payment's order, which it must not take.
        StoredCase{"aKnownMoveBesideNothingFollowed",
                   R"({"version":2,"followed":[],"known":[{"user":"pmq_sample","trace":{"what":"storePayment","fen":"2970","storeId":"1001","activityId":"","balanceFen":"2970"},"before":{"orders":[],"records":[]}}]})",
                   nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A money request's looks read the user's orders and fund records page by page (the server sends
// ten a page) as one list. A request not found reaches the server late and another device of the
// account makes entries right after it: the request's own order (or fund record) is pages down,
// and the next look, and the reads before the user's next request, read on until they reach what
// the request's own reading before held, so they find it. Pages read while the list grows under
// them are no list: read again, nothing counts twice. So much made meanwhile that what was held
// before is past every page a look reads leaves the request unconfirmed until its looks are over,
// then told as such, and its user is free. Whenever the reads stop a request, the page says why.
#include "LostMoneyAnswerFixture.h"

#include "orders/MoneyOutcomeReading.h"
#include "platform/Alert.h"
#include "platform/Timer.h"

#include <memory>
#include <utility>

namespace {

using namespace LostMoney;

// What the server holds for the user (a history of its own before the test, newest first), and
// how many orders another device made meanwhile.
struct PagedAccount : Holdings
{
    int otherOrders = 0;
    // Whether the first money request reaches the server (held on its way, then carried out) or
    // is dropped on its way, never to reach it.
    bool firstReachesServer = true;
    // Payments the other device makes as the first money request comes.
    int paymentsAsItComes = 0;
    // Payments the other device makes just before the next read of the second page of `landingList`.
    int paymentsBeforeSecondPage = 0;
    QString landingList;
    // A list read that fails (500) from the next one on.
    bool listsFail = false;

    // The other device pays `count` times ¥4.30 at another store from the same account; with the lock held.
    void otherDevicePays(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++otherOrders;
            QJsonObject order = storeOrder(QStringLiteral("2026121730%1").arg(otherOrders, 6, 10, QLatin1Char('0')),
                                           minuteText(QDateTime::currentDateTime()), QStringLiteral("4.30"));
            order.insert(QStringLiteral("storeId"), QStringLiteral("1003"));
            order.insert(QStringLiteral("storeName"), QStringLiteral("花语鲜花店"));
            orders.prepend(order);
            balance -= 430;
            records.prepend(fundRecord(QStringLiteral("余额支付"), -430, QStringLiteral("花语鲜花店")));
        }
    }
};

// When the test looks for the request again once the server has it.
enum class Then {
    LaterLook, // the user has left the page; the first later look, 30 s after "not found"
    NextTap    // the user taps again on the page: the reads before that request look for it
};

struct PagedCase
{
    const char *name;
    MoneyPage page;
    Then then;
    // Entries the other device makes right after the request reached the server.
    int meanwhile;
    // What the user is told: by an alert where they are, or on the page that sent it.
    const char *told;
    // Treasure shares paid from the balance (on the pay page): their fund record is their proof.
    bool shares = false;
};

void PrintTo(const PagedCase &row, std::ostream *os)
{
    *os << row.name;
}

class PagedLooksFixture : public LostMoneyAnswerFixture
{
protected:
    void SetUp() override
    {
        LostMoneyAnswerFixture::SetUp();
        // The request's deadline and the two looks a second each; the first later look 3 s after.
        Timer::setTimeScale(0.1);
        std::lock_guard<std::mutex> lock(account->mutex);
        // Twelve orders and twelve fund records of the past week: more than a page of each.
        for (int i = 0; i < 12; ++i) {
            const QString day = QStringLiteral("2026-12-%1 12:%2").arg(15 - i / 4, 2, 10, QLatin1Char('0')).arg(50 - i, 2, 10, QLatin1Char('0'));
            QJsonObject old = storeOrder(QStringLiteral("202612%1").arg(900 - i, 8, 10, QLatin1Char('0')), day, QStringLiteral("68.00"));
            old.insert(QStringLiteral("storeId"), QStringLiteral("1005"));
            account->orders.append(old);
            QJsonObject rebate = fundRecord(QStringLiteral("返利入账"), 200, QStringLiteral("张晓光的返利"));
            rebate.insert(QStringLiteral("time"), day);
            account->records.append(rebate);
        }
    }
    void serveAccount()
    {
        signInUser(QStringLiteral("13800138000"), QString::number(account->balance), QStringLiteral("1"));
        std::shared_ptr<PagedAccount> held = account;
        const QJsonObject card = cardData();
        server.setHandler([held, card](const RecordedRequest &request) {
            PagedAccount &a = *held;
            std::lock_guard<std::mutex> lock(a.mutex);
            const QString &endpoint = request.endpoint;
            const bool isList = endpoint == QLatin1String("getMyPosts") || endpoint == QLatin1String("getTopUpListForUser");
            if (isList && a.listsFail)
                return Reply::httpStatus(500);
            // Another entry lands between two page reads of one look.
            if (endpoint == a.landingList && pageOf(request) == 2 && a.paymentsBeforeSecondPage > 0) {
                a.otherDevicePays(a.paymentsBeforeSecondPage);
                a.paymentsBeforeSecondPage = 0;
            }
            if (std::optional<Reply> read = readAnswer(request, card, QString::number(a.balance), a.orders, a.records))
                return *read;
            if (endpoint != QLatin1String("withDraw") && !endpoint.startsWith(QLatin1String("postPayFor")))
                return Reply::ok();
            if (a.stalled) {
                a.carryOut(request);
                return Reply::ok();
            }
            a.stalled = true;
            a.otherDevicePays(std::exchange(a.paymentsAsItComes, 0));
            // The first request never reaches the server: its connection drops on its way.
            if (!a.firstReachesServer)
                return Reply::dropped();
            // The first request is held on its way, past the client's deadline and its looks; it
            // reaches the server only when the test lets it go, sender there or not.
            return heldThenCarriedOut(held, request);
        });
    }
    // The other device pays `count` times ¥4.30 at another store from the same account.
    void otherDevicePays(int count)
    {
        std::lock_guard<std::mutex> lock(account->mutex);
        account->otherDevicePays(count);
    }
    // The reads of `list` whose page is `page`.
    qsizetype pageReads(const QString &list, int page) const
    {
        const QList<RecordedRequest> all = server.requests();
        return std::count_if(all.cbegin(), all.cend(), [&](const RecordedRequest &r) {
            return r.endpoint == list && r.arguments().value(QStringLiteral("page"), QStringLiteral("1")).toInt() == page;
        });
    }
    // The furthest page of `list` read.
    int furthestPage(const QString &list) const
    {
        int furthest = 0;
        for (const RecordedRequest &r : requestsTo(list))
            furthest = std::max(furthest, r.arguments().value(QStringLiteral("page"), QStringLiteral("1")).toInt());
        return furthest;
    }
    // What the server holds before the test: the same request made once already, on top.
    void madeOnceBefore(MoneyPage page, bool shares)
    {
        std::lock_guard<std::mutex> lock(account->mutex);
        const QString time = QStringLiteral("2026-12-16 19:20");
        if (shares) {
            QJsonObject paid = fundRecord(QStringLiteral("余额支付"), -1000, QStringLiteral("一元夺宝"));
            paid.insert(QStringLiteral("time"), time);
            account->records.prepend(paid);
            return;
        }
        if (page == MoneyPage::Withdraw) {
            QJsonObject withdrawn = fundRecord(QStringLiteral("提现"), -1050, QStringLiteral("提现至中国农业银行(尾号8903)"));
            withdrawn.insert(QStringLiteral("time"), time);
            account->records.prepend(withdrawn);
            return;
        }
        account->orders.prepend(storeOrder(QStringLiteral("2026121600000077"), time));
        QJsonObject paid = fundRecord(QStringLiteral("余额支付"), -2970, QStringLiteral("老沂蒙火锅"));
        paid.insert(QStringLiteral("time"), time);
        account->records.prepend(paid);
    }
    std::shared_ptr<PagedAccount> account = std::make_shared<PagedAccount>();
};

class PagedLooksTest : public PagedLooksFixture, public ::testing::WithParamInterface<PagedCase>
{
};

TEST_P(PagedLooksTest, TheLookReadsOnUntilItReachesWhatWasHeldBefore)
{
    const PagedCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    const QString list = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    serveAccount();
    QPointer<ViewController> page = openPage(row.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));

    const QString notFound = paying ? kPayNothingHappened : kWithdrawNothingHappened;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == notFound; }, 8000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    if (row.then == Then::LaterLook)
        goBack();
    // Only now does the request reach the server, and the other device makes its entries after it.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account->movesMade() == 1; }, 3000));
    otherDevicePays(row.meanwhile);

    const QString told = QString::fromUtf8(row.told);
    if (row.then == Then::NextTap) {
        startMoneyRequest(page);
        EXPECT_TRUE(hudShown(told, 8000)) << "the request on the second page was never found";
    } else {
        EXPECT_TRUE(alertToldAndClosed(told, 8000)) << "the request on the second page was never found";
    }
    const qsizetype secondPages = std::count_if(server.requests().cbegin(), server.requests().cend(), [&](const RecordedRequest &r) {
        return r.endpoint == list && r.arguments().value(QStringLiteral("page")) == QLatin1String("2");
    });
    EXPECT_GT(secondPages, 0) << "nothing read past the first page";
    EXPECT_GE(furthestPage(list), (row.meanwhile + 10) / kRowsAPage) << "not read down to the request's own entry";
    // A tap after that sends nothing more of the same: the money moved once.
    QTest::qWait(300);
    EXPECT_EQ(moneyRequests().size(), 1) << "the request went twice";
    EXPECT_EQ(account->movesMade(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PagedLooksTest,
    ::testing::Values(PagedCase{"paymentAtTheLaterLook", MoneyPage::Pay, Then::LaterLook, 11, "上一笔支付(¥29.70)已成功"},
                      PagedCase{"paymentAtTheNextTap", MoneyPage::Pay, Then::NextTap, 11, "支付成功"},
                      PagedCase{"withdrawalAtTheLaterLook", MoneyPage::Withdraw, Then::LaterLook, 11, "上一笔提现(¥10.50)已提交成功"},
                      PagedCase{"withdrawalAtTheNextTap", MoneyPage::Withdraw, Then::NextTap, 11, "您的提现申请已提交,申请将在1-3个工作日内处理完成"},
                      // Fifty-five entries: its own order is on the sixth page.
                      PagedCase{"paymentSixPagesDownAtTheLaterLook", MoneyPage::Pay, Then::LaterLook, 55, "上一笔支付(¥29.70)已成功"},
                      PagedCase{"withdrawalSixPagesDownAtTheNextTap", MoneyPage::Withdraw, Then::NextTap, 55,
                                "您的提现申请已提交,申请将在1-3个工作日内处理完成"}),
    [](const auto &info) { return std::string(info.param.name); });

// An entry lands between two page reads of one look: page 2 then begins with what page 1 ended
// with, the same request made once before (a fund record, which has no number of its own). Read
// as one list it would count twice, and the request that never reached the server would be told
// a success.
class EntryBetweenPagesTest : public PagedLooksFixture, public ::testing::WithParamInterface<PagedCase>
{
};

TEST_P(EntryBetweenPagesTest, IsReadAgainAndNothingCountsTwice)
{
    const MoneyPage moneyPage = GetParam().page;
    const bool shares = GetParam().shares;
    const bool paying = moneyPage == MoneyPage::Pay;
    const QString list = paying && !shares ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    madeOnceBefore(moneyPage, shares);
    {
        std::lock_guard<std::mutex> lock(account->mutex);
        account->firstReachesServer = false;
        // Nine payments as it goes leave the one made before the last entry of the first page.
        account->paymentsAsItComes = 9;
        account->paymentsBeforeSecondPage = 1;
        account->landingList = list;
    }
    serveAccount();
    QPointer<ViewController> page = shares ? openShares(10) : openPage(moneyPage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
    const qsizetype firstPagesBefore = pageReads(list, 1);
    startMoneyRequest(page);

    const QString notFound = paying ? kPayNothingHappened : kWithdrawNothingHappened;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == notFound; }, 8000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("entry-between-pages-%1").arg(QLatin1String(GetParam().name))).isEmpty());
    EXPECT_FALSE(hudShown(QString::fromUtf8(GetParam().told), 10)) << "a request that never reached the server was told a success";
    // The first look read its list again from the first page once it saw it change.
    EXPECT_GE(pageReads(list, 1) - firstPagesBefore, 3) << "the pages read while the list grew were taken for one list";
    EXPECT_EQ(account->movesMade(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EntryBetweenPagesTest,
                         ::testing::Values(PagedCase{"withdrawal", MoneyPage::Withdraw, Then::LaterLook, 10,
                                                     "您的提现申请已提交,申请将在1-3个工作日内处理完成"},
                                           PagedCase{"treasureSharesFromTheBalance", MoneyPage::Pay, Then::LaterLook, 10, "支付成功", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// So much made meanwhile that what was held before is past every page a look reads: the request is
// open while its looks run, never "not found", and once they are over it is told as unconfirmed,
// with where to see it, and the user may go on.
class PastEveryPageTest : public PagedLooksFixture, public ::testing::WithParamInterface<PagedCase>
{
};

TEST_P(PastEveryPageTest, HoldsItsUserUntilItsLooksAreOverThenFreesThem)
{
    const PagedCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    const QString list = paying ? QStringLiteral("getMyPosts") : QStringLiteral("getTopUpListForUser");
    // The later looks come within seconds.
    Timer::setTimeScale(0.01);
    {
        std::lock_guard<std::mutex> lock(account->mutex);
        account->paymentsAsItComes = row.meanwhile;
        // Enough for all the other device pays.
        account->balance = 1000000;
    }
    serveAccount();
    QPointer<ViewController> page = openPage(row.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
    startMoneyRequest(page);
    const QString unconfirmed = paying ? kPayUnconfirmed : kWithdrawUnconfirmed;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == unconfirmed; }, 8000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    EXPECT_EQ(confirmOf(page)->text(), kCheckAgain);

    const QString told = QString::fromUtf8(row.told);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == told; }, 30000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("past-every-page-%1").arg(QLatin1String(row.name))).isEmpty());
    EXPECT_LE(furthestPage(list), MoneyOutcomeReading::kMostPages);
    EXPECT_GE(furthestPage(list), MoneyOutcomeReading::kMostPages) << "gave up before the bound";
    // Free to go on: the tap sends, the user's own choice.
    EXPECT_NE(confirmOf(page)->text(), kCheckAgain);
    ASSERT_TRUE(confirmOf(page)->isEnabled());
    server.release();
    startMoneyRequest(page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 5000)) << "the user is still held";
}

INSTANTIATE_TEST_SUITE_P(Table, PastEveryPageTest,
                         ::testing::Values(PagedCase{"payment", MoneyPage::Pay, Then::LaterLook, 600, "这笔支付的结果未能确认,请在我的订单中查看"},
                                           PagedCase{"withdrawal", MoneyPage::Withdraw, Then::LaterLook, 600,
                                                     "这笔提现的结果未能确认,请在资金明细中查看"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Whenever the reads before a request stop it, the page says why, and nothing goes.
struct StoppedCase
{
    const char *name;
    MoneyPage page;
    // The reads fail outright (else: an earlier request not found cannot be looked for past what was made since).
    bool readsFail;
    const char *line;
};

void PrintTo(const StoppedCase &row, std::ostream *os)
{
    *os << row.name;
}

class ReadsStoppedTest : public PagedLooksFixture, public ::testing::WithParamInterface<StoppedCase>
{
};

TEST_P(ReadsStoppedTest, ThePageSaysWhyNothingWent)
{
    const StoppedCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    serveAccount();
    QPointer<ViewController> page = openPage(row.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000));
    if (!row.readsFail) {
        // A request not found, and then so much made from another device that the reads before the
        // next request cannot look for it past it.
        startMoneyRequest(page);
        const QString notFound = paying ? kPayNothingHappened : kWithdrawNothingHappened;
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == notFound; }, 8000))
            << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
        otherDevicePays(600);
    } else {
        std::lock_guard<std::mutex> lock(account->mutex);
        account->listsFail = true;
    }
    const qsizetype sent = moneyRequests().size();
    startMoneyRequest(page);
    const QString line = QString::fromUtf8(row.line);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == line; }, 8000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("reads-stopped-%1").arg(QLatin1String(row.name))).isEmpty());
    EXPECT_EQ(moneyRequests().size(), sent) << "a request went although the reads before it could not tell";
    EXPECT_TRUE(confirmOf(page)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadsStoppedTest,
    ::testing::Values(StoppedCase{"paymentReadsFail", MoneyPage::Pay, true, "未能读取账户记录,这笔支付未发出,请稍后再试"},
                      StoppedCase{"withdrawalReadsFail", MoneyPage::Withdraw, true, "未能读取账户记录,这笔提现未提交,请稍后再试"},
                      StoppedCase{"paymentBehindAnEarlierOne", MoneyPage::Pay, false, "上一笔支付的结果暂时无法核对,这笔支付未发出,请稍后再试"},
                      StoppedCase{"withdrawalBehindAnEarlierOne", MoneyPage::Withdraw, false,
                                  "上一笔提现的结果暂时无法核对,这笔提现未提交,请稍后再试"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

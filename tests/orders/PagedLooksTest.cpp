// A money request not found by its looks reaches the server late, and right after it the same
// account makes eleven more entries from another device: the request's own order (or fund record)
// is on the second page of a list the server sends ten a page. The next look, and the reads before
// the user's next request, read on until they reach what the request's own reading before held,
// so they find it: the user is told it went through, and nothing is sent twice. A reading that
// cannot reach it in a few pages judges nothing: the request is never called not found.
#include "LostMoneyAnswerFixture.h"

#include "orders/MoneyOutcomeReading.h"
#include "platform/Alert.h"
#include "platform/Timer.h"

#include <memory>

namespace {

using namespace LostMoney;

// What the server holds for the user (a history of its own before the test, newest first), and
// how many orders another device made meanwhile.
struct PagedAccount : Holdings
{
    int otherOrders = 0;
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
    // What the user is told: by an alert where they are, or on the page that sent it (nullptr:
    // the page line `line` instead).
    const char *told;
    const char *line = nullptr;
};

void PrintTo(const PagedCase &row, std::ostream *os)
{
    *os << row.name;
}

class PagedLooksTest : public LostMoneyAnswerFixture, public ::testing::WithParamInterface<PagedCase>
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
        signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("1"));
        std::shared_ptr<PagedAccount> held = account;
        const QJsonObject card = cardData();
        server.setHandler([held, card](const RecordedRequest &request) {
            PagedAccount &a = *held;
            std::lock_guard<std::mutex> lock(a.mutex);
            if (std::optional<Reply> read = readAnswer(request, card, QString::number(a.balance), a.orders, a.records))
                return *read;
            const QString &endpoint = request.endpoint;
            if (endpoint != QLatin1String("withDraw") && !endpoint.startsWith(QLatin1String("postPayFor")))
                return Reply::ok();
            if (a.stalled) {
                a.carryOut(request);
                return Reply::ok();
            }
            // The first request is held on its way, past the client's deadline and its looks; it
            // reaches the server only when the test lets it go, sender there or not.
            a.stalled = true;
            return heldThenCarriedOut(held, request);
        });
    }
    // The other device pays `count` times ¥4.30 at another store from the same account.
    void otherDevicePays(int count)
    {
        std::lock_guard<std::mutex> lock(account->mutex);
        for (int i = 0; i < count; ++i) {
            ++account->otherOrders;
            QJsonObject order = storeOrder(QStringLiteral("2026121730%1").arg(account->otherOrders, 6, 10, QLatin1Char('0')),
                                           minuteText(QDateTime::currentDateTime()), QStringLiteral("4.30"));
            order.insert(QStringLiteral("storeId"), QStringLiteral("1003"));
            order.insert(QStringLiteral("storeName"), QStringLiteral("花语鲜花店"));
            account->orders.prepend(order);
            account->balance -= 430;
            account->records.prepend(fundRecord(QStringLiteral("余额支付"), -430, QStringLiteral("花语鲜花店")));
        }
    }
    std::shared_ptr<PagedAccount> account = std::make_shared<PagedAccount>();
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

    if (row.line) {
        // So much is made meanwhile that what was held before is past the pages a look reads.
        otherDevicePays(row.meanwhile);
        const QString line = QString::fromUtf8(row.line);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == line; }, 8000))
            << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
        EXPECT_FALSE(outcomeOf(page)->text().startsWith(QStringLiteral("未查到"))) << "called not found from part of the list";
        ASSERT_FALSE(driver->screenshot(QStringLiteral("paged-looks-%1").arg(QLatin1String(row.name))).isEmpty());
        const RecordedRequest last = requestsTo(list).last();
        EXPECT_LE(last.arguments().value(QStringLiteral("page")).toInt(), MoneyOutcomeReading::kMostPages);
        EXPECT_EQ(moneyRequests().size(), 1);
        return;
    }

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
                      // Sixty entries before the first look: more than five pages push what was held before away.
                      PagedCase{"pushedPastWhatALookReads", MoneyPage::Pay, Then::LaterLook, 60, nullptr, "支付结果仍未确定,请稍后重新查询"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

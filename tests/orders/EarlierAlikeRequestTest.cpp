// Two alike money requests not found by their looks, the first of them carried out late: the
// reading before the user's next request newly finds one entry for the two, so that request does
// not go, and the user is told that one of the two went through and to repeat none; once told,
// the user's next tap goes. A payment sheet nobody chose on moved nothing: a late order is not
// shared with it.
#include "LostMoneyAnswerFixture.h"

#include "orders/MoneyGate.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/PaymentSandbox.h"
#include "platform/Timer.h"

#include "support/QtPrinters.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using namespace LostMoney;

const QString kPaid = QStringLiteral("支付成功");
const QString kFirstPaymentMoved = QStringLiteral("上一笔支付(¥29.70)已成功");

// The user's money as the server keeps it, and how it meets the money requests in the order they
// come: the first is held on its way and carried out once the test lets it go, the second is read
// whole and dropped undone, every later one is carried out and answered. A channel's prepare
// moves nothing and is answered with a prepay id.
struct Alike
{
    Holdings held;
    int arrived = 0;
    // What the user's reads say of the balance from some point on, whatever the server holds.
    std::optional<qint64> balanceAnswered;
};

class EarlierAlikeRequestTest : public LostMoneyAnswerFixture
{
protected:
    void SetUp() override
    {
        LostMoneyAnswerFixture::SetUp();
        // Ten times faster than the client's clock, not a hundred: no later look of the first
        // request falls due between the late move and the tap after it.
        Timer::setTimeScale(0.1);
        signInUser(QStringLiteral("13800138000"), QString::number(alike->held.balance), QStringLiteral("1"));
        const std::shared_ptr<Alike> state = alike;
        const QJsonObject card = cardData();
        server.setHandler([state, card](const RecordedRequest &request) { return answer(state, card, request); });
    }
    static Reply answer(const std::shared_ptr<Alike> &state, const QJsonObject &card, const RecordedRequest &request)
    {
        Alike &a = *state;
        Holdings &h = a.held;
        std::lock_guard<std::mutex> lock(h.mutex);
        const QString &endpoint = request.endpoint;
        if (endpoint == QLatin1String("getBoundBankCard"))
            return Reply::ok(card);
        if (endpoint == QLatin1String("getUserInfo"))
            return Reply::ok(QJsonObject{{QStringLiteral("balance"), QString::number(a.balanceAnswered.value_or(h.balance))}});
        if (endpoint == QLatin1String("getMyPosts"))
            return Reply::ok(listPage(h.orders, request));
        if (endpoint == QLatin1String("getTopUpListForUser"))
            return Reply::ok(listPage(h.records, request));
        const bool withdrawal = endpoint == QLatin1String("withDraw");
        if (!withdrawal && !endpoint.startsWith(QLatin1String("postPayFor")))
            return Reply::ok();
        if (!withdrawal && request.form.value(QStringLiteral("accountType")) != PreparePayNetApi::kAccountBalance)
            return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-41")}});
        switch (a.arrived++) {
        case 0: {
            // Let go after the test ended, it still keeps what it changes.
            return heldThenCarriedOut(std::shared_ptr<Holdings>(state, &state->held), request);
        }
        case 1:
            return Reply::dropped();
        default:
            h.carryOut(request);
            return Reply::ok();
        }
    }
    void answerBalance(qint64 fen)
    {
        std::lock_guard<std::mutex> lock(alike->held.mutex);
        alike->balanceAnswered = fen;
    }
    int movesMade() { return alike->held.movesMade(); }
    static QStringList alertTitles()
    {
        QStringList titles;
        for (const Alert *alert : Alert::visibleAlerts())
            titles.append(alert->title());
        return titles;
    }

    std::shared_ptr<Alike> alike = std::make_shared<Alike>();
};

// ---- nothing goes once an alike earlier request may have moved ----------------------------------

enum class Request { StoreFromTheBalance, Withdrawal, SharesFromTheBalance };

struct AlikeCase
{
    const char *name;
    Request request;
    // The list that proves the request: its later looks read it.
    const char *list;
    const char *checking;
    const char *notFound;
    const char *oneOfTwo;
    const char *done;
};

void PrintTo(const AlikeCase &row, std::ostream *os)
{
    *os << row.name;
}

class EarlierAlikeRequestTableTest : public EarlierAlikeRequestTest, public ::testing::WithParamInterface<AlikeCase>
{
protected:
    ViewController *openFor(Request request)
    {
        switch (request) {
        case Request::StoreFromTheBalance:
            return openStorePayment();
        case Request::Withdrawal:
            return openWithdrawal();
        case Request::SharesFromTheBalance:
            return openShares();
        }
        return nullptr;
    }
};

TEST_P(EarlierAlikeRequestTableTest, NothingGoesOnceAnAlikeEarlierRequestMayHaveMoved)
{
    const AlikeCase &row = GetParam();
    const QString list = QString::fromUtf8(row.list);
    const QString checking = QString::fromUtf8(row.checking);
    const QString notFound = QString::fromUtf8(row.notFound);
    const QString oneOfTwo = QString::fromUtf8(row.oneOfTwo);
    const QString done = QString::fromUtf8(row.done);
    QPointer<ViewController> page = openFor(row.request);
    ASSERT_FALSE(page.isNull());
    if (row.request == Request::SharesFromTheBalance) {
        ASSERT_TRUE(static_cast<QVPayNowViewController *>(page.data())->bottomView()->isHidden()) << "the balance pays the shares whole";
    }
    auto lineIs = [&](const QString &text) { return QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == text; }, 10000); };
    auto line = [&] { return page ? outcomeOf(page)->text().toStdString() : std::string("the page went"); };

    // The first request is held on its way: its looks find nothing.
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    ASSERT_TRUE(lineIs(notFound)) << line();
    EXPECT_TRUE(confirmOf(page)->isEnabled()) << "the looks found nothing: the user may try again";
    // Its first later look finds nothing either; the next is far off.
    const qsizetype listReads = requestsTo(list).size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(list).size() > listReads && BaseNetApi::runningCount() == 0; }, 10000))
        << "no later look of the first request";

    // The second is dropped undone: its looks find nothing too.
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 3000));
    ASSERT_TRUE(lineIs(checking)) << line();
    ASSERT_TRUE(lineIs(notFound)) << line();
    EXPECT_EQ(movesMade(), 0);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("alike-two-not-found-%1").arg(QLatin1String(row.name))).isEmpty());

    // Only now does the first reach the server, which carries it out: one entry for the two.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return movesMade() == 1; }, 3000));

    // The third tap's reads find that entry: nothing goes, and the user is told.
    startMoneyRequest(page);
    EXPECT_TRUE(alertToldAndClosed(oneOfTwo, 8000)) << "told " << alertTitles().join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(QTest::qWaitFor([&] { return moneyRequests().size() > 2; }, 1000)) << "a third request went without the user knowing";
    EXPECT_EQ(moneyRequests().size(), 2);
    EXPECT_EQ(movesMade(), 1);
    EXPECT_FALSE(Hud::shownTexts().contains(done)) << "the page told a success of a request that did not go";
    ASSERT_FALSE(page.isNull()) << "the page left as if paid";
    // The page's own line says the same, no longer inviting a repeat.
    EXPECT_EQ(outcomeOf(page)->text(), oneOfTwo);
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty()) << "told again: " << alertTitles().join(QStringLiteral(" / ")).toStdString();
    ASSERT_FALSE(driver->screenshot(QStringLiteral("alike-told-%1").arg(QLatin1String(row.name))).isEmpty());

    // Told, the user taps again: this one goes and is answered as usual.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && confirmOf(page)->isEnabled(); }, 3000)) << line();
    startMoneyRequest(page);
    EXPECT_TRUE(hudShown(done, 5000)) << line();
    EXPECT_EQ(moneyRequests().size(), 3);
    EXPECT_EQ(movesMade(), 2);
    EXPECT_TRUE(waitUntilBackAtRoot());
}

INSTANTIATE_TEST_SUITE_P(Table, EarlierAlikeRequestTableTest,
                         ::testing::Values(AlikeCase{"storeFromTheBalance", Request::StoreFromTheBalance, "getMyPosts", "支付结果暂未确定,正在查询…",
                                                     "未查到这笔支付,可重新支付", "2笔¥29.70的支付中有1笔已成功,请勿重复支付", "支付成功"},
                                           AlikeCase{"withdrawal", Request::Withdrawal, "getTopUpListForUser", "提现结果暂未确定,正在查询…",
                                                     "未查到这笔提现,可重新提交", "2笔¥10.50的提现中有1笔已提交成功,请勿重复提交",
                                                     "您的提现申请已提交,申请将在1-3个工作日内处理完成"},
                                           AlikeCase{"sharesFromTheBalance", Request::SharesFromTheBalance, "getTopUpListForUser",
                                                     "支付结果暂未确定,正在查询…", "未查到这笔支付,可重新支付",
                                                     "2笔¥10.00的支付中有1笔已成功,请勿重复支付", "支付成功"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- one look that finds one entry for two tells both --------------------------------------------

// The two payments not found, the first carried out late; the user taps nothing. The next look of
// either finds one order for the two: the user is told one of them went through, by an alert for
// the first (its page shows the second now) and on the page for the second, at once. Neither is
// left inviting a repeat under an alert that says to repeat none.
TEST_F(EarlierAlikeRequestTest, OneLookThatFindsOneEntryForTwoTellsBoth)
{
    const QString oneOfTwo = QStringLiteral("2笔¥29.70的支付中有1笔已成功,请勿重复支付");
    QPointer<QVPayNowViewController> page = openStorePayment();
    auto lineIs = [&](const QString &text) { return QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() == text; }, 10000); };
    tap(page->confirmPayBtn());
    ASSERT_TRUE(lineIs(kPayNothingHappened));
    tap(page->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 2; }, 3000));
    ASSERT_TRUE(lineIs(kPayChecking));
    ASSERT_TRUE(lineIs(kPayNothingHappened));
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return movesMade() == 1; }, 3000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Alert::visibleAlerts().isEmpty() || (page && page->outcomeLabel()->text() == oneOfTwo); }, 20000))
        << "no look found the order";
    QTest::qWait(200);
    EXPECT_EQ(alertTitles(), QStringList{oneOfTwo});
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page->outcomeLabel()->text(), oneOfTwo) << "the page invites a repeat the alert forbids";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("alike-one-look-tells-both")).isEmpty());
    EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("知道了")));
    EXPECT_EQ(moneyRequests().size(), 2);
    EXPECT_EQ(movesMade(), 1);
    EXPECT_FALSE(Hud::shownTexts().contains(kPaid));
}

// ---- a sheet nobody chose on moved nothing ------------------------------------------------------

TEST_F(EarlierAlikeRequestTest, ASheetNobodyChoseOnCountsAsNoRequestThatMayHaveMoved)
{
    QPointer<QVPayNowViewController> first = openStorePayment();
    tap(first->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && first->outcomeLabel()->text() == kPayNothingHappened; }, 10000))
        << (first ? first->outcomeLabel()->text().toStdString() : std::string("the page went"));

    // Its balance empty now, the user pays the same at the store through the sandbox's sheet.
    answerBalance(0);
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
    AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    goBack();
    QPointer<ViewController> opened = openPage(MoneyPage::Pay);
    QPointer<QVPayNowViewController> again = qobject_cast<QVPayNowViewController *>(opened.data());
    ASSERT_FALSE(again.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return again && again->zhifubaoSelectBtn()->isVisibleTo(again->view()) && again->confirmPayBtn()->isEnabled(); }, 3000))
        << "with no balance a channel pays (once the page has read it)";
    tap(again->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 5000)) << "no sheet";
    EXPECT_EQ(ActionSheet::topSheet()->objectName(), QStringLiteral("paymentSandboxSheet"));
    ASSERT_EQ(prepareRequests().size(), 2);
    EXPECT_EQ(prepareRequests().last().form.value(QStringLiteral("accountType")), PreparePayNetApi::kAccountAlipay);

    // The user chooses nothing. The first payment reaches the server late and is carried out; a
    // later look of it finds its order.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return movesMade() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Alert::visibleAlerts().isEmpty(); }, 20000)) << "no later look told the user";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("alike-sheet-untouched")).isEmpty());
    EXPECT_EQ(alertTitles(), QStringList{kFirstPaymentMoved});
    EXPECT_FALSE(alertTitles().contains(QStringLiteral("2笔¥29.70的支付中有1笔已成功,请勿重复支付")))
        << "the sheet nobody chose on was counted as a payment that may have made the order";
    EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("知道了")));
    int notices = 0;
    for (const RecordedRequest &request : server.requests())
        notices += request.path == PaymentSandbox::kNotifyPath ? 1 : 0;
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(movesMade(), 1);
    EXPECT_FALSE(Hud::shownTexts().contains(kPaid));
}

} // namespace

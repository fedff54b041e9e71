// A money request belongs to the user and session that tapped for it: nothing read for one user
// goes once another (or nobody) is signed in, neither a request nor a sheet nor its notice; a
// look that could not run while its user was away runs once they are back; no sheet shows while
// another request of the user is open; and the expiry of the user's own session told by the
// refresh after a found move signs them out.
#include "LostMoneyAnswerFixture.h"

#include "core/BaseViewController.h"
#include "orders/MoneyGate.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AlipayService.h"
#include "platform/AppSettings.h"
#include "platform/PaymentSandbox.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <algorithm>
#include <memory>

namespace {

using namespace LostMoney;

const QString kUnsentPayment = QStringLiteral("登录账号已变更,这笔支付未发出");
const QString kUnsentWithdrawal = QStringLiteral("登录账号已变更,这笔提现未提交");
// The same user signed in again: what changed is the sign-in, not the account.
const QString kSignedInAgainPayment = QStringLiteral("您已重新登录,这笔支付未发出");
const QString kSignedInAgainWithdrawal = QStringLiteral("您已重新登录,这笔提现未提交");

class MoneyRequestOwnerTest : public LostMoneyAnswerFixture
{
protected:
    void SetUp() override
    {
        LostMoneyAnswerFixture::SetUp();
        server.setReply(QStringLiteral("getMyPosts"), Reply::ok(listData({})));
        server.setReply(QStringLiteral("getTopUpListForUser"), Reply::ok(listData({})));
        setUserAnswer(QStringLiteral("12850"));
    }
    static QString sessionOf(const RecordedRequest &request) { return request.arguments().value(QStringLiteral("sessionId")); }
    QList<RecordedRequest> moneyRequestsWith(const QString &session) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : moneyRequests()) {
            if (sessionOf(request) == session)
                found.append(request);
        }
        return found;
    }
    // The local payment sandbox's sheet stands in for the channels, its notice sent to this server.
    void enableTheSandbox()
    {
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    }
    int notices() const
    {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.path == PaymentSandbox::kNotifyPath ? 1 : 0;
        return count;
    }
    static bool aSheetShows()
    {
        return !ActionSheet::visibleSheets().isEmpty();
    }
    // The sandbox names its sheet; any other sheet is not a payment's.
    static bool sandboxSheetShown()
    {
        const QList<ActionSheet *> sheets = ActionSheet::visibleSheets();
        return std::any_of(sheets.cbegin(), sheets.cend(),
                           [](const ActionSheet *sheet) { return sheet->objectName() == QLatin1String("paymentSandboxSheet"); });
    }
    // Whether `endpoint`'s requests since `from` all went with `session` (and at least one did).
    bool allWentWith(const QString &endpoint, qsizetype from, const QString &session) const
    {
        const QList<RecordedRequest> sent = requestsTo(endpoint).mid(from);
        return !sent.isEmpty() && std::all_of(sent.cbegin(), sent.cend(), [&](const RecordedRequest &r) { return sessionOf(r) == session; });
    }

    std::shared_ptr<Holdings> holdings = std::make_shared<Holdings>();
};

// ---- nothing read for one user goes once another is signed in ----------------------------------

// Who is signed in once the first user signed out, while the read is on its way.
enum class Next { AnotherUser, Nobody, TheSameUserAgain };

struct ReadsHeldCase
{
    const char *name;
    MoneyPage page;
    // The read before the request whose answer is slow.
    const char *slowRead;
    Next next;
};

void PrintTo(const ReadsHeldCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyRequestOwnerReadsTest : public MoneyRequestOwnerTest, public ::testing::WithParamInterface<ReadsHeldCase>
{
};

TEST_P(MoneyRequestOwnerReadsTest, NothingGoesAndTheNextUserPaysOnce)
{
    const ReadsHeldCase &row = GetParam();
    const bool paying = row.page == MoneyPage::Pay;
    signInA(kSessionA);
    QPointer<ViewController> page = openPage(row.page);
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));

    const QString slow = QString::fromUtf8(row.slowRead);
    const Reply usual = slow == QLatin1String("getUserInfo") ? Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("12850")}})
                                                             : Reply::ok(listData({}));
    const int readsBefore = int(requestsTo(slow).size());
    server.setReply(slow, usual.heldUntilReleased());
    startMoneyRequest(page);
    ASSERT_TRUE(waitForRequests(slow, readsBefore + 1));
    EXPECT_EQ(sessionOf(requestsTo(slow).last()), kSessionA);

    // While the read is on its way the user signs out, and maybe someone signs in, even they.
    BaseViewController::resetSignedInState();
    if (row.next == Next::AnotherUser)
        signInB();
    if (row.next == Next::TheSameUserAgain)
        signInA(kSessionA2);
    server.setReply(slow, usual);
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0 && BaseNetApi::runningCount() == 0; }, 3000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return !moneyRequests().isEmpty(); }, 500))
        << "a request read for the first user went with session " << sessionOf(moneyRequests().first()).toStdString();
    EXPECT_TRUE(moneyRequestsWith(kSessionB).isEmpty());

    const bool again = row.next == Next::TheSameUserAgain;
    const QString unsent = paying ? (again ? kSignedInAgainPayment : kUnsentPayment) : (again ? kSignedInAgainWithdrawal : kUnsentWithdrawal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->isVisible() && outcomeOf(page)->text() == unsent; }, 3000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    // The reads ended with the sign-out: their loading panel went with them.
    EXPECT_EQ(page->view()->findChild<QWidget *>(QStringLiteral("loadingView")), nullptr) << "the reads' loading panel stayed up";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("owner-unsent-%1").arg(QLatin1String(row.name))).isEmpty());

    // Whoever is signed in next pays or withdraws as usual, once, under their own session.
    const QString next = row.next == Next::AnotherUser ? kSessionB : kSessionA2;
    if (row.next == Next::Nobody)
        signInA(kSessionA2);
    QPointer<ViewController> theirs = openPage(row.page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmOf(theirs)->isEnabled(); }, 3000));
    EXPECT_FALSE(outcomeOf(theirs)->isVisible()) << outcomeOf(theirs)->text().toStdString();
    startMoneyRequest(theirs);
    EXPECT_TRUE(hudShown(paying ? QStringLiteral("支付成功") : kWithdrawn));
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    EXPECT_EQ(sessionOf(moneyRequests().first()), next);
    EXPECT_FALSE(QTest::qWaitFor([&] { return moneyRequests().size() > 1; }, 300));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyRequestOwnerReadsTest,
    ::testing::Values(ReadsHeldCase{"payUserSlowAnotherSignsIn", MoneyPage::Pay, "getUserInfo", Next::AnotherUser},
                      ReadsHeldCase{"payOrdersSlowAnotherSignsIn", MoneyPage::Pay, "getMyPosts", Next::AnotherUser},
                      ReadsHeldCase{"withdrawUserSlowAnotherSignsIn", MoneyPage::Withdraw, "getUserInfo", Next::AnotherUser},
                      ReadsHeldCase{"withdrawRecordsSlowAnotherSignsIn", MoneyPage::Withdraw, "getTopUpListForUser", Next::AnotherUser},
                      ReadsHeldCase{"payOrdersSlowOnlySignedOut", MoneyPage::Pay, "getMyPosts", Next::Nobody},
                      ReadsHeldCase{"withdrawUserSlowOnlySignedOut", MoneyPage::Withdraw, "getUserInfo", Next::Nobody},
                      // A session the user tapped with no more: what was read under it sends nothing either.
                      ReadsHeldCase{"payOrdersSlowSignedInAgain", MoneyPage::Pay, "getMyPosts", Next::TheSameUserAgain},
                      ReadsHeldCase{"withdrawRecordsSlowSignedInAgain", MoneyPage::Withdraw, "getTopUpListForUser", Next::TheSameUserAgain}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- nor a sheet, nor its notice ----------------------------------------------------------------

enum class SwitchedWhile { ThePrepareIsOnItsWay, TheSheetShows };
enum class SheetChannel { Alipay, WeChat, UnionPay };

struct SheetOwnerCase
{
    const char *name;
    SwitchedWhile switched;
    SheetChannel channel = SheetChannel::Alipay;
};

void PrintTo(const SheetOwnerCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyRequestOwnerSheetTest : public MoneyRequestOwnerTest, public ::testing::WithParamInterface<SheetOwnerCase>
{
};

TEST_P(MoneyRequestOwnerSheetTest, NoSheetShowsAndNoNoticeGoes)
{
    const SheetOwnerCase &row = GetParam();
    enableTheSandbox();
    signInA(kSessionA);
    // No balance: the channel pays it all, through the sandbox's sheet.
    setUserAnswer(QStringLiteral("0"));
    const Reply prepared = Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-31")}});
    server.setReply(QStringLiteral("postPayForStore"), row.switched == SwitchedWhile::ThePrepareIsOnItsWay ? prepared.heldUntilReleased() : prepared);
    QPointer<QVPayNowViewController> page = openStorePayment();
    ASSERT_FALSE(page->zhifubaoSelectBtn()->isHidden()) << "with no balance a channel pays";
    if (row.channel == SheetChannel::WeChat)
        tap(page->weixinSelectBtn());
    if (row.channel == SheetChannel::UnionPay)
        tap(page->yinlianSelectBtn());
    tap(page->confirmPayBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("postPayForStore"), 1));
    EXPECT_EQ(sessionOf(prepareRequests().first()), kSessionA);

    if (row.switched == SwitchedWhile::ThePrepareIsOnItsWay) {
        BaseViewController::resetSignedInState();
        signInB();
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0 && BaseNetApi::runningCount() == 0; }, 3000));
        EXPECT_FALSE(QTest::qWaitFor(aSheetShows, 500)) << "the first user's sheet showed to the next one";
        EXPECT_FALSE(sandboxSheetShown());
        EXPECT_TRUE(AlipayService::shared().orders().isEmpty()) << "the channel was started for a user no longer signed in";
    } else {
        ASSERT_TRUE(QTest::qWaitFor(aSheetShows, 3000)) << "no sheet";
        EXPECT_TRUE(sandboxSheetShown());
        QPointer<ActionSheet> sheet = ActionSheet::topSheet();
        ASSERT_NE(sheet, nullptr);
        BaseViewController::resetSignedInState();
        signInB();
        // The first user's sheet is not left for the next one to choose on: it closes, and as
        // nobody chose on it, its channel returns with nothing to tell.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isOnScreen(); }, 3000)) << "the first user's sheet stayed for the next one";
        EXPECT_FALSE(sandboxSheetShown());
        QTest::qWait(300);
        for (const QString &told : {QStringLiteral("用户中途取消"), QStringLiteral("支付失败"), QStringLiteral("支付取消"), QStringLiteral("订单支付失败")})
            EXPECT_FALSE(Hud::shownTexts().contains(told)) << "the next user was told " << told.toStdString();
    }
    EXPECT_FALSE(QTest::qWaitFor([&] { return notices() > 0; }, 500)) << "a notice settled the first user's payment under the next one";
    EXPECT_EQ(prepareRequests().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page && page->outcomeLabel()->text() == kUnsentPayment; }, 3000))
        << (page ? page->outcomeLabel()->text().toStdString() : std::string("the page went"));
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("支付成功")));
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyRequestOwnerSheetTest,
                         ::testing::Values(SheetOwnerCase{"preparedLateForTheNextUser", SwitchedWhile::ThePrepareIsOnItsWay},
                                           SheetOwnerCase{"theSheetClosesForTheNextUser", SwitchedWhile::TheSheetShows},
                                           SheetOwnerCase{"theWeChatSheetClosesForTheNextUser", SwitchedWhile::TheSheetShows, SheetChannel::WeChat},
                                           SheetOwnerCase{"theUnionPaySheetClosesForTheNextUser", SwitchedWhile::TheSheetShows, SheetChannel::UnionPay}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- a request's answer is told to its own user only ---------------------------------------------

// How the money request goes: from the balance (or a withdrawal), or through a channel's sheet.
enum class Road { Balance, Sheet };

struct AnswerAwayCase
{
    const char *name;
    MoneyPage page;
    Road road;
    // Whether the user leaves the page before signing out.
    bool leavesThePage;
    // The server's refusal, or nullptr when it carries the request out.
    const char *refusal;
    // What the user is told once back: by an alert when the page is gone, else on the page (HUD);
    // nullptr for nothing.
    const char *toldBack;
};

void PrintTo(const AnswerAwayCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyRequestOwnerAnswerTest : public MoneyRequestOwnerTest, public ::testing::WithParamInterface<AnswerAwayCase>
{
};

// A's request is on its way, its answer (or its sheet's notice's) held by the server; A signs out
// and B signs in; the answer comes within the client's deadline. B is shown nothing of it, and A,
// signing in again, is told what moved, as a look found while they were away would be.
TEST_P(MoneyRequestOwnerAnswerTest, NothingOfItIsShownToTheNextUserAndItsOwnIsToldOnceBack)
{
    const AnswerAwayCase &row = GetParam();
    const bool sheet = row.road == Road::Sheet;
    if (sheet)
        enableTheSandbox();
    holdings->balance = sheet ? 0 : 12850;
    const std::shared_ptr<Holdings> held = holdings;
    const QJsonObject card = cardData();
    const QString refusal = row.refusal ? QString::fromUtf8(row.refusal) : QString();
    server.setHandler([held, card, refusal](const RecordedRequest &request) {
        std::lock_guard<std::mutex> lock(held->mutex);
        const QString &endpoint = request.endpoint;
        if (endpoint == QLatin1String("getBoundBankCard"))
            return Reply::ok(card);
        if (endpoint == QLatin1String("getUserInfo"))
            return Reply::ok(QJsonObject{{QStringLiteral("balance"), QString::number(held->balance)}});
        if (endpoint == QLatin1String("getMyPosts"))
            return Reply::ok(listPage(held->orders, request));
        if (endpoint == QLatin1String("getTopUpListForUser"))
            return Reply::ok(listPage(held->records, request));
        const bool balance = endpoint == QLatin1String("withDraw") || request.form.value(QStringLiteral("accountType")) == QLatin1String("3");
        if (endpoint.startsWith(QLatin1String("postPayFor")) && !balance)
            return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-41")}});
        const bool notice = request.path == PaymentSandbox::kNotifyPath;
        if (!balance && !notice)
            return Reply::ok();
        if (!refusal.isEmpty())
            return Reply::envelope(QStringLiteral("1"), refusal).heldUntilReleased();
        if (notice) {
            ++held->moves;
            held->orders.prepend(storeOrder(QStringLiteral("2026121719000041"), minuteText(QDateTime::currentDateTime())));
            return Reply::ok(QJsonObject{{QStringLiteral("state"), QStringLiteral("paid")}}).heldUntilReleased();
        }
        held->carryOut(request);
        return Reply::ok().heldUntilReleased();
    });
    signInA(kSessionA);
    QPointer<ViewController> page = openPage(row.page);
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    if (sheet) {
        tap(confirmOf(page));
        ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 3000)) << "no sheet";
        tap(ActionSheet::topSheet()->button(0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices() == 1; }, 3000));
    } else {
        startMoneyRequest(page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1 && server.heldCount() == 1; }, 3000));
    }

    if (row.leavesThePage)
        goBack();
    BaseViewController::resetSignedInState();
    signInB();
    const int hudBefore = int(Hud::shownTexts().size());
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0 && BaseNetApi::runningCount() == 0; }, 3000));
    QTest::qWait(300);
    const QStringList shownToB = Hud::shownTexts().mid(hudBefore);
    EXPECT_TRUE(shownToB.isEmpty()) << "the next user was shown " << shownToB.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Alert::visibleAlerts().isEmpty()) << "the next user was told " << Alert::topAlert()->title().toStdString();
    if (!row.leavesThePage) {
        ASSERT_FALSE(page.isNull()) << "the first user's page closed under the next one";
        EXPECT_EQ(nav->topViewController(), page.data()) << "the first user's page closed under the next one";
    }
    ASSERT_FALSE(driver->screenshot(QStringLiteral("owner-answer-away-%1").arg(QLatin1String(row.name))).isEmpty());

    // The first user signs in again: what moved is told them.
    BaseViewController::resetSignedInState();
    signInA(kSessionA2);
    if (!row.toldBack) {
        EXPECT_FALSE(QTest::qWaitFor([] { return !Alert::visibleAlerts().isEmpty(); }, 500));
        EXPECT_FALSE(Hud::shownTexts().mid(hudBefore).contains(refusal));
    } else if (row.leavesThePage) {
        EXPECT_TRUE(alertToldAndClosed(QString::fromUtf8(row.toldBack))) << "the first user was never told";
    } else {
        EXPECT_TRUE(hudShown(QString::fromUtf8(row.toldBack))) << "the first user was never told";
    }
    ASSERT_NE(MoneyGate::running(), nullptr);
    EXPECT_EQ(MoneyGate::running()->openCheck(), nullptr);
    EXPECT_EQ(holdings->movesMade(), row.refusal ? 0 : 1);
    EXPECT_EQ(sheet ? notices() : int(moneyRequests().size()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyRequestOwnerAnswerTest,
    ::testing::Values(
        AnswerAwayCase{"paidAfterThePageWasLeft", MoneyPage::Pay, Road::Balance, true, nullptr, "上一笔支付(¥29.70)已成功"},
        AnswerAwayCase{"paidOnThePage", MoneyPage::Pay, Road::Balance, false, nullptr, "支付成功"},
        AnswerAwayCase{"withdrawnAfterThePageWasLeft", MoneyPage::Withdraw, Road::Balance, true, nullptr, "上一笔提现(¥10.50)已提交成功"},
        AnswerAwayCase{"withdrawnOnThePage", MoneyPage::Withdraw, Road::Balance, false, nullptr,
                       "您的提现申请已提交,申请将在1-3个工作日内处理完成"},
        AnswerAwayCase{"thePaymentRefused", MoneyPage::Pay, Road::Balance, false, "余额不足,支付失败", nullptr},
        AnswerAwayCase{"theWithdrawalRefused", MoneyPage::Withdraw, Road::Balance, true, "提现申请未通过,请联系客服", nullptr},
        AnswerAwayCase{"theSheetsNoticeAnsweredOnThePage", MoneyPage::Pay, Road::Sheet, false, nullptr, "支付成功"},
        AnswerAwayCase{"theSheetsNoticeAnsweredAfterThePageWasLeft", MoneyPage::Pay, Road::Sheet, true, nullptr, "上一笔支付(¥29.70)已成功"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a look that could not run looks again once its user is back ---------------------------------

struct BackAgainCase
{
    const char *name;
    Stall stall;
    // What the user is told once the looks went, by an alert when the money moved.
    const char *told;
    bool moved;
};

void PrintTo(const BackAgainCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyRequestOwnerLookAgainTest : public MoneyRequestOwnerTest, public ::testing::WithParamInterface<BackAgainCase>
{
};

TEST_P(MoneyRequestOwnerLookAgainTest, TheLooksGoWithTheNewSessionWithoutATap)
{
    const BackAgainCase &row = GetParam();
    holdings->stall = row.stall;
    holdings->listEndpoint = QStringLiteral("getTopUpListForUser");
    serve(holdings);
    signInA(kSessionA);
    QPointer<ViewController> page = openPage(MoneyPage::Withdraw);
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    EXPECT_EQ(sessionOf(moneyRequests().first()), kSessionA);
    const qsizetype listsBefore = requestsTo(holdings->listEndpoint).size();

    // While its answer is held the user leaves the page, signs out, and another signs in; the
    // client gives up on the answer meanwhile.
    goBack();
    BaseViewController::resetSignedInState();
    signInB();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldClientsGone() == 1; }, 5000)) << "the client kept waiting for the answer";
    EXPECT_FALSE(QTest::qWaitFor([&] { return requestsTo(holdings->listEndpoint).size() > listsBefore; }, 300))
        << "a look went while its user was away";

    // The other user signs out and the first signs in again with a new session: the looks go by themselves.
    BaseViewController::resetSignedInState();
    signInA(kSessionA2);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard<std::mutex> lock(holdings->mutex);
        return holdings->secondLookHeld;
    }, 8000)) << "no look went once the user was back";
    EXPECT_TRUE(allWentWith(holdings->listEndpoint, listsBefore, kSessionA2));
    server.release();

    const QString told = QString::fromUtf8(row.told);
    EXPECT_TRUE(row.moved ? alertToldAndClosed(told) : hudShown(told, 5000)) << "the verdict never reached the user";
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("上一笔提现的结果仍未确定,请稍后重新查询")));
    ASSERT_NE(MoneyGate::running(), nullptr);
    EXPECT_EQ(MoneyGate::running()->openCheck(), nullptr) << "the outcome stayed open";
    EXPECT_TRUE(allWentWith(holdings->listEndpoint, listsBefore, kSessionA2));
    EXPECT_EQ(moneyRequests().size(), 1);
    EXPECT_EQ(holdings->movesMade(), row.moved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyRequestOwnerLookAgainTest,
    ::testing::Values(BackAgainCase{"carriedOut", Stall::CarriesOutLate, "上一笔提现(¥10.50)已提交成功", true},
                      BackAgainCase{"notCarriedOut", Stall::DropsForAGoneSender, "未查到上一笔提现,可重新提交", false}),
    [](const auto &info) { return std::string(info.param.name); });

// A payment not found whose later look falls due while another user is signed in: the look
// waits for its user (nothing is read under the other user's session), and runs under the
// session they sign in with again, finding the payment carried out meanwhile.
TEST_F(MoneyRequestOwnerTest, ALaterLookDueWhileAnotherUserIsSignedInWaitsForItsUser)
{
    holdings->stall = Stall::CarriesOutAfterTheLooks;
    holdings->listEndpoint = QStringLiteral("getMyPosts");
    serve(holdings);
    signInA(kSessionA);
    QPointer<ViewController> page = openPage(MoneyPage::Pay);
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    startMoneyRequest(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && outcomeOf(page)->text() == kPayNothingHappened; }, 8000))
        << (page ? outcomeOf(page)->text().toStdString() : std::string("the page went"));
    goBack();

    BaseViewController::resetSignedInState();
    signInB();
    const qsizetype listsBefore = requestsTo(holdings->listEndpoint).size();
    // The later look's time comes and goes (on a faster clock) while the other user is signed in.
    Timer::setTimeScale(0.01);
    EXPECT_FALSE(QTest::qWaitFor([&] { return requestsTo(holdings->listEndpoint).size() > listsBefore; }, 1500))
        << "a later look went with session " << sessionOf(requestsTo(holdings->listEndpoint).last()).toStdString();
    ASSERT_NE(MoneyGate::running(), nullptr);
    EXPECT_FALSE(MoneyGate::running()->followedOf(AnswerOwner(QStringLiteral("pmq_sample"), QString())).isEmpty()) << "the payment was dropped while its user was away";

    // Only now does the payment reach the server, which carries it out.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdings->movesMade() == 1; }, 3000));
    BaseViewController::resetSignedInState();
    signInA(kSessionA2);
    EXPECT_TRUE(alertToldAndClosed(QStringLiteral("上一笔支付(¥29.70)已成功"))) << "the user was never told once back";
    EXPECT_TRUE(allWentWith(holdings->listEndpoint, listsBefore, kSessionA2));
    EXPECT_EQ(moneyRequests().size(), 1);
    EXPECT_EQ(holdings->movesMade(), 1);
}

// ---- no sheet past the gate --------------------------------------------------------------------

// A sheet's prepare answered while a withdrawal sent meanwhile from a page above is open: the
// sheet does not show, and the pay page says what holds it back.
TEST_F(MoneyRequestOwnerTest, NoSheetShowsWhileAWithdrawalSentMeanwhileIsOpen)
{
    enableTheSandbox();
    holdings->balance = 2000;
    holdings->stall = Stall::UndoneAndDropped;
    holdings->listEndpoint = QStringLiteral("getTopUpListForUser");
    signInUser(QStringLiteral("13800138000"), QString::number(holdings->balance), QStringLiteral("1"));
    FakeServer *fake = &server;
    const QJsonObject card = cardData();
    const std::shared_ptr<Holdings> held = holdings;
    // The prepare's answer waits for the server's first release: the withdrawal's first look.
    server.setHandler([held, fake, card](const RecordedRequest &request) {
        if (request.endpoint == QLatin1String("postPayForStore"))
            return Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-32")}}).heldUntilReleased();
        if (request.endpoint == QLatin1String("getMyPosts"))
            return Reply::ok(listData({}));
        return answer(held, *fake, card, request);
    });
    // The prepare's deadline well past what the withdrawal takes.
    Timer::setTimeScale(0.3);
    QPointer<QVPayNowViewController> pay = openStorePayment();
    ASSERT_FALSE(pay->zhifubaoSelectBtn()->isHidden()) << "a channel pays what the balance does not";
    tap(pay->confirmPayBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("postPayForStore"), 1));
    EXPECT_EQ(prepareRequests().first().form.value(QStringLiteral("accountType")), PreparePayNetApi::kAccountAlipay);
    EXPECT_EQ(prepareRequests().first().form.value(QStringLiteral("totalFee")), QStringLiteral("2970"));

    QPointer<ViewController> withdraw = openPage(MoneyPage::Withdraw);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmOf(withdraw)->isEnabled(); }, 3000));
    startMoneyRequest(withdraw);
    ASSERT_TRUE(waitForRequests(QStringLiteral("withDraw"), 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(withdraw)->text() == kWithdrawChecking; }, 5000)) << outcomeOf(withdraw)->text().toStdString();

    // The prepare is answered while the withdrawal's outcome is open.
    const QString open = QStringLiteral("上一笔提现的结果正在查询,请稍候…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pay && pay->outcomeLabel()->text() == open; }, 5000))
        << "the pay page says " << (pay ? pay->outcomeLabel()->text().toStdString() : std::string("nothing, it went"));
    EXPECT_FALSE(QTest::qWaitFor(aSheetShows, 300)) << "a sheet showed while the withdrawal's outcome was open";
    EXPECT_FALSE(sandboxSheetShown());
    EXPECT_TRUE(AlipayService::shared().orders().isEmpty());
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).size(), 1);

    // Back on the pay page the user reads why, and cannot pay meanwhile.
    QWidget *back = driver->findByName(QStringLiteral("navigationBackButton"));
    ASSERT_NE(back, nullptr);
    tap(back);
    ASSERT_TRUE(waitUntilTop(pay));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pay && pay->outcomeLabel()->isVisible(); }, 3000));
    ASSERT_FALSE(pay.isNull());
    EXPECT_EQ(pay->outcomeLabel()->text(), open);
    EXPECT_FALSE(pay->confirmPayBtn()->isEnabled());
    ASSERT_FALSE(driver->screenshot(QStringLiteral("owner-no-sheet-past-the-gate")).isEmpty());
    EXPECT_FALSE(aSheetShows());
    EXPECT_EQ(prepareRequests().size(), 1);
}

// ---- the user's own expiry with no page to answer it ------------------------------------------

struct OwnExpiryCase
{
    const char *name;
    // How many reads of the user go well before the server says the session expired.
    int readsBeforeTheExpiry;
    // What the look found before, by an alert (nullptr: the look's own read was told the expiry).
    const char *told;
};

void PrintTo(const OwnExpiryCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyRequestOwnExpiryTest : public MoneyRequestOwnerTest, public ::testing::WithParamInterface<OwnExpiryCase>
{
};

// A payment whose answer is lost after the user left its page: a read with no page behind it (the
// refresh after a found move, or the look's own read) is told the signed-in session expired. The
// user is signed out, and the login shows over whatever screen is shown, as on any expiry.
TEST_P(MoneyRequestOwnExpiryTest, SignsTheUserOutAndShowsTheLogin)
{
    const OwnExpiryCase &row = GetParam();
    holdings->stall = Stall::CarriesOutAtOnce;
    holdings->listEndpoint = QStringLiteral("getMyPosts");
    serve(holdings);
    FakeServer *fake = &server;
    const QJsonObject card = cardData();
    const std::shared_ptr<Holdings> held = holdings;
    const int readsBefore = row.readsBeforeTheExpiry;
    server.setHandler([held, fake, card, readsBefore](const RecordedRequest &request) {
        if (request.endpoint == QLatin1String("getUserInfo")) {
            std::unique_lock<std::mutex> lock(held->mutex);
            if (held->stalled && held->userReads >= readsBefore)
                return Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已失效"));
        }
        return answer(held, *fake, card, request);
    });
    QVPayNowViewController *page = openStorePayment();
    tap(page->confirmPayBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return moneyRequests().size() == 1; }, 3000));
    goBack();

    if (row.told) {
        EXPECT_TRUE(alertToldAndClosed(QString::fromUtf8(row.told))) << "the look did not find the payment";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalData::sharedInstance()->isSignedIn(); }, 12000))
        << "the user stayed signed in on a session the server said expired";
    EXPECT_EQ(sessionOf(requestsTo(QStringLiteral("getUserInfo")).last()), kSession);
    ASSERT_NE(Window::keyWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] {
        const ViewController *top = Window::keyWindow()->topViewController();
        return top && top->objectName() == BaseViewController::kLoginNavigationName;
    }, 3000)) << "signed out without the login";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("owner-own-expiry-%1").arg(QLatin1String(row.name))).isEmpty());
    EXPECT_EQ(moneyRequests().size(), 1);
    EXPECT_EQ(holdings->movesMade(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyRequestOwnExpiryTest,
                         ::testing::Values(OwnExpiryCase{"theRefreshAfterAFoundMove", 1, "上一笔支付(¥29.70)已成功"},
                                           OwnExpiryCase{"theLooksOwnRead", 0, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

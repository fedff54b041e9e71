/*
 * Drives the withdrawal page through a fake server and checks what it shows and sends. Each test
 * opens the page with open(), which signs a user in with a balance in fen, sets the server's
 * user-info and bound-card answers, and pushes the page. withdraw() then types an amount and taps
 * confirm. Both the balance refresh and the card lookup answer asynchronously, so tests wait for
 * the server to record requests, or for a label to change, before checking. Parameter tables cover
 * the order of the amount checks and the correction made when editing ends.
 */
#include "BankCardFixture.h"

#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "orders/MoneyGate.h"
#include "orders/QVWithDrawViewController.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class WithdrawTest : public BankCardFixture
{
protected:
    // Opens the page, whose withdrawals pass `gate`, for a user with `balance` fen, the server
    // holding `serverBalance` (the same when none is given) and the made-up card.
    QVWithDrawViewController *open(const QString &balance, const QString &serverBalance = QString(), MoneyGate *gate = MoneyGate::running())
    {
        // The third value is the stored card count, given here as one card.
        signInUser(QStringLiteral("13800138000"), balance, QStringLiteral("1"));
        // A null serverBalance, the default QString(), makes the refresh answer the balance
        // already stored, so only a test that passes its own value sees the balance change.
        server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(QJsonObject{
                                                           {QStringLiteral("balance"), serverBalance.isNull() ? balance : serverBalance}}));
        server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(cardData()));
        // The page takes the gate its withdrawals must pass; open() defaults to
        // MoneyGate::running(), and passing nullptr gives a page without one.
        auto *page = new QVWithDrawViewController(gate);
        push(page);
        return page;
    }
    // Enters an amount and submits it in one step, which the amount tables and the single-tap
    // tests rely on.
    void withdraw(QVWithDrawViewController *page, const QString &amount)
    {
        typeInto(page->withMoneyTF(), amount);
        tap(page->confirmBtn());
    }
};

TEST_F(WithdrawTest, ShowsTheCardTheRefreshedBalanceAndTheAmountCaption)
{
    // The stored balance (123456 fen) differs from the server's (12850 fen), so a label reading
    // 128.50元 proves the page draws the refreshed value, fen over 100 with two decimals, and not
    // the stored 1234.56.
    QVWithDrawViewController *page = open(QStringLiteral("123456"), QStringLiteral("12850"));
    EXPECT_EQ(page->title(), QStringLiteral("提现"));
    // The card arrives asynchronously, so wait for its number before reading the holder and bank
    // labels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cardIdLabel()->text() == kCard; }, 3000));
    EXPECT_EQ(page->nameLabel()->text(), kHolder);
    EXPECT_EQ(page->bankLabel()->text(), kBank);
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->moneyLabel()->text() == QStringLiteral("128.50元"); }, 3000));
    EXPECT_EQ(page->amountTitleLabel()->text(), QStringLiteral("  金额 (元) : "));
    // The caption keeps a fixed 80 by 49 size and the text colour (5, 22, 21), both also captured
    // by the screenshot below.
    EXPECT_EQ(page->amountTitleLabel()->size(), QSize(80, 49));
    EXPECT_EQ(page->amountTitleLabel()->palette().color(QPalette::WindowText), QColor(5, 22, 21));
    EXPECT_EQ(page->chooseCardBtn()->text(), QStringLiteral("选择银行卡"));
    // An amount is typed so the screenshot shows a filled field.
    typeInto(page->withMoneyTF(), QStringLiteral("10.50"));
    ASSERT_FALSE(driver->screenshot(QStringLiteral("withdraw")).isEmpty());
}

TEST_F(WithdrawTest, EveryAppearanceRefreshesTheBalance)
{
    QVWithDrawViewController *page = open(QStringLiteral("100"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->moneyLabel()->text() == QStringLiteral("1.00元"); }, 3000));
    // Pushing another screen over the page and popping it makes the page appear a second time.
    auto *over = new ViewController;
    push(over);
    // The new answer is set before the pop, so the second refresh reads 1 fen and the label must
    // go from 1.00元 to 0.01元.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("1")}}));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->moneyLabel()->text() == QStringLiteral("0.01元"); }, 3000));
    EXPECT_EQ(requestsTo(QStringLiteral("getBoundBankCard")).size(), 1) << "the card is asked for once, when the view loads";
}

TEST_F(WithdrawTest, AnAnswerWithoutACardEmptiesTheCardLabels)
{
    QVWithDrawViewController *page = open(QStringLiteral("1000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cardIdLabel()->text() == kCard; }, 3000));
    // From here the server answers with an empty cardId and no holder or bank.
    server.setReply(QStringLiteral("getBoundBankCard"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("cardId"), QString()}}));
    // myBankNet is called directly to ask for the card again without reopening the page.
    page->myBankNet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->cardIdLabel()->text().isEmpty(); }, 3000));
    EXPECT_TRUE(page->nameLabel()->text().isEmpty());
    EXPECT_TRUE(page->bankLabel()->text().isEmpty());
    // Empty card labels do not block the submit.
    withdraw(page, QStringLiteral("10"));
    EXPECT_TRUE(waitForRequests(QStringLiteral("withDraw"), 1)) << "the withdrawal is still sent";
}

// One row of the amount table: the typed text, the stored balance in fen, and either the message
// of the first check to fail or the fen amount the request must carry.
struct AmountCase
{
    const char *name;
    const char *text;
    const char *balance;
    const char *hud;    // the check that fails, or nullptr
    const char *amount; // the fen sent when all pass
};

// Names the row in gtest output by its name field alone.
void PrintTo(const AmountCase &row, std::ostream *os)
{
    *os << row.name;
}

class WithdrawAmountTest : public WithdrawTest, public ::testing::WithParamInterface<AmountCase>
{
};

TEST_P(WithdrawAmountTest, ChecksInOrderAndSendsWholeFen)
{
    const AmountCase &row = GetParam();
    // Each row sets its own balance; the server's refresh answers the same value.
    QVWithDrawViewController *page = open(QString::fromUtf8(row.balance));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
    withdraw(page, QString::fromUtf8(row.text));
    if (row.hud) {
        EXPECT_TRUE(hudShown(QString::fromUtf8(row.hud)));
        // A short wait gives a wrongly sent request time to reach the fake server before its
        // absence is checked.
        QTest::qWait(30);
        EXPECT_TRUE(requestsTo(QStringLiteral("withDraw")).isEmpty());
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_EQ(page->withMoneyTF()->text(), QString::fromUtf8(row.text)) << "checked as typed";
        return;
    }
    // A passing amount goes out as a POST form holding only the session and the amount in whole
    // fen, e.g. 10.5 as 1050.
    ASSERT_TRUE(waitForRequests(QStringLiteral("withDraw"), 1));
    const RecordedRequest request = requestsTo(QStringLiteral("withDraw")).first();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.form, (QMap<QString, QString>{{QStringLiteral("sessionId"), kSession},
                                                    {QStringLiteral("amount"), QString::fromUtf8(row.amount)}}));
    // After the request, the success message shows and the page pops back to the root.
    EXPECT_TRUE(hudShown(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")));
    EXPECT_TRUE(waitUntilBackAtRoot());
}

// The rows fix the order of the checks: empty text first, then the ten-yuan minimum, then the
// format, then the balance. abc gets the minimum message, not the format one, so it is read as
// zero before the format is looked at; 10.001 and 1e3 pass the minimum and stop at the format.
// With 1000 fen, 10 and 10.00 pass while 10.01 exceeds the balance. A twenty-digit whole number
// passes the format and fails only on the balance.
INSTANTIATE_TEST_SUITE_P(
    Table, WithdrawAmountTest,
    ::testing::Values(AmountCase{"empty", "", "100000", "请输入提现金额", nullptr},
                      AmountCase{"belowTen", "9.99", "100000", "提现最小金额为10元", nullptr},
                      AmountCase{"lettersCountAsZero", "abc", "100000", "提现最小金额为10元", nullptr},
                      AmountCase{"threeDecimals", "10.001", "100000", "金额为整数或者最多两位小数", nullptr},
                      AmountCase{"exponent", "1e3", "100000", "金额为整数或者最多两位小数", nullptr},
                      AmountCase{"ten", "10", "1000", nullptr, "1000"},
                      AmountCase{"tenWithCents", "10.00", "1000", nullptr, "1000"},
                      AmountCase{"aboveTheBalance", "10.01", "1000", "余额不足", nullptr},
                      AmountCase{"oneDecimal", "10.5", "100000", nullptr, "1050"},
                      AmountCase{"leadingZeros", "0010.50", "100000", nullptr, "1050"},
                      AmountCase{"trailingPoint", "10.", "100000", nullptr, "1000"},
                      AmountCase{"beyondAnyBalance", "99999999999999999999", "100000", "余额不足", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// One row of the end-editing table: what is typed and what the field must hold after Return.
struct EndEditingCase
{
    const char *name;
    const char *typed;
    const char *kept;
};

void PrintTo(const EndEditingCase &row, std::ostream *os)
{
    *os << row.name;
}

class EndEditingTest : public WithdrawTest, public ::testing::WithParamInterface<EndEditingCase>
{
};

TEST_P(EndEditingTest, TheReturnKeyEndsTheEditingAndCorrectsTheAmount)
{
    QVWithDrawViewController *page = open(QStringLiteral("1000"));
    typeInto(page->withMoneyTF(), QString::fromUtf8(GetParam().typed));
    QTest::keyClick(page->withMoneyTF(), Qt::Key_Return);
    EXPECT_FALSE(page->withMoneyTF()->hasFocus());
    EXPECT_EQ(page->withMoneyTF()->text(), QString::fromUtf8(GetParam().kept));
}

// Empty text, three decimals and a negative number become 0; anything above 9999999 is cut to
// 9999999, even with a fraction; a well-formed 12.5 stays as typed.
INSTANTIATE_TEST_SUITE_P(Table, EndEditingTest,
                         ::testing::Values(EndEditingCase{"empty", "", "0"}, EndEditingCase{"threeDecimals", "12.345", "0"},
                                           EndEditingCase{"negative", "-5", "0"}, EndEditingCase{"tooLarge", "12345678", "9999999"},
                                           EndEditingCase{"tooLargeWithHalf", "10000000.5", "9999999"},
                                           EndEditingCase{"wellFormed", "12.5", "12.5"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WithdrawTest, LeavingTheFieldWithoutTypingEndsItsEditingToo)
{
    QVWithDrawViewController *page = open(QStringLiteral("1000"));
    page->withMoneyTF()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->withMoneyTF()->hasFocus(); }, 1000));
    // Focus leaves the field without any typing, and the empty text is still corrected to 0, as on
    // Return.
    page->view()->setFocus();
    EXPECT_EQ(page->withMoneyTF()->text(), QStringLiteral("0"));
}

// A second tap while the withdrawal runs would stop a request the server may already have paid out.
TEST_F(WithdrawTest, OneTapOneWithdrawalRequest)
{
    QVWithDrawViewController *page = open(QStringLiteral("100000"));
    // The withdrawal answer is held, so the request stays out while the extra clicks arrive.
    server.setReply(QStringLiteral("withDraw"), FakeServer::Reply::ok().heldUntilReleased());
    // The held answer must not meet the request's time-out, which the fast test time would shorten.
    Timer::setTimeScale(1.0);
    withdraw(page, QStringLiteral("10.50"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("withDraw"), 1));
    EXPECT_FALSE(page->confirmBtn()->isEnabled()) << "the button looks tappable while its request is out";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("withdraw-request-out")).isEmpty());
    // Two more clicks come while the request is out; 100 ms later there must still be only the one
    // request.
    QTest::mouseClick(page->confirmBtn(), Qt::LeftButton);
    QTest::mouseClick(page->confirmBtn(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).size(), 1);
    // Once released, the single answer must pop the page and show the success message exactly
    // once.
    server.release();
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).size(), 1);
    EXPECT_EQ(Hud::shownTexts().count(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")), 1);
}

// A page handed no gate (none was started) withdraws nothing: the tap reads nothing and sends
// nothing, and the page keeps the amount.
TEST_F(WithdrawTest, APageWithoutAGateWithdrawsNothing)
{
    QVWithDrawViewController *page = open(QStringLiteral("100000"), QString(), nullptr);
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->moneyLabel()->text() == QStringLiteral("1000.00元"); }, 3000));
    // The opening refresh must have finished, so any request running after the tap could only have
    // come from the tap.
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    withdraw(page, QStringLiteral("10.50"));
    EXPECT_EQ(BaseNetApi::runningCount(), 0) << "the tap started a request";
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo(QStringLiteral("withDraw")).isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("getTopUpListForUser")).isEmpty());
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->withMoneyTF()->text(), QStringLiteral("10.50"));
}

TEST_F(WithdrawTest, AnAcceptedWithdrawalRefreshesTheHeldBalance)
{
    QVWithDrawViewController *page = open(QStringLiteral("100000"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
    // 98950 is 100000 fen less the 1050 withdrawn; the answer is set before the tap, so the
    // refresh that follows acceptance stores it in the signed-in user.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("98950")}}));
    withdraw(page, QStringLiteral("10.50"));
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_TRUE(QTest::qWaitFor([] { return GlobalData::sharedInstance()->selfInfo()->balance() == QStringLiteral("98950"); }, 3000))
        << "the held user still has " << GlobalData::sharedInstance()->selfInfo()->balance().toStdString();
}

TEST_F(WithdrawTest, ARefusedWithdrawalKeepsThePageAndTheAmount)
{
    QVWithDrawViewController *page = open(QStringLiteral("100000"));
    // The withdrawal answer becomes an envelope with code 1 and a message, and the page must show
    // that message.
    server.setReply(QStringLiteral("withDraw"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("请先绑定银行卡")));
    withdraw(page, QStringLiteral("10.50"));
    EXPECT_TRUE(hudShown(QStringLiteral("请先绑定银行卡")));
    QTest::qWait(30);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->withMoneyTF()->text(), QStringLiteral("10.50"));
    // The button is enabled again, and a second tap must send a second request.
    EXPECT_TRUE(page->confirmBtn()->isEnabled());
    tap(page->confirmBtn());
    EXPECT_TRUE(waitForRequests(QStringLiteral("withDraw"), 2)) << "after a refusal the user may try again";
}

} // namespace

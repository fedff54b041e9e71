#include "BankCardFixture.h"

#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVWithDrawViewController.h"
#include "platform/Hud.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Reply = FakeServer::Reply;

const QString kPayChecking = QStringLiteral("支付结果暂未确定,正在查询…");
const QString kWithdrawChecking = QStringLiteral("提现结果暂未确定,正在查询…");

class LostMoneyAnswerTest : public BankCardFixture
{
protected:
    // The signed-in user holds `balance`, which the page's own refresh confirms.
    void signInWith(const QString &balance)
    {
        signInUser(QStringLiteral("13800138000"), balance, QStringLiteral("1"));
        setUserAnswer(balance);
        server.setReply(QStringLiteral("getBoundBankCard"), Reply::ok(cardData()));
    }
    void setUserAnswer(const QString &balance, bool held = false)
    {
        const Reply reply = Reply::ok(QJsonObject{{QStringLiteral("balance"), balance}});
        server.setReply(QStringLiteral("getUserInfo"), held ? reply.heldUntilReleased() : reply);
    }
    QVPayNowViewController *openStorePayment()
    {
        auto *page = new QVPayNowViewController;
        page->setStoreId(QStringLiteral("1001"));
        page->setTotalFee(QStringLiteral("29.70"));
        page->setName(QStringLiteral("老沂蒙火锅"));
        push(page);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
        return page;
    }
    QVWithDrawViewController *openWithdrawal()
    {
        auto *page = new QVWithDrawViewController;
        push(page);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
        return page;
    }
    // The newest order of the store paid, at `time` ("" for now).
    static QJsonObject storeOrder(const QString &time = QString())
    {
        return QJsonObject{{QStringLiteral("orderId"), QStringLiteral("2026121500000001")},
                           {QStringLiteral("storeId"), QStringLiteral("1001")},
                           {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
                           {QStringLiteral("orderType"), QStringLiteral("2")},
                           {QStringLiteral("status"), QStringLiteral("2")},
                           {QStringLiteral("totalPrices"), QStringLiteral("29.70")},
                           {QStringLiteral("price"), QStringLiteral("29.70")},
                           {QStringLiteral("time"), time.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : time}};
    }
    void setOrdersAnswer(const QJsonArray &orders)
    {
        server.setReply(QStringLiteral("getMyPosts"),
                        Reply::ok(QJsonObject{{QStringLiteral("dataList"), orders}, {QStringLiteral("count"), QString::number(orders.size())}}));
    }
    static QString heldBalance() { return GlobalData::sharedInstance()->selfInfo()->balance(); }
};

// ---- a payment whose answer is held past the deadline -------------------------------------------

enum class Then { Paid, MayPayAgain };

struct LostPaymentCase
{
    const char *name;
    const char *balance;   // held before paying
    const char *after;     // what the server then holds
    int order;             // 0 no order, 1 this payment's order, 2 an older one of the same store and amount
    const char *accountType;
    Then then;
};

void PrintTo(const LostPaymentCase &row, std::ostream *os)
{
    *os << row.name;
}

class LostPaymentTest : public LostMoneyAnswerTest, public ::testing::WithParamInterface<LostPaymentCase>
{
};

TEST_P(LostPaymentTest, ThePageSaysItIsNotKnownYetChecksAndThenPaysOnceOrOffersAgain)
{
    const LostPaymentCase &row = GetParam();
    signInWith(QString::fromUtf8(row.balance));
    QVPayNowViewController *page = openStorePayment();
    QPointer<QVPayNowViewController> alive(page);
    setOrdersAnswer({});
    setUserAnswer(QString::fromUtf8(row.after), true);
    server.setReply(QStringLiteral("postPayForStore"), Reply::ok().heldUntilReleased());
    tap(page->confirmPayBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("postPayForStore"), 1));
    EXPECT_EQ(prepareRequests().first().form.value(QStringLiteral("accountType")), QString::fromUtf8(row.accountType));
    if (row.order == 1)
        setOrdersAnswer({storeOrder()});
    if (row.order == 2)
        setOrdersAnswer({storeOrder(QStringLiteral("2026-01-05 12:00"))});

    // Past the deadline: the server may have charged, so the page checks before anything else.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->outcomeLabel()->isVisible(); }, 5000));
    EXPECT_EQ(page->outcomeLabel()->text(), kPayChecking);
    EXPECT_TRUE(page->isOutcomeUnknown());
    EXPECT_FALSE(page->confirmPayBtn()->isEnabled());
    EXPECT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 2));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getMyPosts"), 1));
    EXPECT_EQ(requestsTo(QStringLiteral("getMyPosts")).first().arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    QTest::mouseClick(page->confirmPayBtn(), Qt::LeftButton);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("pay-outcome-unknown-%1").arg(QLatin1String(row.name))).isEmpty());
    setUserAnswer(QString::fromUtf8(row.after));
    server.release();

    if (row.then == Then::Paid) {
        EXPECT_TRUE(hudShown(QStringLiteral("支付成功")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 3000)) << "the paid page goes back";
        EXPECT_EQ(prepareRequests().size(), 1) << "one charge in all";
        EXPECT_EQ(heldBalance(), QString::fromUtf8(row.after));
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isOutcomeUnknown(); }, 3000));
    EXPECT_EQ(page->outcomeLabel()->text(), QStringLiteral("支付未成功,可重新支付"));
    EXPECT_TRUE(page->confirmPayBtn()->isEnabled());
    EXPECT_EQ(prepareRequests().size(), 1) << "nothing was sent again while the outcome was unknown";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("pay-outcome-nothing-%1").arg(QLatin1String(row.name))).isEmpty());
    server.setReply(QStringLiteral("postPayForStore"), Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-2")}}));
    tap(page->confirmPayBtn());
    EXPECT_TRUE(waitForRequests(QStringLiteral("postPayForStore"), 2)) << "once nothing happened the user may pay again";
    EXPECT_FALSE(page->outcomeLabel()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LostPaymentTest,
    ::testing::Values(LostPaymentCase{"chargedFromTheBalance", "12850", "9880", 0, "3", Then::Paid},
                      LostPaymentCase{"itsOrderIsThere", "0", "0", 1, "0", Then::Paid},
                      LostPaymentCase{"nothingMoved", "12850", "12850", 0, "3", Then::MayPayAgain},
                      LostPaymentCase{"onlyAnOlderOrder", "0", "0", 2, "0", Then::MayPayAgain}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a withdrawal whose answer is held past the deadline ----------------------------------------

struct LostWithdrawalCase
{
    const char *name;
    const char *after; // what the server holds after 10.50 yuan of 128.50 were asked for
    bool withdrawn;
};

void PrintTo(const LostWithdrawalCase &row, std::ostream *os)
{
    *os << row.name;
}

class LostWithdrawalTest : public LostMoneyAnswerTest, public ::testing::WithParamInterface<LostWithdrawalCase>
{
};

TEST_P(LostWithdrawalTest, ThePageSaysItIsNotKnownYetChecksAndThenClosesOnceOrOffersAgain)
{
    const LostWithdrawalCase &row = GetParam();
    signInWith(QStringLiteral("12850"));
    QVWithDrawViewController *page = openWithdrawal();
    setUserAnswer(QString::fromUtf8(row.after), true);
    server.setReply(QStringLiteral("withDraw"), Reply::ok().heldUntilReleased());
    typeInto(page->withMoneyTF(), QStringLiteral("10.50"));
    tap(page->confirmBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("withDraw"), 1));
    EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).first().form.value(QStringLiteral("amount")), QStringLiteral("1050"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return page->outcomeLabel()->isVisible(); }, 5000));
    EXPECT_EQ(page->outcomeLabel()->text(), kWithdrawChecking);
    EXPECT_TRUE(page->isOutcomeUnknown());
    EXPECT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 2));
    QTest::mouseClick(page->confirmBtn(), Qt::LeftButton);
    QTest::keyClick(page->withMoneyTF(), Qt::Key_Return);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("withdraw-outcome-unknown-%1").arg(QLatin1String(row.name))).isEmpty());
    setUserAnswer(QString::fromUtf8(row.after));
    server.release();

    if (row.withdrawn) {
        EXPECT_TRUE(hudShown(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")));
        EXPECT_TRUE(waitUntilBackAtRoot());
        EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).size(), 1) << "one withdrawal in all";
        EXPECT_EQ(heldBalance(), QString::fromUtf8(row.after));
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isOutcomeUnknown(); }, 3000));
    EXPECT_EQ(page->outcomeLabel()->text(), QStringLiteral("提现未成功,可重新提交"));
    EXPECT_EQ(page->moneyLabel()->text(), QStringLiteral("128.50元"));
    EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).size(), 1);
    server.setReply(QStringLiteral("withDraw"), Reply::ok());
    tap(page->confirmBtn());
    EXPECT_TRUE(waitForRequests(QStringLiteral("withDraw"), 2)) << "once nothing happened the user may ask again";
}

INSTANTIATE_TEST_SUITE_P(Table, LostWithdrawalTest,
                         ::testing::Values(LostWithdrawalCase{"paidOut", "11800", true}, LostWithdrawalCase{"nothingMoved", "12850", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LostMoneyAnswerTest, ACheckThatGetsNoAnswerLetsTheUserCheckAgainButNotWithdraw)
{
    signInWith(QStringLiteral("12850"));
    QVWithDrawViewController *page = openWithdrawal();
    server.setReply(QStringLiteral("getUserInfo"), Reply::httpStatus(500));
    server.setReply(QStringLiteral("withDraw"), Reply::ok().heldUntilReleased());
    typeInto(page->withMoneyTF(), QStringLiteral("10.50"));
    tap(page->confirmBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->confirmBtn()->text() == QStringLiteral("重新查询"); }, 5000));
    EXPECT_EQ(page->outcomeLabel()->text(), QStringLiteral("提现结果仍未确定,请稍后重新查询"));
    EXPECT_TRUE(page->isOutcomeUnknown());
    const int checks = int(requestsTo(QStringLiteral("getUserInfo")).size());
    setUserAnswer(QStringLiteral("12850"));
    tap(page->confirmBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), checks + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isOutcomeUnknown(); }, 3000));
    EXPECT_EQ(page->confirmBtn()->text(), QStringLiteral("确认提现"));
    EXPECT_EQ(requestsTo(QStringLiteral("withDraw")).size(), 1) << "checking again sends no withdrawal";
    server.release();
}

// ---- a 200 answer that is not a JSON object on the three money pages ----------------------------

enum class MoneyPage { Pay, Withdraw, Bind };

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

class NotJsonTest : public LostMoneyAnswerTest, public ::testing::WithParamInterface<NotJsonCase>
{
};

TEST_P(NotJsonTest, TheUserIsToldTheRequestFailedAndNothingCountsAsDone)
{
    const NotJsonCase &row = GetParam();
    signInWith(QStringLiteral("12850"));
    setOrdersAnswer({});
    const Reply notJson = Reply::raw(QByteArray(row.body));
    ViewController *page = nullptr;
    switch (row.page) {
    case MoneyPage::Pay: {
        server.setReply(QStringLiteral("postPayForStore"), notJson);
        QVPayNowViewController *pay = openStorePayment();
        page = pay;
        tap(pay->confirmPayBtn());
        // The server may have charged: it is looked into before the user may pay again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pay->outcomeLabel()->text() == QStringLiteral("支付未成功,可重新支付"); }, 3000));
        break;
    }
    case MoneyPage::Withdraw: {
        server.setReply(QStringLiteral("withDraw"), notJson);
        QVWithDrawViewController *withdraw = openWithdrawal();
        page = withdraw;
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
        tap(withdraw->confirmBtn());
        ASSERT_TRUE(QTest::qWaitFor([&] { return withdraw->outcomeLabel()->text() == QStringLiteral("提现未成功,可重新提交"); }, 3000));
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
    EXPECT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
    EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    EXPECT_EQ(nav->topViewController(), page) << "the page stays, as after any failed request";
    for (const QString &done : {QStringLiteral("支付成功"), QStringLiteral("绑定成功"), QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")})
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

} // namespace

/*
 * Runs the wallet pages against a started sample server instead of scripted answers. Each test
 * starts the server, points the client at its API base URL and signs the sample user in, while the
 * SMS texts the server sends are captured so the binding code can be read back. The first test
 * binds a card, withdraws and unbinds on the card pages. The second follows the balance through a
 * withdrawal, the funds detail and a payment from the balance on the wealth tab. Balances are
 * checked both as yuan on screen and as fen through the server's getUserInfo.
 */
#include "BankCardFixture.h"
#include "SampleServer.h"
#include "SampleSignIn.h"

#include "support/FreshClient.h"

#include "net/BaseNetApi.h"
#include "orders/MyBankCardView.h"
#include "orders/MyBankCardViewController.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/FoundsDetailView.h"
#include "orders/FoundsDetailViewController.h"
#include "orders/MoneyDetailTableViewCell.h"
#include "orders/MoneyGate.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVWithDrawViewController.h"
#include "orders/WealthView.h"
#include "orders/WealthViewController.h"
#include "platform/AttributedLabel.h"
#include "platform/Hud.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <mutex>

namespace {

class WalletSampleServerTest : public BankCardFixture
{
protected:
    void SetUp() override
    {
        BankCardFixture::SetUp();
        // Each text replaces the one kept before, so the console holds only the latest SMS. The
        // write is guarded by the same mutex as the read in codeFromConsole.
        sample.api().setSmsSink([this](const std::string &, const std::string &text) {
            std::lock_guard<std::mutex> lock(m_consoleMutex);
            m_console = QString::fromStdString(text);
        });
        // If the server fails to start, the test stops here before anything is pointed at it.
        ASSERT_TRUE(sample.start());
        FreshClient::pointAt(QString::fromStdString(sample.apiBaseUrl()));
        session = signInSampleUser(sample);
        ASSERT_FALSE(session.empty());
    }
    void TearDown() override
    {
        // The sample server is stopped before the base fixture's teardown runs.
        sample.stop();
        BankCardFixture::TearDown();
    }
    // The code as the server's console printed it.
    QString codeFromConsole() const
    {
        std::lock_guard<std::mutex> lock(m_consoleMutex);
        // This takes the first run of six digits in the latest text. It returns an empty string
        // when there is none, which the first test rules out by asserting a size of 6.
        return QRegularExpression(QStringLiteral("(\\d{6})")).match(m_console).captured(1);
    }
    std::string serverBalance()
    {
        // The balance comes straight from the server in fen, for example "12850" for the 128.50元
        // the pages show. It is "" when the data has no balance field.
        return sample.api().handle("getUserInfo", {{"sessionId", session}})["data"].value("balance", "");
    }

    // Binds the made-up card on the binding page on top, with the code from the console.
    void bindOnTopPage()
    {
        // The wait covers the page being pushed after a tap, and waitUntilTop then waits for it to
        // settle as top.
        ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVBindBankCardViewController *>(nav->topViewController()); }, 3000));
        auto *bind = qobject_cast<QVBindBankCardViewController *>(nav->topViewController());
        ASSERT_TRUE(waitUntilTop(bind));
        typeInto(bind->nameTF(), kHolder);
        typeInto(bind->personalIdTF(), kIdNumber);
        typeInto(bind->cardIdTf(), kCard);
        tap(bind->getCodeBtn());
        ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
        // The console is read only after the sending HUD has shown.
        typeInto(bind->codeTF(), codeFromConsole());
        tap(bind->bindBtn());
        ASSERT_TRUE(hudShown(QStringLiteral("绑定成功")));
    }

    SampleServer sample;
    // The sample user's session, which serverBalance sends to getUserInfo.
    std::string session;

private:
    // The mutex is mutable so that the const codeFromConsole can lock it.
    mutable std::mutex m_consoleMutex;
    QString m_console;
};

// The sample user binds a card, sees it, withdraws 10.50 and unbinds it again.
TEST_F(WalletSampleServerTest, BindWithdrawAndUnbind)
{
    auto *cards = new MyBankCardViewController;
    push(cards);
    MyBankCardView *view = cards->myBankCardView();
    // With no card bound the page shows its add area, whose button opens the binding page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->addBG()->isVisible(); }, 3000));
    tap(view->addBtn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVBindBankCardViewController *>(nav->topViewController()); }, 3000));
    auto *bind = qobject_cast<QVBindBankCardViewController *>(nav->topViewController());
    ASSERT_TRUE(waitUntilTop(bind));
    // The label carries four leading spaces and masks the phone's middle four digits.
    EXPECT_EQ(bind->phoneNumLabel()->text(), QStringLiteral("    138****8000"));

    typeInto(bind->nameTF(), kHolder);
    typeInto(bind->personalIdTF(), kIdNumber);
    typeInto(bind->cardIdTf(), kCard);
    tap(bind->getCodeBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    const QString code = codeFromConsole();
    ASSERT_EQ(code.size(), 6);
    typeInto(bind->codeTF(), code);
    tap(bind->bindBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("绑定成功")));
    ASSERT_TRUE(waitUntilTop(cards));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->myCardBG()->isVisible(); }, 3000));
    EXPECT_EQ(view->nameLable()->text(), QStringLiteral("张三   中国农业银行"));
    // The sample server sends the number as a bank does, all but its last four digits masked.
    const QString shownCard = QStringLiteral("**** **** **** 8903");
    EXPECT_EQ(view->bankNumLable()->text(), shownCard);
    // The signed-in user's card count is "1" after binding.
    EXPECT_EQ(bankCardNum(), QStringLiteral("1"));

    ASSERT_EQ(serverBalance(), "12850");
    auto *withdraw = new QVWithDrawViewController(MoneyGate::running());
    push(withdraw);
    // The amount on screen is the server's 12850 fen shown as 128.50元.
    ASSERT_TRUE(QTest::qWaitFor([&] { return withdraw->moneyLabel()->text() == QStringLiteral("128.50元"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return withdraw->cardIdLabel()->text() == shownCard; }, 3000));
    typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
    tap(withdraw->confirmBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")));
    ASSERT_TRUE(waitUntilTop(cards));
    // 12850 − 1050 = 11800 fen, which matches the 10.50 typed on the withdrawal page.
    EXPECT_EQ(serverBalance(), "11800") << "exactly 1050 fen less";

    // Coming back the page hides the card and asks for it again: the button is there once it is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->unbindBtn()->isVisible(); }, 3000));
    tap(view->unbindBtn());
    // Unbinding must be confirmed on an alert before any request goes.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(hudShown(QStringLiteral("解绑成功")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->addBG()->isVisible() && !view->myCardBG()->isVisible(); }, 3000));
    // The count drops back to "0" once the card is unbound.
    EXPECT_EQ(bankCardNum(), QStringLiteral("0"));
}

// The wealth tab follows the server's balance through a withdrawal and a payment from the balance.
TEST_F(WalletSampleServerTest, TheWealthTabFollowsAWithdrawalAndAPayment)
{
    auto *tab = new WealthViewController;
    push(tab);
    WealthView *view = tab->wealthView();
    // The balance label ends in "元 " with a trailing space, so each expected value is the yuan
    // figure plus that suffix.
    auto shows = [&](const QString &yuan) {
        return QTest::qWaitFor([&] { return view->blanceLable()->text() == yuan + QStringLiteral("元 "); }, 3000);
    };
    ASSERT_TRUE(shows(QStringLiteral("128.50")));

    // With no card, the first top button leads to the binding page. After binding, the same button
    // opens the withdrawal page.
    tap(view->topButton(0));
    bindOnTopPage();
    ASSERT_TRUE(waitUntilTop(tab));
    tap(view->topButton(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QVWithDrawViewController *>(nav->topViewController()); }, 3000));
    auto *withdraw = qobject_cast<QVWithDrawViewController *>(nav->topViewController());
    ASSERT_TRUE(QTest::qWaitFor([&] { return withdraw->moneyLabel()->text() == QStringLiteral("128.50元"); }, 3000));
    typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
    tap(withdraw->confirmBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")));
    ASSERT_TRUE(waitUntilTop(tab));
    EXPECT_TRUE(shows(QStringLiteral("118.00")));

    // The third top button opens the funds detail, whose first row is expected to be the
    // withdrawal just made.
    tap(view->topButton(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<FoundsDetailViewController *>(nav->topViewController()); }, 3000));
    auto *funds = qobject_cast<FoundsDetailViewController *>(nav->topViewController());
    TableView *table = funds->foundsDetailView()->tableView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->cellForRowAtIndexPath(IndexPath{0, 0}) != nullptr; }, 3000));
    auto *first = qobject_cast<MoneyDetailTableViewCell *>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->titleLable()->text(), QStringLiteral("提现"));
    EXPECT_EQ(first->priceLable()->text(), QStringLiteral("-10.50元"));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(tab));

    // The sample deal at its price, 9.90 from the balance (the sample user had its first order).
    auto *pay = new QVPayNowViewController(MoneyGate::running());
    // These setters describe the sample deal: store 1001, activity 10011, one item, a first order,
    // and a total of 9.9.
    pay->setStoreId(QStringLiteral("1001"));
    pay->setActivityId(QStringLiteral("10011"));
    pay->setActivityCount(QStringLiteral("1"));
    pay->setIsFirst(QStringLiteral("1"));
    pay->setTotalFee(QStringLiteral("9.9"));
    pay->setName(QStringLiteral("老沂蒙火锅双人套餐"));
    push(pay);
    // Confirm is tapped only once every request the page started has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return BaseNetApi::runningCount() == 0; }, 3000));
    tap(pay->confirmPayBtn());
    const bool paid = hudShown(QStringLiteral("支付成功"));
    // On failure, every HUD text shown so far is printed, joined by '|'.
    ASSERT_TRUE(paid) << Hud::shownTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(waitUntilTop(tab));
    // 118.00 − 9.90 = 108.10 on screen, which is 10810 fen on the server.
    EXPECT_TRUE(shows(QStringLiteral("108.10")));
    EXPECT_EQ(serverBalance(), "10810");
}

} // namespace

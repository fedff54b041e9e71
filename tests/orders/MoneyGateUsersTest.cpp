// An open money outcome belongs to the user who made it: another user signing in on the client
// neither waits for it nor clears it, and its owner is held back again after signing back in,
// whatever their phone number has become meanwhile.
#include "LostMoneyAnswerFixture.h"

#include "account/LoginViewController.h"
#include "core/BaseViewController.h"

#include <atomic>
#include <memory>

namespace {

using namespace LostMoney;

const QString kOpenElsewhere = QStringLiteral("上一笔支付的结果仍未确定,确定前不能再付款或提现");

class MoneyGateUsersTest : public LostMoneyAnswerFixture
{
protected:
    void SetUp() override
    {
        LostMoneyAnswerFixture::SetUp();
        server.setReply(QStringLiteral("getMyPosts"), Reply::ok(listData({})));
    }
    // Signs `userName` in locally with its own session, as a sign-in does.
    static void signInAs(const QString &userName, const QString &phone, const QString &session)
    {
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("userName"), userName},
                                                                            {QStringLiteral("phone"), phone},
                                                                            {QStringLiteral("sessionId"), session},
                                                                            {QStringLiteral("balance"), QStringLiteral("12850")}}));
    }
    // The first user's store payment, its answer lost and its looks unanswered: unconfirmed.
    void leaveAPaymentUnconfirmed()
    {
        signInAs(QStringLiteral("pmq_sample"), QStringLiteral("13800138000"), QStringLiteral("SID-A"));
        setUserAnswer(QStringLiteral("12850"));
        QVPayNowViewController *page = openStorePayment();
        server.setReply(QStringLiteral("postPayForStore"), Reply::ok().heldUntilReleased());
        tap(page->confirmPayBtn());
        ASSERT_TRUE(waitForRequests(QStringLiteral("postPayForStore"), 1));
        server.setReply(QStringLiteral("getMyPosts"), Reply::httpStatus(500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->confirmPayBtn()->text() == kCheckAgain; }, 5000));
        goBack();
    }
    int payments() const { return int(requestsTo(QStringLiteral("postPayForStore")).size()); }
};

TEST_F(MoneyGateUsersTest, AnotherUserNeitherWaitsForNorClearsTheFirstUsersOpenPayment)
{
    leaveAPaymentUnconfirmed();

    // Another user signs in on the client and pays: nothing of the first user's holds them back.
    BaseViewController::resetSignedInState();
    signInAs(QStringLiteral("pmq_linyi"), QStringLiteral("13605390618"), QStringLiteral("SID-B"));
    server.setReply(QStringLiteral("getMyPosts"), Reply::ok(listData({})));
    server.setReply(QStringLiteral("postPayForStore"), Reply::ok());
    QPointer<ViewController> theirs = openPage(MoneyPage::Pay);
    EXPECT_FALSE(outcomeOf(theirs)->isVisible()) << outcomeOf(theirs)->text().toStdString();
    EXPECT_TRUE(confirmOf(theirs)->isEnabled());
    tap(confirmOf(theirs));
    EXPECT_TRUE(hudShown(QStringLiteral("支付成功")));
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_EQ(payments(), 2);
    EXPECT_EQ(requestsTo(QStringLiteral("postPayForStore")).last().form.value(QStringLiteral("sessionId")), QStringLiteral("SID-B"));

    // The first user signs in again: their payment is still open, and a tap only looks again.
    BaseViewController::resetSignedInState();
    signInAs(QStringLiteral("pmq_sample"), QStringLiteral("13800138000"), QStringLiteral("SID-A2"));
    server.setReply(QStringLiteral("getMyPosts"), Reply::httpStatus(500));
    QPointer<ViewController> again = openPage(MoneyPage::Pay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(again)->isVisible() && outcomeOf(again)->text() == kOpenElsewhere; }, 3000))
        << outcomeOf(again)->text().toStdString();
    EXPECT_EQ(confirmOf(again)->text(), kCheckAgain);
    ASSERT_FALSE(driver->screenshot(QStringLiteral("gate-owner-held-again")).isEmpty());
    const int looked = int(requestsTo(QStringLiteral("getMyPosts")).size());
    tap(confirmOf(again));
    EXPECT_TRUE(waitForRequests(QStringLiteral("getMyPosts"), looked + 1)) << "checking again looks again";
    EXPECT_EQ(payments(), 2) << "the first user paid again while their last payment was open";
    EXPECT_EQ(requestsTo(QStringLiteral("getMyPosts")).last().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-A2"));

    // Once the looks are answered the check decides, and the first user may pay again, once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmOf(again)->text() == kCheckAgain && confirmOf(again)->isEnabled(); }, 3000));
    server.setReply(QStringLiteral("getMyPosts"), Reply::ok(listData({})));
    tap(confirmOf(again));
    EXPECT_TRUE(hudShown(QStringLiteral("未查到上一笔支付,可重新支付")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmOf(again)->text() != kCheckAgain; }, 3000));
    server.setReply(QStringLiteral("postPayForStore"), Reply::ok());
    tap(confirmOf(again));
    EXPECT_TRUE(QTest::qWaitFor([&] { return payments() == 3; }, 3000));
    server.release();
}

TEST_F(MoneyGateUsersTest, TheHoldFollowsTheUserWhenTheirPhoneNumberChanges)
{
    leaveAPaymentUnconfirmed();
    // The refresh after a change of phone brings the new number.
    server.setReply(QStringLiteral("getUserInfo"),
                    Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("12850")}, {QStringLiteral("phone"), QStringLiteral("13905390000")}}));
    QPointer<ViewController> page = openPage(MoneyPage::Pay);
    EXPECT_TRUE(QTest::qWaitFor([] { return GlobalData::sharedInstance()->selfInfo()->phone() == QLatin1String("13905390000"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(page)->text() == kOpenElsewhere; }, 3000)) << outcomeOf(page)->text().toStdString();
    EXPECT_EQ(confirmOf(page)->text(), kCheckAgain);
    tap(confirmOf(page));
    QTest::qWait(200);
    EXPECT_EQ(payments(), 1) << "a new phone number let a second payment go while the first was open";

    QPointer<ViewController> withdraw = openPage(MoneyPage::Withdraw);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomeOf(withdraw)->text() == kOpenElsewhere; }, 3000));
    startMoneyRequest(withdraw);
    QTest::qWait(200);
    EXPECT_TRUE(requestsTo(QStringLiteral("withDraw")).isEmpty()) << "no withdrawal goes while a payment is open";
    server.release();
}

// A look of the first user's check whose answer says their session expired comes after they
// signed out and another user signed in: it was sent with the first user's session, so it
// says nothing of the second one's, who stays signed in; for the check it is a look unanswered.
TEST_F(MoneyGateUsersTest, AnOldSessionsExpiryDuringALookSignsTheNextUserOutNever)
{
    signInAs(QStringLiteral("pmq_sample"), QStringLiteral("13800138000"), QStringLiteral("SID-A"));
    auto sent = std::make_shared<std::atomic<bool>>(false);
    server.setHandler([sent](const RecordedRequest &request) {
        if (request.endpoint == QLatin1String("postPayForStore")) {
            *sent = true;
            return Reply::dropped();
        }
        if (request.endpoint == QLatin1String("getUserInfo")) {
            if (*sent)
                return Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已失效")).heldUntilReleased();
            return Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("12850")}});
        }
        return Reply::ok(listData({}));
    });
    QVPayNowViewController *page = openStorePayment();
    const int refreshes = int(requestsTo(QStringLiteral("getUserInfo")).size());
    tap(page->confirmPayBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("postPayForStore"), 1));
    // The first look's refresh of the user is on its way, with the first user's session.
    ASSERT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), refreshes + 2, 5000));
    EXPECT_EQ(requestsTo(QStringLiteral("getUserInfo")).last().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-A"));
    goBack();
    BaseViewController::resetSignedInState();
    signInAs(QStringLiteral("pmq_linyi"), QStringLiteral("13605390618"), QStringLiteral("SID-B"));

    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 0; }, 3000));
    QTest::qWait(200);
    ASSERT_TRUE(BaseViewController::isSignedIn()) << "the next user was signed out for the first one's old session";
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->sessionId(), QStringLiteral("SID-B"));
    EXPECT_EQ(nav->presentedViewController(), nullptr) << "the login was shown to the next user";
}

class SignedOutConfirmTest : public MoneyGateUsersTest, public ::testing::WithParamInterface<MoneyPage>
{
};

// Signed out while a money page is open (a session-expiry login dismissed): the confirm button
// asks for a sign-in, as every account action does, and sends nothing.
TEST_P(SignedOutConfirmTest, TheConfirmButtonOpensTheLogin)
{
    LoginViewController::registerAsLoginScreen();
    signInAs(QStringLiteral("pmq_sample"), QStringLiteral("13800138000"), QStringLiteral("SID-A"));
    setUserAnswer(QStringLiteral("12850"));
    QPointer<ViewController> page = openPage(GetParam());
    ASSERT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    BaseViewController::resetSignedInState();
    if (auto *withdraw = qobject_cast<QVWithDrawViewController *>(page.data()))
        typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
    ASSERT_TRUE(confirmOf(page)->isEnabled());
    tap(confirmOf(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->presentedViewController() != nullptr; }, 3000)) << "the tap did nothing";
    EXPECT_EQ(nav->topViewController(), page.data());
    EXPECT_TRUE(moneyRequests().isEmpty());
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("余额不足")));
    nav->dismissViewController(false);
}

INSTANTIATE_TEST_SUITE_P(Pages, SignedOutConfirmTest, ::testing::Values(MoneyPage::Pay, MoneyPage::Withdraw),
                         [](const auto &info) { return info.param == MoneyPage::Pay ? std::string("pay") : std::string("withdraw"); });

} // namespace

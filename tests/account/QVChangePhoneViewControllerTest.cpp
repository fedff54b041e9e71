/*
 * Tests the phone confirmation screen and the phone change screen, using AccountScreenFixture and
 * a fake server. A standalone table checks maskedPhone. The fixture signs in a user whose stored
 * phone matches, and openChangeScreen confirms that number to reach the change screen. The
 * change-screen tests cover local validation order, the code request and its countdown, the
 * check-then-change request sequence, merging the answer into the signed-in user, and sign-out on
 * an expired session.
 */
#include "AccountScreenFixture.h"
#include "support/FreshClient.h"

#include "account/QVChangePhoneViewController.h"
#include "account/QVConfirmPhoneViewController.h"
#include "account/LoginViewController.h"
#include "model/GlobalData.h"
#include "platform/Hud.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>
#include <QLabel>

namespace {

struct MaskCase
{
    const char *name;
    const char *phone;
    const char *mask;
};

class PhoneMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

// maskedPhone keeps the first three and last four characters and stars the rest. Eleven digits
// gives four stars and thirteen gives six, while seven or fewer characters come back unchanged.
TEST_P(PhoneMaskTest, MasksTheMiddle)
{
    EXPECT_EQ(QVConfirmPhoneViewController::maskedPhone(QString::fromUtf8(GetParam().phone)), QString::fromUtf8(GetParam().mask));
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneMaskTest,
                         ::testing::Values(MaskCase{"Eleven", "13912345678", "139****5678"},
                                           MaskCase{"Thirteen", "1391234567890", "139******7890"},
                                           MaskCase{"Seven", "1234567", "1234567"}, MaskCase{"Six", "123456", "123456"},
                                           MaskCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

class ChangePhoneTest : public AccountScreenFixture
{
protected:
    // user_phone is stored before sign-in, so the success test can later show that this stored
    // value is left alone after a change.
    void SetUp() override
    {
        AccountScreenFixture::SetUp();
        UserDefaults::standard().setObject(QStringLiteral("13912345678"), QStringLiteral("user_phone"));
        signIn(QStringLiteral("wang01"), QStringLiteral("13912345678"), QStringLiteral("SID-3"));
    }

    // Types the signed-in number, taps confirm, and waits for a change screen to appear on top.
    // The EXPECTs report a failure but do not stop the test, so the returned pointer can be null;
    // one caller asserts on it.
    QVChangePhoneViewController *openChangeScreen()
    {
        auto *confirm = new QVConfirmPhoneViewController;
        push(confirm);
        type(confirm->confimPhoneTF(), QStringLiteral("13912345678"));
        tap(confirm->confirmBtn());
        EXPECT_TRUE(waitFor([this] { return qobject_cast<QVChangePhoneViewController *>(host->topViewController()) != nullptr; }));
        auto *change = qobject_cast<QVChangePhoneViewController *>(host->topViewController());
        EXPECT_TRUE(waitUntilTop(host, change));
        return change;
    }
    // Both helpers find a widget by object name inside the given screen's view.
    QLineEdit *field(ViewController *screen, const char *name) { return find<QLineEdit>(screen->view(), QString::fromLatin1(name)); }
    QPushButton *button(ViewController *screen, const char *name) { return find<QPushButton>(screen->view(), QString::fromLatin1(name)); }
};

// The label shows the masked number after four spaces. The trailing space makes the typed number
// differ from the signed-in one, so confirmation fails and the confirmation screen stays on top.
TEST_F(ChangePhoneTest, ConfirmationShowsTheMaskedNumberAndRefusesAnotherOne)
{
    auto *confirm = new QVConfirmPhoneViewController;
    push(confirm);
    EXPECT_EQ(confirm->title(), QStringLiteral("修改手机号"));
    EXPECT_EQ(confirm->phoneLabel()->text(), QStringLiteral("    139****5678"));
    saveScreenshot(QStringLiteral("confirm-phone"));
    type(confirm->confimPhoneTF(), QStringLiteral("13912345678 "));
    tap(confirm->confirmBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("验证失败")));
    EXPECT_EQ(host->topViewController(), confirm);
}

// With nobody signed in, the label holds only the four-space prefix and confirming fails.
TEST_F(ChangePhoneTest, ConfirmationWithNobodySignedInFails)
{
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    auto *confirm = new QVConfirmPhoneViewController;
    push(confirm);
    EXPECT_EQ(confirm->phoneLabel()->text(), QStringLiteral("    "));
    tap(confirm->confirmBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("验证失败")));
}

// Once the change screen is open, the stack must be exactly profile then change screen, meaning
// the confirmation screen removed itself. Popping then returns to the profile.
TEST_F(ChangePhoneTest, TheConfirmationScreenTakesItselfOffTheStack)
{
    ViewController *profile = host->topViewController();
    QVChangePhoneViewController *change = openChangeScreen();
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(waitFor([&] { return host->viewControllers() == QList<ViewController *>{profile, change}; }));
    host->popViewController(false);
    EXPECT_TRUE(waitUntilTop(host, profile));
}

struct SaveCase
{
    const char *name;
    const char *phone;
    const char *code;
    const char *hud;
};

class ChangePhoneSaveCheckTest : public ChangePhoneTest, public ::testing::WithParamInterface<SaveCase>
{
};

// Both rules are checked locally, so no request may reach the server. A short phone with no code
// reports the phone format first; a valid phone with an empty code asks for the code.
TEST_P(ChangePhoneSaveCheckTest, FirstFailingRuleWins)
{
    QVChangePhoneViewController *change = openChangeScreen();
    type(field(change, "phoneTF"), QString::fromUtf8(GetParam().phone));
    type(field(change, "codeTF"), QString::fromUtf8(GetParam().code));
    tap(button(change, "saveBtn"));
    EXPECT_TRUE(hudShown(QString::fromUtf8(GetParam().hud)));
    EXPECT_EQ(server.requestCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, ChangePhoneSaveCheckTest,
                         ::testing::Values(SaveCase{"BadPhoneAndNoCode", "1370000", "", "手机号码格式错误"},
                                           SaveCase{"EmptyCode", "13700000000", "", "请输入验证码"}),
                         [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

// The first answer carries an object, so its sessionId is stored and only mobile is sent.
// stopTimer halts the real timer, and 61 manual ticks run a 60-second countdown out. A later
// answer whose data is a plain string must then start no countdown and must keep the earlier CS-1
// session.
TEST_F(ChangePhoneTest, ACodeAnswerWithoutAnObjectStartsNoCountdown)
{
    QVChangePhoneViewController *change = openChangeScreen();
    server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("CS-1")}}));
    type(field(change, "phoneTF"), QStringLiteral("13700000000"));
    tap(button(change, "getCodeBtn"));
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    EXPECT_EQ(change->sessionId(), QStringLiteral("CS-1"));
    EXPECT_EQ(server.lastRequest().arguments(), (QMap<QString, QString>{{QStringLiteral("mobile"), QStringLiteral("13700000000")}}));

    change->stopTimer();
    server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonValue(QStringLiteral("sent"))));
    QVChangePhoneViewController *second = change;
    // Let the running countdown end first.
    for (int i = 0; i < 61; ++i)
        second->intervalTimerCallback();
    tap(button(change, "getCodeBtn"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 2; }));
    QTest::qWait(100);
    EXPECT_EQ(change->captchaDownTime(), 0);
    EXPECT_EQ(change->sessionId(), QStringLiteral("CS-1"));
}

// A check reply with code "1" shows the check-failed HUD. The change request is never sent, so the
// count stays 1 and the screen stays on top.
TEST_F(ChangePhoneTest, AFailedCheckSaysSoAndChangesNothing)
{
    QVChangePhoneViewController *change = openChangeScreen();
    server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("验证码错误")));
    type(field(change, "phoneTF"), QStringLiteral("13700000000"));
    type(field(change, "codeTF"), QStringLiteral("1111"));
    tap(button(change, "saveBtn"));
    EXPECT_TRUE(hudShown(QStringLiteral("验证码验证失败")));
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(host->topViewController(), change);
}

// Pointing the client at an address that refuses connections leaves the check without an answer,
// and the same check-failed HUD appears.
TEST_F(ChangePhoneTest, ACheckWithoutAnswerSaysTheCheckFailed)
{
    QVChangePhoneViewController *change = openChangeScreen();
    FreshClient::pointWithStorageAt(FakeServer::refusedBaseUrl());
    type(field(change, "phoneTF"), QStringLiteral("13700000000"));
    type(field(change, "codeTF"), QStringLiteral("1111"));
    tap(button(change, "saveBtn"));
    EXPECT_TRUE(hudShown(QStringLiteral("验证码验证失败")));
}

// The check answer is held back for 300 ms, and the phone field is changed while it is pending.
// postChangePhone must still send the checked number, together with the sign-in session SID-3.
TEST_F(ChangePhoneTest, TheVerifiedNumberIsSentEvenWhenTheFieldChangedDuringTheCheck)
{
    QVChangePhoneViewController *change = openChangeScreen();
    server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::ok().delayed(300));
    server.setReply(QStringLiteral("postChangePhone"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("phone"), QStringLiteral("13700000000")}}));
    type(field(change, "phoneTF"), QStringLiteral("13700000000"));
    type(field(change, "codeTF"), QStringLiteral("1111"));
    tap(button(change, "saveBtn"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    type(field(change, "phoneTF"), QStringLiteral("13600000000"));
    ASSERT_TRUE(waitFor([this] { return server.lastRequest().endpoint == QStringLiteral("postChangePhone"); }));
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-3")},
                                          {QStringLiteral("phone"), QStringLiteral("13700000000")}};
    EXPECT_EQ(server.lastRequest().arguments(), expected);
}

// The full flow makes three requests in order: the code request, the check with mobile, code and
// the code session CS-5, and then a POST to postChangePhone. The answer's phone is merged into the
// self info, while user_phone in UserDefaults keeps the old number.
TEST_F(ChangePhoneTest, SuccessMergesTheAnswerAndGoesBackToTheProfile)
{
    ViewController *profile = host->viewControllers().first();
    QVChangePhoneViewController *change = openChangeScreen();
    server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("CS-5")}}));
    server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::ok());
    server.setReply(QStringLiteral("postChangePhone"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("phone"), QStringLiteral("13700000000")}}));
    type(field(change, "phoneTF"), QStringLiteral("13700000000"));
    tap(button(change, "getCodeBtn"));
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    type(field(change, "codeTF"), QStringLiteral("2468"));
    tap(button(change, "saveBtn"));
    ASSERT_TRUE(waitUntilTop(host, profile));
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.at(1).arguments(), (QMap<QString, QString>{{QStringLiteral("mobile"), QStringLiteral("13700000000")},
                                                                  {QStringLiteral("code"), QStringLiteral("2468")},
                                                                  {QStringLiteral("sessionId"), QStringLiteral("CS-5")}}));
    EXPECT_EQ(requests.at(2).endpoint, QStringLiteral("postChangePhone"));
    EXPECT_EQ(requests.at(2).method, QStringLiteral("POST"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->phone(), QStringLiteral("13700000000"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("user_phone")), QStringLiteral("13912345678"));
}

// An envelope code "2" on the change request clears the self info and presents a navigation
// controller whose top is the login screen.
TEST_F(ChangePhoneTest, AnExpiredSessionOnTheChangeSignsOut)
{
    QVChangePhoneViewController *change = openChangeScreen();
    server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::ok());
    server.setReply(QStringLiteral("postChangePhone"), FakeServer::Reply::envelope(QStringLiteral("2")));
    type(field(change, "phoneTF"), QStringLiteral("13700000000"));
    type(field(change, "codeTF"), QStringLiteral("2468"));
    tap(button(change, "saveBtn"));
    ASSERT_TRUE(waitFor([] { return !GlobalData::sharedInstance()->selfInfo().has_value(); }));
    EXPECT_TRUE(waitFor([this] {
        auto *nav = qobject_cast<NavigationController *>(host->presentedViewController());
        return nav && qobject_cast<LoginViewController *>(nav->topViewController());
    }));
}

} // namespace

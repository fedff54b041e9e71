/*
 * Walks the two-step password recovery that starts from the login screen. Step one checks a phone
 * and a code, can request a code by SMS, and verifies the code with the server; step two sets the
 * new password. Every test presents a login screen in its own navigation controller over the host
 * and opens step one through the forgot-password button. Where needed, it passes step one with a
 * canned success so that step two is on top. Parameterized suites check each step's input rules
 * with no request sent; the other tests follow the request arguments, the code countdown, and what
 * a success or a refusal leaves behind.
 */
#include "AccountScreenFixture.h"

#include "account/FindPwdStep2View.h"
#include "account/FindPwdStep2ViewController.h"
#include "account/FindPwdView.h"
#include "account/FindPwdViewController.h"
#include "account/LoginView.h"
#include "account/LoginViewController.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "platform/Hud.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>
#include <QLabel>

namespace {

class FindPwdViewControllerTest : public AccountScreenFixture
{
protected:
    void SetUp() override
    {
        AccountScreenFixture::SetUp();
        login = new LoginViewController;
        loginNav = new NavigationController(login);
        // The login screen is presented without animation, then waited for until its view is
        // loaded and visible, so that the taps land on a shown form.
        host->presentViewController(loginNav, false);
        ASSERT_TRUE(waitFor([this] { return login->isViewLoaded() && login->view()->isVisible(); }));
    }

    void openStep1()
    {
        tap(login->loginView()->fogetPswdBtn());
        // The forgot-password tap pushes step one. Its pointer is taken from the stack's top, and
        // the wait for the transition's end keeps later typing from racing the push.
        ASSERT_TRUE(waitFor([this] { return qobject_cast<FindPwdViewController *>(loginNav->topViewController()) != nullptr; }));
        step1 = qobject_cast<FindPwdViewController *>(loginNav->topViewController());
        ASSERT_TRUE(waitUntilTop(loginNav, step1));
    }
    FindPwdView *form() { return step1->findPwdView(); }

    void reachStep2(const QString &phone)
    {
        openStep1();
        // Reaching step two needs the check to succeed. No code is requested first, so this check
        // carries no session id.
        server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::ok());
        type(form()->phoneTF(), phone);
        type(form()->checkMsgTF(), QStringLiteral("1234"));
        // Step one's next action is a label, tapped like a button.
        tap(form()->nextLbl());
        ASSERT_TRUE(waitFor([this] { return qobject_cast<FindPwdStep2ViewController *>(loginNav->topViewController()) != nullptr; }));
        step2 = qobject_cast<FindPwdStep2ViewController *>(loginNav->topViewController());
        ASSERT_TRUE(waitUntilTop(loginNav, step2));
    }

    QPointer<LoginViewController> login;
    QPointer<NavigationController> loginNav;
    // QPointers, so a screen deleted after being popped reads as null instead of dangling.
    QPointer<FindPwdViewController> step1;
    QPointer<FindPwdStep2ViewController> step2;
};

// One row of step-one input checks: the typed phone and code, and the message that the next tap
// must show instead of sending anything.
struct Step1Case
{
    const char *name;
    const char *phone;
    const char *code;
    const char *hud;
};

class FindPwdStep1CheckTest : public FindPwdViewControllerTest, public ::testing::WithParamInterface<Step1Case>
{
};

TEST_P(FindPwdStep1CheckTest, FirstFailingRuleWins)
{
    openStep1();
    type(form()->phoneTF(), QString::fromUtf8(GetParam().phone));
    type(form()->checkMsgTF(), QString::fromUtf8(GetParam().code));
    tap(form()->nextLbl());
    EXPECT_TRUE(hudShown(QString::fromUtf8(GetParam().hud)));
    // None of these rows sets a reply; the checks run before any request, so the count stays zero.
    EXPECT_EQ(server.requestCount(), 0);
}

// '139' with no code shows the phone message, not the code one, so the phone is checked first. A
// blank inside a number of the right length also fails the phone check.
INSTANTIATE_TEST_SUITE_P(Rules, FindPwdStep1CheckTest,
                         ::testing::Values(Step1Case{"BadPhoneAndNoCode", "139", "", "手机号码格式错误"},
                                           Step1Case{"PhoneWithBlank", "139 12345678", "1234", "手机号码格式错误"},
                                           Step1Case{"EmptyCode", "13912345678", "", "请输入验证码"}),
                         [](const ::testing::TestParamInfo<Step1Case> &info) { return std::string(info.param.name); });

TEST_F(FindPwdViewControllerTest, CodeThenCheckSendTheSessionOfTheCodeRequest)
{
    openStep1();
    type(form()->phoneTF(), QStringLiteral("139"));
    // The send-code button checks the phone too, and a bad phone sends nothing.
    tap(form()->getMsgBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("手机号码格式错误")));
    EXPECT_EQ(server.requestCount(), 0);

    // The code request's answer carries a session id that the later check must send back.
    server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("CS-9")}}));
    type(form()->phoneTF(), QStringLiteral("13912345678"));
    tap(form()->getMsgBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    EXPECT_EQ(server.lastRequest().arguments(), (QMap<QString, QString>{{QStringLiteral("mobile"), QStringLiteral("13912345678")}}));
    // Once the code has been sent, the countdown starts at 60 seconds.
    EXPECT_EQ(form()->captchaDownTime(), 60);

    // The phone may change after the code was sent: the check and step 2 take the new one.
    server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::ok());
    type(form()->phoneTF(), QStringLiteral("13700000000"));
    type(form()->checkMsgTF(), QStringLiteral("5678"));
    tap(form()->nextLbl());
    ASSERT_TRUE(waitFor([this] { return server.lastRequest().endpoint == QStringLiteral("getCheckCode"); }));
    // The check carries the phone typed now, the typed code, and the session id CS-9 from the code
    // answer.
    const QMap<QString, QString> expected{{QStringLiteral("mobile"), QStringLiteral("13700000000")},
                                          {QStringLiteral("code"), QStringLiteral("5678")},
                                          {QStringLiteral("sessionId"), QStringLiteral("CS-9")}};
    EXPECT_EQ(server.lastRequest().arguments(), expected);
    ASSERT_TRUE(waitFor([this] { return qobject_cast<FindPwdStep2ViewController *>(loginNav->topViewController()) != nullptr; }));
    // Step two receives the phone used by the check and later sends it with the new password.
    EXPECT_EQ(qobject_cast<FindPwdStep2ViewController *>(loginNav->topViewController())->phone(), QStringLiteral("13700000000"));
}

TEST_F(FindPwdViewControllerTest, ACheckWithoutACodeRequestCarriesNoSession)
{
    openStep1();
    server.setReply(QStringLiteral("getCheckCode"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("验证码错误")));
    type(form()->phoneTF(), QStringLiteral("13912345678"));
    type(form()->checkMsgTF(), QStringLiteral("1234"));
    tap(form()->nextLbl());
    ASSERT_TRUE(hudShown(QStringLiteral("验证码错误")));
    // Without a prior code request the check leaves sessionId out rather than sending it empty,
    // and the refusal keeps step one on top.
    EXPECT_FALSE(server.lastRequest().arguments().contains(QStringLiteral("sessionId")));
    EXPECT_EQ(loginNav->topViewController(), step1.data());
}

TEST_F(FindPwdViewControllerTest, StepOneCountdownShowsFiftyNineThenResets)
{
    // Speeds the timers up so that the minute-long countdown can end within the waits below; at a
    // scale of 0.01, 60 s becomes about 0.6 s.
    Timer::setTimeScale(0.01);
    openStep1();
    server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("CS")}}));
    type(form()->phoneTF(), QStringLiteral("13912345678"));
    tap(form()->getMsgBtn());
    QPushButton *code = form()->getMsgBtn();
    // One tick after the start at 60, the button shows the remaining time as 00:59.
    EXPECT_TRUE(waitFor([code] { return code->text() == QStringLiteral("00:59"); }, 2000));
    // When the countdown ends, the button returns to its get-code title and is enabled again.
    EXPECT_TRUE(waitFor([code] { return code->text() == QStringLiteral("获取验证码") && code->isEnabled(); }, 4000));
}

struct Step2Case
{
    const char *name;
    const char *password;
    const char *confirm;
    const char *hud;
};

class FindPwdStep2CheckTest : public FindPwdViewControllerTest, public ::testing::WithParamInterface<Step2Case>
{
};

TEST_P(FindPwdStep2CheckTest, FirstFailingRuleWins)
{
    reachStep2(QStringLiteral("13912345678"));
    // Clears the check request made while reaching step two, so the zero count below covers only
    // the submit tap.
    server.clearRequests();
    FindPwdStep2View *view = step2->findPwdStep2View();
    type(view->newPswd(), QString::fromUtf8(GetParam().password));
    type(view->confirmPswd(), QString::fromUtf8(GetParam().confirm));
    tap(view->submitLbl());
    EXPECT_TRUE(hudShown(QString::fromUtf8(GetParam().hud)));
    EXPECT_EQ(server.requestCount(), 0);
}

// 'Empty' shows the empty-password message whatever the confirmation holds. 'TooLong' has 17
// characters, one more than the 16 allowed. 'ConfirmationDiffers' passes the format check and
// fails only the match.
INSTANTIATE_TEST_SUITE_P(Rules, FindPwdStep2CheckTest,
                         ::testing::Values(Step2Case{"Empty", "", "x", "请新输入密码"},
                                           Step2Case{"TooLong", "abcdefghij1234567", "abcdefghij1234567", "密码须为6-16位字母或数字的组合"},
                                           Step2Case{"ConfirmationDiffers", "abc123", "abc1234", "两次输入密码不一致"}),
                         [](const ::testing::TestParamInfo<Step2Case> &info) { return std::string(info.param.name); });

TEST_F(FindPwdViewControllerTest, NewPasswordIsStoredAndTheLoginFormShowsIt)
{
    reachStep2(QStringLiteral("13912345678"));
    FindPwdStep2View *view = step2->findPwdStep2View();
    EXPECT_EQ(view->newPswd()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(view->confirmPswd()->echoMode(), QLineEdit::Password);
    server.clearRequests();
    server.setReply(QStringLiteral("postFindPassword"), FakeServer::Reply::ok());
    type(view->newPswd(), QStringLiteral("new123"));
    type(view->confirmPswd(), QStringLiteral("new123"));
    tap(view->submitLbl());
    ASSERT_TRUE(hudShown(QStringLiteral("密码找回成功")));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // The recovery sends the phone from step one and the MD5 of the new password, with no session
    // id.
    EXPECT_EQ(request.arguments(), (QMap<QString, QString>{{QStringLiteral("phone"), QStringLiteral("13912345678")},
                                                           {QStringLiteral("newPassword"), StringUtil::getmd5WithString(QStringLiteral("new123"))}}));
    // On success the phone is remembered and the plain password is stored. The login form shown
    // after popping back is filled from these two values.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("user_phone")), QStringLiteral("13912345678"));
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("new123"));
    // Popping back to the login screen is waited for before its fields are read.
    ASSERT_TRUE(waitUntilTop(loginNav, login));
    EXPECT_EQ(login->loginView()->usrNameField()->text(), QStringLiteral("13912345678"));
    EXPECT_EQ(login->loginView()->passwordField()->text(), QStringLiteral("new123"));
}

TEST_F(FindPwdViewControllerTest, ARefusedNewPasswordKeepsTheForm)
{
    reachStep2(QStringLiteral("13912345678"));
    server.setReply(QStringLiteral("postFindPassword"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("用户不存在")));
    type(step2->findPwdStep2View()->newPswd(), QStringLiteral("new123"));
    type(step2->findPwdStep2View()->confirmPswd(), QStringLiteral("new123"));
    tap(step2->findPwdStep2View()->submitLbl());
    EXPECT_TRUE(hudShown(QStringLiteral("用户不存在")));
    // A refusal keeps step two on top and leaves no remembered phone.
    EXPECT_EQ(loginNav->topViewController(), step2.data());
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("user_phone")));
}

} // namespace

/*
 * Drives the change-password screen through typing and taps against the fake server, and checks
 * what it sends, shows in the HUD and stores. Each test starts signed in as one user with session
 * SID-7 and a remembered password, with the screen pushed onto the fixture's navigation stack. The
 * parameterized suite runs the input checks in order, so each row expects only the message of the
 * first rule it breaks. The other tests cover a successful change, a refusal, an expired session,
 * and a second change made while a held earlier one is still under way.
 */
#include "AccountScreenFixture.h"

#include "account/ChangePswdView.h"
#include "account/ChangePswdViewController.h"
#include "account/LoginViewController.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "platform/CookieStore.h"
#include "platform/Hud.h"
#include "platform/PushService.h"
#include "platform/UserDefaults.h"

#include <QNetworkCookie>

namespace {

class ChangePswdViewControllerTest : public AccountScreenFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must run first: it builds the window, the navigation host and the fake
        // server that signIn and push rely on.
        AccountScreenFixture::SetUp();
        signIn(QStringLiteral("wang01"), QStringLiteral("13900139000"), QStringLiteral("SID-7"));
        // The old password is remembered up front, so the success tests can see it replaced and
        // the refusal and expiry tests can see it kept.
        KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("old123"));
        // Held through a QPointer, so the tests can compare it with the stack's top and read it as
        // null once the screen is deleted.
        screen = new ChangePswdViewController;
        push(screen);
    }
    // Fills the three fields in screen order: the old password, the new password, then the
    // confirmation.
    void fill(const QString &oldPassword, const QString &newPassword, const QString &confirm)
    {
        type(screen->changePswdView()->oriTF(), oldPassword);
        type(screen->changePswdView()->nTF(), newPassword);
        type(screen->changePswdView()->confirmTF(), confirm);
    }
    QPointer<ChangePswdViewController> screen;
};

// One row of input-check expectations: the three typed texts and the HUD message that the save tap
// should show. The name is used as the test's suffix by the generator below.
struct PswdCase
{
    const char *name;
    const char *oldPassword;
    const char *newPassword;
    const char *confirm;
    const char *hud; // nullptr: sent
};

class ChangePswdCheckTest : public ChangePswdViewControllerTest, public ::testing::WithParamInterface<PswdCase>
{
};

TEST_P(ChangePswdCheckTest, FirstFailingRuleWins)
{
    const PswdCase &c = GetParam();
    // Every row shares a refusal reply, so a row that passes the checks only needs to show that
    // exactly one request went out.
    server.setReply(QStringLiteral("postChangePassword"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("原密码错误")));
    fill(QString::fromUtf8(c.oldPassword), QString::fromUtf8(c.newPassword), QString::fromUtf8(c.confirm));
    tap(screen->changePswdView()->saveBtn());
    if (c.hud) {
        EXPECT_TRUE(hudShown(QString::fromUtf8(c.hud)));
        // A short wait lets any request the tap might have started reach the fake server before
        // the count is read; without it a zero could pass only because the request had not arrived
        // yet.
        QTest::qWait(50);
        EXPECT_EQ(server.requestCount(), 0);
    } else {
        ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    }
}

// Each row passes the rules before the one it breaks. 'new 12' has six characters but contains a
// blank, so it fails the letters-or-digits format. The last two rows show that the old password's
// form is never checked ('a_b'), and that a new password equal to the old one is still sent.
INSTANTIATE_TEST_SUITE_P(Rules, ChangePswdCheckTest,
                         ::testing::Values(PswdCase{"NoOldPassword", "", "", "", "请输入原密码"},
                                           PswdCase{"NoNewPassword", "old123", "", "", "请输入新密码"},
                                           PswdCase{"BadNewPassword", "old123", "new 12", "new 12", "密码须为6-16位字母或数字的组合"},
                                           PswdCase{"ConfirmationDiffers", "old123", "new123", "new321", "两次输入的密码不一致"},
                                           PswdCase{"OldPasswordOfAnyForm", "a_b", "new123", "new123", nullptr},
                                           PswdCase{"NewEqualsOld", "new123", "new123", "new123", nullptr}),
                         [](const ::testing::TestParamInfo<PswdCase> &info) { return std::string(info.param.name); });

TEST_F(ChangePswdViewControllerTest, AllThreeFieldsAreSecureAndTheOldOneHasTheKeyboard)
{
    saveScreenshot(QStringLiteral("change-password"));
    EXPECT_EQ(screen->changePswdView()->oriTF()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(screen->changePswdView()->nTF()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(screen->changePswdView()->confirmTF()->echoMode(), QLineEdit::Password);
    // Focus arrives after the screen appears, so it is waited for, up to 1000 ms, rather than read
    // at once.
    EXPECT_TRUE(waitFor([this] { return screen->changePswdView()->oriTF()->hasFocus(); }, 1000));
}

TEST_F(ChangePswdViewControllerTest, SuccessSendsBothDigestsWithTheSessionAndRemembersTheNewPassword)
{
    server.setReply(QStringLiteral("postChangePassword"), FakeServer::Reply::ok());
    fill(QStringLiteral("old123"), QStringLiteral("new456"), QStringLiteral("new456"));
    tap(screen->changePswdView()->saveBtn());
    // The request is read only after the success HUD has appeared, because that HUD follows the
    // answer to the recorded request.
    ASSERT_TRUE(hudShown(QStringLiteral("修改成功，请牢记新密码")));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.endpoint, QStringLiteral("postChangePassword"));
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // The server gets only the MD5 digests of both passwords, made by
    // StringUtil::getmd5WithString, plus the session id from SetUp. The keychain, by contrast,
    // keeps the plain new password.
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-7")},
                                          {QStringLiteral("newPassword"), StringUtil::getmd5WithString(QStringLiteral("new456"))},
                                          {QStringLiteral("oldPassword"), StringUtil::getmd5WithString(QStringLiteral("old123"))}};
    EXPECT_EQ(request.arguments(), expected);
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("new456"));
    EXPECT_TRUE(waitFor([this] { return host->topViewController() != screen.data(); }));
    // A password change leaves the remembered-phone key unset.
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("user_phone")));
}

// The first change may be the one the server takes: a second tap does not drop its answer.
TEST_F(ChangePswdViewControllerTest, AnEarlierChangeStillUnderWayKeepsItsAnswer)
{
    // The handler tells the two requests apart by the digest of the new password. The first
    // (new456) is held until release(), and the second is refused at once.
    server.setHandler([](const RecordedRequest &request) {
        const bool first = request.arguments().value(QStringLiteral("newPassword")) == StringUtil::getmd5WithString(QStringLiteral("new456"));
        return first ? FakeServer::Reply::ok().heldUntilReleased()
                     : FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("原密码错误"));
    });
    fill(QStringLiteral("old123"), QStringLiteral("new456"), QStringLiteral("new456"));
    tap(screen->changePswdView()->saveBtn());
    // Waiting until the server holds the first request makes sure the second tap happens while the
    // first is still under way.
    ASSERT_TRUE(FakeServer::waitUntil([this] { return server.heldCount() == 1; }));
    fill(QStringLiteral("old123"), QStringLiteral("new789"), QStringLiteral("new789"));
    tap(screen->changePswdView()->saveBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("原密码错误")));
    // The second request's refusal is shown, but it neither closes the screen nor cancels the held
    // first request.
    EXPECT_EQ(host->topViewController(), screen.data());
    server.release();
    ASSERT_TRUE(hudShown(QStringLiteral("修改成功，请牢记新密码")));
    // The held first change's answer still applies after release, so the keychain holds new456,
    // not new789.
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("new456"));
    EXPECT_TRUE(waitFor([this] { return host->topViewController() != screen.data(); }));
    server.setHandler({});
}

TEST_F(ChangePswdViewControllerTest, ARefusalKeepsTheScreenAndTheStoredPassword)
{
    server.setReply(QStringLiteral("postChangePassword"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("原密码错误")));
    fill(QStringLiteral("bad123"), QStringLiteral("new456"), QStringLiteral("new456"));
    tap(screen->changePswdView()->saveBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("原密码错误")));
    EXPECT_EQ(host->topViewController(), screen.data());
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("old123"));
}

TEST_F(ChangePswdViewControllerTest, AnExpiredSessionSignsOutAndPresentsTheLogin)
{
    // Two cookies are set on the fake server's host. The sign-out must remove the session one and
    // keep the other, as the name list at the end confirms.
    QNetworkCookie session("sessionId", "SID-7");
    session.setDomain(QStringLiteral("127.0.0.1"));
    QNetworkCookie other("appVersion", "322");
    other.setDomain(QStringLiteral("127.0.0.1"));
    CookieStore::shared()->setCookie(session);
    CookieStore::shared()->setCookie(other);
    // Envelope code "2" is the expired-session answer, unlike the refusal code "1" used in the
    // other tests.
    server.setReply(QStringLiteral("postChangePassword"), FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")));
    fill(QStringLiteral("old123"), QStringLiteral("new456"), QStringLiteral("new456"));
    tap(screen->changePswdView()->saveBtn());
    // The sign-out is seen first through the cleared user info; the push alias is then expected to
    // hold the invalid value.
    ASSERT_TRUE(waitFor([] { return !GlobalData::sharedInstance()->selfInfo().has_value(); }));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    ASSERT_TRUE(waitFor([this] {
        auto *nav = qobject_cast<NavigationController *>(host->presentedViewController());
        return nav && qobject_cast<LoginViewController *>(nav->topViewController());
    }));
    QStringList names;
    for (const QNetworkCookie &cookie : CookieStore::shared()->cookies())
        names << QString::fromLatin1(cookie.name());
    EXPECT_EQ(names, QStringList{QStringLiteral("appVersion")});
    // The stored password survives the sign-out, and the server's expiry message never reaches the
    // HUD.
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("old123"));
    EXPECT_FALSE(huds().contains(QStringLiteral("登录已过期")));
}

} // namespace

/*
 * Tests the sign-in screen against the fake server and, in the last test, against a sample server
 * with real storage; the screen is presented in its own navigation controller over the fixture's
 * host. The tests check the name rules, that only the MD5 digest of the password is sent, and the
 * form's look and prefill. They also check what each kind of answer leaves in the shared state:
 * the signed-in user in GlobalData, the push alias, the keychain password, the remembered phone
 * and the stored avatar. Timing cases cover a second tap during a slow sign-in, a cancel during
 * one, and a failed avatar read after one.
 */
#include "AccountScreenFixture.h"
#include "support/FreshClient.h"

#include "SampleServer.h"

#include "account/LoginView.h"
#include "account/LoginViewController.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "net/OSSManager.h"
#include "platform/PushService.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>

#include <atomic>

namespace {

// The well-known MD5 digest of empty input, which the client must send as userPassword when the
// password field is empty.
const QString kEmptyMd5 = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");

// Builds a user record as a successful login answer carries it. The session id is derived from the
// name, so 'wang01' gets 'SID-wang01'.
QJsonObject userJson(const QString &userName, const QString &phone)
{
    return QJsonObject{{QStringLiteral("userName"), userName},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("sessionId"), QStringLiteral("SID-") + userName},
                       {QStringLiteral("nickName"), QStringLiteral("小王")}};
}

class LoginViewControllerTest : public AccountScreenFixture
{
protected:
    // Presents a login screen and waits until it has fully appeared, not only become visible,
    // since the form is filled or cleared on appearance. The screen is also kept in m_login and
    // its navigation controller in m_loginNav for the helpers below.
    LoginViewController *presentLogin()
    {
        auto *login = new LoginViewController;
        auto *nav = new NavigationController(login);
        host->presentViewController(nav, false);
        EXPECT_TRUE(waitFor([login] {
            return login->isViewLoaded() && login->view()->isVisible()
                && login->appearanceState() == ViewController::AppearanceState::Appeared;
        }));
        m_login = login;
        m_loginNav = nav;
        return login;
    }
    QLineEdit *nameField() { return m_login->loginView()->usrNameField(); }
    QLineEdit *passwordField() { return m_login->loginView()->passwordField(); }
    void signInWith(const QString &name, const QString &password)
    {
        type(nameField(), name);
        type(passwordField(), password);
        tap(m_login->loginView()->loginBtn());
    }
    // The login counts as closed once its navigation controller is gone or the host presents
    // nothing.
    bool loginClosed()
    {
        return waitFor([this] { return !m_loginNav || !host->presentedViewController(); });
    }

    QPointer<LoginViewController> m_login;
    QPointer<NavigationController> m_loginNav;
};

struct NameCase
{
    const char *name;
    const char *text;
    bool accepted;
};

class LoginNameCheckTest : public LoginViewControllerTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(LoginNameCheckTest, NameMustBeAPhoneOrAUserName)
{
    presentLogin();
    // A refusal reply ends an accepted name's sign-in quickly and keeps the screen; the row only
    // needs to show that a request went out.
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("密码错误")));
    signInWith(QString::fromUtf8(GetParam().text), QStringLiteral("secret1"));
    if (GetParam().accepted) {
        ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
        EXPECT_TRUE(hudShown(QStringLiteral("密码错误"))) << "the sign-in ends before the screen goes";
        EXPECT_FALSE(huds().contains(QStringLiteral("用户名格式不正确")));
    } else {
        EXPECT_TRUE(hudShown(QStringLiteral("用户名格式不正确")));
        // Waits briefly so that a request started by the tap would be counted before the zero
        // check.
        QTest::qWait(100);
        EXPECT_EQ(server.requestCount(), 0);
    }
}

// An 11-digit phone and names of 5 to 15 letters or digits pass. Four or sixteen characters, an
// empty name, an underscore, Chinese characters and 22 digits fail. Twelve digits pass, since that
// length lies within the 5-to-15 range.
INSTANTIATE_TEST_SUITE_P(Names, LoginNameCheckTest,
                         ::testing::Values(NameCase{"Phone", "13800138000", true}, NameCase{"FiveCharacterName", "abc12", true},
                                           NameCase{"FifteenCharacterName", "abcdefghij12345", true},
                                           NameCase{"FourCharacters", "abcd", false}, NameCase{"Empty", "", false},
                                           NameCase{"Symbol", "abc_123", false}, NameCase{"SixteenCharacters", "abcdefghij123456", false},
                                           NameCase{"TwentyTwoDigits", "1380013800013800138000", false},
                                           NameCase{"TwelveDigits", "138001380001", true},
                                           NameCase{"Chinese", "用户名称五个", false}),
                         [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST_F(LoginViewControllerTest, SendsTheNameAndTheMd5OfThePasswordNeverThePassword)
{
    presentLogin();
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("密码错误")));
    signInWith(QStringLiteral("13800138000"), QStringLiteral("Secret99"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.endpoint, QStringLiteral("getUserLogin"));
    // Sign-in is a GET, unlike the POST of a password change; the checks on path and body below
    // make sure the plain password appears in neither.
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    const QMap<QString, QString> expected{{QStringLiteral("userName"), QStringLiteral("13800138000")},
                                          {QStringLiteral("userPassword"), StringUtil::getmd5WithString(QStringLiteral("Secret99"))}};
    EXPECT_EQ(request.arguments(), expected);
    EXPECT_FALSE(request.path.contains(QStringLiteral("Secret99")));
    EXPECT_FALSE(request.body.contains("Secret99"));
    // The refusal is shown: the sign-in has ended before the screen goes (one still under way
    // would outlive it, on its own).
    EXPECT_TRUE(hudShown(QStringLiteral("密码错误")));
}

TEST_F(LoginViewControllerTest, AnEmptyPasswordIsStillSentAsTheDigestOfNothing)
{
    presentLogin();
    // Refused, so nothing follows the sign-in (an accepted one fetches the avatar next, and a
    // wait for exactly one request could miss the moment between the two).
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("密码错误")));
    signInWith(QStringLiteral("13800138000"), QString());
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    EXPECT_EQ(server.lastRequest().endpoint, QStringLiteral("getUserLogin"));
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("userPassword")), kEmptyMd5);
    EXPECT_TRUE(hudShown(QStringLiteral("密码错误")));
}

// The header and the line between the two links are pictures drawn for the client, not the grey
// stand-in for a missing one.
TEST_F(LoginViewControllerTest, TheHeaderAndTheLinkDividerAreDrawn)
{
    LoginViewController *login = presentLogin();
    // Widgets are looked up by object name, so renaming loginHeader or loginLinkDivider breaks
    // this test.
    auto *header = find<QLabel>(login->view(), QStringLiteral("loginHeader"));
    ASSERT_NE(header, nullptr);
    const QImage picture = header->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    const QColor corner = picture.pixelColor(4, 4);
    // At the corner pixel (4, 4), red must exceed blue by more than 60, which tells the drawn
    // header from a grey fill.
    EXPECT_GT(corner.red() - corner.blue(), 60) << "the header's orange sky";
    auto *divider = find<QLabel>(login->view(), QStringLiteral("loginLinkDivider"));
    ASSERT_NE(divider, nullptr);
    const QColor line = divider->pixmap().toImage().pixelColor(0, 0);
    // A lightness under 238 at the divider's first pixel counts as a visible line.
    EXPECT_LT(line.lightness(), 238) << "a visible grey, not the placeholder's";
    saveScreenshot(QStringLiteral("login"));
}

TEST_F(LoginViewControllerTest, PasswordFieldIsSecure)
{
    presentLogin();
    EXPECT_EQ(passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(nameField()->echoMode(), QLineEdit::Normal);
}

TEST_F(LoginViewControllerTest, SuccessSignsInRemembersThePasswordAndCloses)
{
    presentLogin();
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::ok(userJson(QStringLiteral("wang01"), QStringLiteral("13900139000"))));
    signInWith(QStringLiteral("wang01"), QStringLiteral("abc123"));
    // Waits on the shared sign-in state, since the answer arrives asynchronously after the tap.
    ASSERT_TRUE(waitFor([] { return GlobalData::sharedInstance()->isSignedIn(); }));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->userName(), QStringLiteral("wang01"));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("wang01"));
    // After a success, the push alias is the user name and its type is PMQ_User.
    EXPECT_EQ(PushService::shared().aliasType(), QStringLiteral("PMQ_User"));
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("abc123"));
    // Signed in with a user name, the phone of the answer is remembered.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("user_phone")), QStringLiteral("13900139000"));
    EXPECT_TRUE(loginClosed());
}

TEST_F(LoginViewControllerTest, RefusedSignInKeepsTheScreenAndSetsTheInvalidAlias)
{
    presentLogin();
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("用户名或密码错误")));
    signInWith(QStringLiteral("13800138000"), QStringLiteral("wrong1"));
    EXPECT_TRUE(hudShown(QStringLiteral("用户名或密码错误")));
    // A refused sign-in sets the invalid push alias. It keeps no user and no password, and leaves
    // the screen with the typed name in place.
    EXPECT_TRUE(waitFor([] { return PushService::shared().alias() == QStringLiteral("un_valid_Alias"); }));
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo().has_value());
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword).has_value());
    EXPECT_TRUE(host->presentedViewController() != nullptr);
    EXPECT_EQ(nameField()->text(), QStringLiteral("13800138000"));
}

TEST_F(LoginViewControllerTest, NoAnswerShowsTheConnectionMessage)
{
    // Points the client at a base URL that refuses connections, so the sign-in gets no answer at
    // all.
    FreshClient::pointWithStorageAt(FakeServer::refusedBaseUrl());
    presentLogin();
    signInWith(QStringLiteral("13800138000"), QStringLiteral("abc123"));
    EXPECT_TRUE(hudShown(QStringLiteral("连接服务器失败,请稍后再试")));
    EXPECT_TRUE(waitFor([] { return PushService::shared().alias() == QStringLiteral("un_valid_Alias"); }));
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo().has_value());
}

TEST_F(LoginViewControllerTest, ACorrectAnswerWithoutAUserRecordIsAFailedSignIn)
{
    presentLogin();
    // The success code '0' arrives with a plain string where the user record should be, and the
    // client treats this like a refusal.
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::envelope(QStringLiteral("0"), QString(), QJsonValue(QStringLiteral("oops"))));
    signInWith(QStringLiteral("13800138000"), QStringLiteral("abc123"));
    EXPECT_TRUE(waitFor([] { return PushService::shared().alias() == QStringLiteral("un_valid_Alias"); }));
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo().has_value());
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword).has_value());
    EXPECT_TRUE(host->presentedViewController() != nullptr) << "the screen stays open";
}

TEST_F(LoginViewControllerTest, FormIsPrefilledFromTheStoredPhoneAndPassword)
{
    // With both the remembered phone and the keychain password present, the form is prefilled with
    // both.
    UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("abc123"));
    presentLogin();
    EXPECT_EQ(nameField()->text(), QStringLiteral("13800138000"));
    EXPECT_EQ(passwordField()->text(), QStringLiteral("abc123"));
    saveScreenshot(QStringLiteral("login"));
}

// Typing on after the remembered number stops at the longest name a sign-in takes.
TEST_F(LoginViewControllerTest, ANameTypedTooLongIsKeptWholeAndRefusedNeverCutAndSent)
{
    UserDefaults::standard().setObject(QStringLiteral("13800138000"), QStringLiteral("user_phone"));
    presentLogin();
    // Puts the cursor after the prefilled phone, so the clicks below append to it.
    nameField()->setFocus();
    nameField()->end(false);
    // Typed on after the stored phone: the 11 digits become 22, which no sign-in accepts.
    QTest::keyClicks(nameField(), QStringLiteral("13800138000"));
    // The field keeps all 22 characters rather than cutting them at a limit.
    EXPECT_EQ(nameField()->text(), QStringLiteral("1380013800013800138000"));
    tap(m_login->loginView()->loginBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("用户名格式不正确")));
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(), 0) << "a cut name was sent";
}

TEST_F(LoginViewControllerTest, WithoutAStoredPhoneThePasswordFieldIsEmptiedOnAppearance)
{
    // A stored password with no stored phone is not shown: the password field stays empty.
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("abc123"));
    presentLogin();
    EXPECT_TRUE(nameField()->text().isEmpty());
    EXPECT_TRUE(passwordField()->text().isEmpty());
}

TEST_F(LoginViewControllerTest, ASecondTapStopsTheFirstSignIn)
{
    presentLogin();
    // The handler delays only 'first01', by 400 ms, so the second sign-in's answer arrives first.
    server.setHandler([](const RecordedRequest &request) {
        const QString name = request.arguments().value(QStringLiteral("userName"));
        FakeServer::Reply reply = FakeServer::Reply::ok(userJson(name, QStringLiteral("13900139000")));
        return name == QStringLiteral("first01") ? reply.delayed(400) : reply;
    });
    signInWith(QStringLiteral("first01"), QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    signInWith(QStringLiteral("second01"), QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor([] { return GlobalData::sharedInstance()->isSignedIn(); }));
    // Waiting past the 400 ms delay gives a late first answer time to arrive; the user must still
    // be 'second01', with only one alias set.
    QTest::qWait(600);
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->userName(), QStringLiteral("second01"));
    EXPECT_EQ(PushService::shared().aliasHistory().size(), 1);
}

TEST_F(LoginViewControllerTest, CancelLeavesEverythingAsItWas)
{
    presentLogin();
    tap(m_login->loginView()->cancelBtn());
    EXPECT_TRUE(loginClosed());
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo().has_value());
    // Cancel sets no alias at all, not even the invalid one, and sends nothing.
    EXPECT_TRUE(PushService::shared().aliasHistory().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LoginViewControllerTest, CancelWhileSigningInStillCompletesTheSignIn)
{
    presentLogin();
    // The 300 ms delay makes the cancel tap land while the sign-in is under way.
    server.setReply(QStringLiteral("getUserLogin"),
                    FakeServer::Reply::ok(userJson(QStringLiteral("wang01"), QStringLiteral("13900139000"))).delayed(300));
    signInWith(QStringLiteral("wang01"), QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    tap(m_login->loginView()->cancelBtn());
    EXPECT_TRUE(loginClosed());
    // Cancel closes the screen at once, yet the sign-in already running still completes and stores
    // the alias and the password.
    ASSERT_TRUE(waitFor([] { return GlobalData::sharedInstance()->isSignedIn(); }));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("wang01"));
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("abc123"));
}

TEST_F(LoginViewControllerTest, AFailedAvatarReadBackLeavesNoOtherUsersPicture)
{
    // Bytes stored under the avatar key before sign-in; a failed avatar read must remove them
    // rather than leave them for the new user.
    UserDefaults::standard().setObject(QByteArray("previous user's jpeg"), QStringLiteral("headerImage_now"));
    presentLogin();
    server.setReply(QStringLiteral("getUserLogin"), FakeServer::Reply::ok(userJson(QStringLiteral("wang01"), QStringLiteral("13900139000"))));
    // postImageOss answers 500, so the avatar read after the sign-in fails.
    server.setReply(QStringLiteral("postImageOss"), FakeServer::Reply::httpStatus(500));
    signInWith(QStringLiteral("wang01"), QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor([] { return GlobalData::sharedInstance()->isSignedIn(); }));
    // Gives the failing avatar request time to finish before the key is checked.
    QTest::qWait(300);
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("headerImage_now")));
}

// The whole road against the sample server: sign in on the screen, the avatar stored earlier is read back.
TEST_F(LoginViewControllerTest, SignInReadsTheAvatarBackFromTheSampleServersStorage)
{
    // The sample server's own API handles a login directly to get a session, without going through
    // the screen.
    SampleServer sample;
    ASSERT_TRUE(sample.start());
    FreshClient::pointWithStorageAt(QString::fromStdString(sample.apiBaseUrl()));

    // The sample user uploads an avatar first (as the profile page does).
    const SampleApi::Json answer = sample.api().handle(
        "getUserLogin", {{"userName", "pmq_sample"}, {"userPassword", StringUtil::getmd5WithString(QStringLiteral("123456")).toStdString()}});
    ASSERT_EQ(answer.value("success", ""), "0");
    // Signs in locally with the server's session id, so the upload below is made as the sample
    // user.
    signIn(QStringLiteral("pmq_sample"), QStringLiteral("13800138000"), QString::fromStdString(answer["data"]["sessionId"]));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 220));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // A 40×40 JPEG at quality 10, filled with a single blue; JPEG loss is why the check below
    // allows 25 of error in blue.
    picture.save(&buffer, "JPEG", 10);
    // -1 means no answer yet; the callback stores 1 on success and 0 on failure.
    std::atomic<int> uploaded{-1};
    OSSManager::sharedManager()->uploadObjectAsyncWithData(jpeg, QStringLiteral("pmq_sample.png"), [&uploaded](bool ok) { uploaded = ok; }, {});
    ASSERT_TRUE(waitFor([&uploaded] { return uploaded != -1; }));
    ASSERT_EQ(uploaded, 1);
    // Clears the local user, so the screen's sign-in starts from signed out.
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);

    presentLogin();
    // Signs in by phone. The sample user's stored avatar is then fetched and stored under
    // headerImage_now.
    signInWith(QStringLiteral("13800138000"), QStringLiteral("123456"));
    ASSERT_TRUE(waitFor([] { return GlobalData::sharedInstance()->isSignedIn(); }));
    ASSERT_TRUE(waitFor([] { return UserDefaults::standard().hasKey(QStringLiteral("headerImage_now")); }));
    const QImage stored = QImage::fromData(UserDefaults::standard().dataForKey(QStringLiteral("headerImage_now")), "JPEG");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSize(40, 40));
    // JPEG loss keeps the centre pixel's blue near 220 rather than exactly 220.
    EXPECT_NEAR(stored.pixelColor(20, 20).blue(), 220, 25);
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("pmq_sample"));
    sample.stop();
}

} // namespace

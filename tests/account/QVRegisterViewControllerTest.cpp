/*
 * Tests the registration screen against a fake server; each fixture test starts with a fresh
 * QVRegisterViewController pushed and held through a QPointer. A parameterized table checks the
 * order of the field rules. Other tests cover the code request and its countdown, the exact
 * register request, storing the credentials and returning to the login form on success, and moving
 * focus with the return key. The invite code can also come from a camera scan, an album picture,
 * or scanned text passed in directly.
 */
#include "AccountScreenFixture.h"
#include "QrCodeImage.h"

#include "account/LoginView.h"
#include "account/LoginViewController.h"
#include "account/QVRegisterViewController.h"
#include "core/InviteLink.h"
#include "core/KeyChainStore.h"
#include "core/ScannerViewController.h"
#include "core/StringUtil.h"
#include "platform/Alert.h"
#include "platform/Hud.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerAsset.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/QrScanner.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace {

class QVRegisterViewControllerTest : public AccountScreenFixture
{
protected:
    void SetUp() override
    {
        AccountScreenFixture::SetUp();
        screen = new QVRegisterViewController;
        push(screen);
    }
    // Clears the scripted album assets so a picture set by one test is not offered to the next,
    // then lets the base fixture tear down.
    void TearDown() override
    {
        ImagePickerLibrary::shared().setAssets(std::nullopt);
        AccountScreenFixture::TearDown();
    }

    QLineEdit *field(const char *name) { return find<QLineEdit>(screen->view(), QString::fromLatin1(name)); }
    QPushButton *button(const char *name) { return find<QPushButton>(screen->view(), QString::fromLatin1(name)); }
    // Types every field in this order, with newuser1 as the default name and an empty invite.
    void fill(const QString &phone, const QString &password, const QString &confirm, const QString &code,
              const QString &name = QStringLiteral("newuser1"), const QString &invite = QString())
    {
        type(field("inviteCodeTF"), invite);
        type(field("phoneNumTF"), phone);
        type(field("checkCodeTF"), code);
        type(field("userNameTF"), name);
        type(field("passWordTF"), password);
        type(field("confirmPSWTF"), confirm);
    }
    // Scripts the code reply with the given session id, types a valid phone, taps the code button
    // and requires the success HUD.
    void requestCode(const QString &sessionId)
    {
        server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("sessionId"), sessionId}}));
        type(field("phoneNumTF"), QStringLiteral("13912345678"));
        tap(button("getCodeBtn"));
        ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    }

    // A QPointer reads as null if the screen is deleted. Some tests point it at a screen they
    // pushed themselves so that field and button search there.
    QPointer<QVRegisterViewController> screen;
};

struct SubmitCase
{
    const char *name;
    const char *phone;
    const char *password;
    const char *confirm;
    const char *code;
    const char *hud; // nullptr: the registration is sent
};

class RegisterFieldCheckTest : public QVRegisterViewControllerTest, public ::testing::WithParamInterface<SubmitCase>
{
};

// The register reply is scripted as a refusal, so the AllGood case sends a request without
// succeeding. HUD history is cleared after filling, so only the submit's HUD is checked. For a
// failing rule the test waits 80 ms and then expects no request at all.
TEST_P(RegisterFieldCheckTest, FirstFailingRuleWins)
{
    const SubmitCase &c = GetParam();
    server.setReply(QStringLiteral("postUserRegisterWeb"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("验证码错误")));
    fill(QString::fromUtf8(c.phone), QString::fromUtf8(c.password), QString::fromUtf8(c.confirm), QString::fromUtf8(c.code));
    Hud::clearShownTexts();
    tap(button("submitBtn"));
    if (c.hud) {
        EXPECT_TRUE(hudShown(QString::fromUtf8(c.hud)));
        QTest::qWait(80);
        EXPECT_EQ(server.requestCount(), 0);
    } else {
        ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
        EXPECT_EQ(server.lastRequest().endpoint, QStringLiteral("postUserRegisterWeb"));
    }
    // Nothing is stored before a registration has succeeded.
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("user_phone")));
}

// The phone is checked first even when everything else is empty, and an 11-digit number starting
// with 12 is still refused. Passwords must be 6 to 16 letters or digits, so abc12 (five
// characters) and abc_123 (underscore) fail. A mismatched confirmation comes next, then an empty
// code.
INSTANTIATE_TEST_SUITE_P(
    Rules, RegisterFieldCheckTest,
    ::testing::Values(SubmitCase{"BadPhoneBeforeEverything", "1391234567", "", "", "", "请输入正确的手机号"},
                      SubmitCase{"PhoneStartingWith12", "12912345678", "abc123", "abc123", "1234", "请输入正确的手机号"},
                      SubmitCase{"EmptyPassword", "13912345678", "", "", "", "请输入密码"},
                      SubmitCase{"ShortPassword", "13912345678", "abc12", "abc12", "", "密码须为6-16位字母或数字的组合"},
                      SubmitCase{"SymbolInPassword", "13912345678", "abc_123", "abc_123", "1234", "密码须为6-16位字母或数字的组合"},
                      SubmitCase{"ConfirmationDiffers", "13912345678", "abc123", "abc124", "", "两次输入密码不一致"},
                      SubmitCase{"EmptyCode", "13912345678", "abc123", "abc123", "", "请输入验证码"},
                      SubmitCase{"AllGood", "13912345678", "abc123", "abc123", "4321", nullptr}),
    [](const ::testing::TestParamInfo<SubmitCase> &info) { return std::string(info.param.name); });

TEST_F(QVRegisterViewControllerTest, PasswordFieldsAreSecure)
{
    saveScreenshot(QStringLiteral("register"));
    EXPECT_EQ(field("passWordTF")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field("confirmPSWTF")->echoMode(), QLineEdit::Password);
}

// A 7-digit phone is refused locally with nothing sent. A valid one sends a GET to getMobileCode
// with only mobile, stores the returned session, and starts the countdown at 60.
TEST_F(QVRegisterViewControllerTest, CodeRequestChecksThePhoneAndSendsOnlyTheMobile)
{
    type(field("phoneNumTF"), QStringLiteral("1391234"));
    tap(button("getCodeBtn"));
    EXPECT_TRUE(hudShown(QStringLiteral("请输入正确的手机号")));
    EXPECT_EQ(server.requestCount(), 0);

    requestCode(QStringLiteral("CODE-SESSION"));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.endpoint, QStringLiteral("getMobileCode"));
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.arguments(), (QMap<QString, QString>{{QStringLiteral("mobile"), QStringLiteral("13912345678")}}));
    EXPECT_EQ(screen->sessionId(), QStringLiteral("CODE-SESSION"));
    EXPECT_EQ(screen->captchaDownTime(), 60);
}

// The password goes out as its StringUtil MD5 digest, together with phone, name, invite, code and
// the session from the code request. The refusal text is shown, and the form stays on top.
TEST_F(QVRegisterViewControllerTest, RegistrationSendsTheDigestAndTheCodeSession)
{
    requestCode(QStringLiteral("CODE-SESSION"));
    server.clearRequests();
    server.setReply(QStringLiteral("postUserRegisterWeb"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("验证码错误")));
    fill(QStringLiteral("13912345678"), QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("4321"),
         QStringLiteral("newuser1"), QStringLiteral("PMQ100001"));
    tap(button("submitBtn"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    const QMap<QString, QString> expected{{QStringLiteral("password"), StringUtil::getmd5WithString(QStringLiteral("abc123"))},
                                          {QStringLiteral("phone"), QStringLiteral("13912345678")},
                                          {QStringLiteral("userName"), QStringLiteral("newuser1")},
                                          {QStringLiteral("inviteId"), QStringLiteral("PMQ100001")},
                                          {QStringLiteral("code"), QStringLiteral("4321")},
                                          {QStringLiteral("sessionId"), QStringLiteral("CODE-SESSION")}};
    EXPECT_EQ(request.arguments(), expected);
    EXPECT_TRUE(hudShown(QStringLiteral("验证码错误")));
    EXPECT_EQ(host->topViewController(), screen.data()) << "a refused registration keeps the form";
}

// Without a code request no sessionId argument is sent, and an empty invite field is left out
// rather than sent empty.
TEST_F(QVRegisterViewControllerTest, WithoutACodeRequestNoSessionIdAndNoEmptyInviteIsSent)
{
    fill(QStringLiteral("13912345678"), QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("4321"));
    tap(button("submitBtn"));
    ASSERT_TRUE(waitFor([this] { return server.requestCount() == 1; }));
    const QMap<QString, QString> args = server.lastRequest().arguments();
    EXPECT_FALSE(args.contains(QStringLiteral("sessionId")));
    EXPECT_FALSE(args.contains(QStringLiteral("inviteId")));
}

TEST_F(QVRegisterViewControllerTest, SuccessStoresPhoneAndPasswordAndReturnsToTheLoginForm)
{
    // Registration is pushed above a login form, as the login screen's button does it.
    auto *login = new LoginViewController;
    // On success the phone goes to UserDefaults and the plain password to the key chain. The
    // registration screen pops back to the login form, whose two fields come back filled with
    // those values.
    auto *loginNav = new NavigationController(login);
    host->presentViewController(loginNav, false);
    ASSERT_TRUE(waitFor([login] { return login->isViewLoaded() && login->view()->isVisible(); }));
    auto *reg = new QVRegisterViewController;
    loginNav->pushViewController(reg, false);
    ASSERT_TRUE(waitUntilTop(loginNav, reg));
    screen = reg;
    fill(QStringLiteral("13912345678"), QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("4321"));
    tap(button("submitBtn"));
    ASSERT_TRUE(hudShown(QStringLiteral("注册成功")));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("user_phone")), QStringLiteral("13912345678"));
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("abc123"));
    ASSERT_TRUE(waitUntilTop(loginNav, login));
    EXPECT_EQ(login->loginView()->usrNameField()->text(), QStringLiteral("13912345678"));
    EXPECT_EQ(login->loginView()->passwordField()->text(), QStringLiteral("abc123"));
}

// At a time scale of 0.01 the 60-second countdown takes about 0.6 s. The button shows 00:59 down
// to 00:00 while disabled, then gets its original title back and is enabled again.
TEST_F(QVRegisterViewControllerTest, CountdownRunsSixtySecondsUnderTheTestTimeScale)
{
    Timer::setTimeScale(0.01);
    // A fresh screen, so its ticker runs on the test time scale.
    auto *fast = new QVRegisterViewController;
    push(fast);
    screen = fast;
    requestCode(QStringLiteral("S"));
    QPushButton *code = button("getCodeBtn");
    EXPECT_TRUE(waitFor([code] { return code->text() == QStringLiteral("00:59"); }, 2000));
    EXPECT_FALSE(code->isEnabled());
    EXPECT_TRUE(waitFor([code] { return code->text() == QStringLiteral("00:00"); }, 3000));
    EXPECT_FALSE(code->isEnabled());
    EXPECT_TRUE(waitFor([code] { return code->text() == QStringLiteral("获取验证码") && code->isEnabled(); }, 2000));
}

// When data is a plain string, the countdown still starts at 60, but no session is stored and no
// success HUD appears.
TEST_F(QVRegisterViewControllerTest, ACodeAnswerWithoutDataStillCountsDownButKeepsTheSession)
{
    server.setReply(QStringLiteral("getMobileCode"), FakeServer::Reply::ok(QJsonValue(QStringLiteral("sent"))));
    type(field("phoneNumTF"), QStringLiteral("13912345678"));
    tap(button("getCodeBtn"));
    ASSERT_TRUE(waitFor([this] { return screen->captchaDownTime() == 60; }));
    EXPECT_TRUE(screen->sessionId().isEmpty());
    EXPECT_FALSE(huds().contains(QStringLiteral("验证码发送成功")));
}

// Return moves focus from invite to phone, then code, password and confirmation. Return in the
// confirmation submits, so the empty phone produces the phone-format HUD. Return in the name field
// leaves focus where it is.
TEST_F(QVRegisterViewControllerTest, ReturnKeyWalksTheFieldsAndSubmitsFromTheConfirmation)
{
    field("inviteCodeTF")->setFocus();
    QTest::keyClick(field("inviteCodeTF"), Qt::Key_Return);
    EXPECT_TRUE(field("phoneNumTF")->hasFocus());
    QTest::keyClick(field("phoneNumTF"), Qt::Key_Return);
    EXPECT_TRUE(field("checkCodeTF")->hasFocus());
    QTest::keyClick(field("checkCodeTF"), Qt::Key_Return);
    EXPECT_TRUE(field("passWordTF")->hasFocus());
    QTest::keyClick(field("passWordTF"), Qt::Key_Return);
    EXPECT_TRUE(field("confirmPSWTF")->hasFocus());
    QTest::keyClick(field("confirmPSWTF"), Qt::Key_Return);
    EXPECT_TRUE(hudShown(QStringLiteral("请输入正确的手机号")));
    field("userNameTF")->setFocus();
    QTest::keyClick(field("userNameTF"), Qt::Key_Return);
    EXPECT_TRUE(field("userNameTF")->hasFocus());
}

// For both denied and restricted camera access, tapping scan shows an alert with a title, no
// message and a single button. Dismissing it leaves the registration screen on top.
TEST_F(QVRegisterViewControllerTest, CameraRefusedShowsTheAlertAndOpensNothing)
{
    for (auto status : {ImagePickerCameraAccess::Status::Denied, ImagePickerCameraAccess::Status::Restricted}) {
        ImagePickerCameraAccess::shared().setStatus(status);
        tap(button("QRCodeBtn"));
        ASSERT_TRUE(waitFor([] { return Alert::topAlert() != nullptr; }));
        EXPECT_EQ(Alert::topAlert()->title(), QStringLiteral("您的设备无法拍照，请至设置中打开相机"));
        EXPECT_TRUE(Alert::topAlert()->message().isEmpty());
        EXPECT_EQ(Alert::topAlert()->buttonTitles(), QStringList{QStringLiteral("知道了")});
        Alert::topAlert()->tapButton(0);
        EXPECT_EQ(host->topViewController(), screen.data());
    }
}

// The scripted result is an invite link with an extra query parameter. The code is cut at the &
// and upper-cased, so ab12cd becomes AB12CD, and the scanner closes.
TEST_F(QVRegisterViewControllerTest, ACameraScanFillsTheInviteCodeInCapitals)
{
    ImagePickerCameraAccess::shared().setStatus(ImagePickerCameraAccess::Status::Authorized);
    QrScanner::setScriptedResult(InviteLink::linkWithInviterID(QStringLiteral("ab12cd")) + QStringLiteral("&x=1"));
    tap(button("QRCodeBtn"));
    ASSERT_TRUE(waitFor([this] { return screen->scanCtrl() != nullptr; }));
    EXPECT_EQ(screen->scanCtrl()->hintText(), QStringLiteral("扫描二维码获取邀请码"));
    ASSERT_TRUE(waitFor([this] { return field("inviteCodeTF")->text() == QStringLiteral("AB12CD"); }));
    EXPECT_TRUE(waitUntilTop(host, screen));
}

// A link whose inviteID is empty shows the invalid-code HUD and leaves the typed KEEP untouched.
TEST_F(QVRegisterViewControllerTest, AScanWithoutACodeSaysInvalid)
{
    type(field("inviteCodeTF"), QStringLiteral("KEEP"));
    QrScanner::setScriptedResult(QStringLiteral("https://example.org/register.html?inviteID="));
    tap(button("QRCodeBtn"));
    EXPECT_TRUE(hudShown(QStringLiteral("无效二维码")));
    EXPECT_EQ(field("inviteCodeTF")->text(), QStringLiteral("KEEP"));
}

// An invitation card saved to the album: its picture is a real file, made with libqrencode,
// chosen in the picker and read back with zxing.
TEST_F(QVRegisterViewControllerTest, AnAlbumPictureOfAnInvitationCardFillsTheInviteCode)
{
    // The process id in the file name keeps concurrent runs from sharing one file. The QR image is
    // made with module size 10 and loaded back from disk before being offered as the only album
    // asset.
    const QString path = QDir::temp().filePath(QStringLiteral("pmq-invite-%1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(makeQrCodeImage(InviteLink::linkWithInviterID(QStringLiteral("Q7x2Zz")), 10).save(path));
    const QImage fromFile(path);
    ASSERT_FALSE(fromFile.isNull());
    ImagePickerLibrary::shared().setAssets(QList<ImagePickerAsset>{ImagePickerAsset(QStringLiteral("invite"), fromFile)});

    tap(button("QRCodeBtn"));
    // The scanner must have fully appeared before readerImage is called, and the picker is then
    // found as the screen presented by the scanner. Choosing photo 0 fills Q7x2Zz upper-cased as
    // Q7X2ZZ.
    ASSERT_TRUE(waitFor([this] { return screen->scanCtrl() && screen->scanCtrl()->appearanceState() == ViewController::AppearanceState::Appeared; }));
    QPointer<ScannerViewController> scanner = screen->scanCtrl();
    scanner->readerImage();
    ImagePicker *picker = nullptr;
    ASSERT_TRUE(waitFor([&] {
        picker = qobject_cast<ImagePicker *>(scanner ? scanner->presentedViewController() : nullptr);
        return picker != nullptr;
    }));
    picker->choosePhotoAt(0);
    ASSERT_TRUE(waitFor([this] { return field("inviteCodeTF")->text() == QStringLiteral("Q7X2ZZ"); }));
    EXPECT_TRUE(waitUntilTop(host, screen));
    QFile::remove(path);
}

TEST_F(QVRegisterViewControllerTest, AnAlbumPictureWithoutACodeSaysInvalid)
{
    // A flat 300x400 green picture holds no code, so choosing it gives the invalid-code HUD and
    // returns to the registration screen.
    QImage plain(300, 400, QImage::Format_RGB32);
    plain.fill(QColor(90, 140, 60));
    ImagePickerLibrary::shared().setAssets(QList<ImagePickerAsset>{ImagePickerAsset(QStringLiteral("plain"), plain)});
    tap(button("QRCodeBtn"));
    ASSERT_TRUE(waitFor([this] { return screen->scanCtrl() && screen->scanCtrl()->isVisible(); }));
    QPointer<ScannerViewController> scanner = screen->scanCtrl();
    scanner->readerImage();
    ImagePicker *picker = nullptr;
    ASSERT_TRUE(waitFor([&] {
        picker = qobject_cast<ImagePicker *>(scanner ? scanner->presentedViewController() : nullptr);
        return picker != nullptr;
    }));
    picker->choosePhotoAt(0);
    EXPECT_TRUE(hudShown(QStringLiteral("无效二维码")));
    EXPECT_TRUE(waitUntilTop(host, screen));
}

// Calls didFinshedScanning directly. An absent result, a lower-case inviteid key with no value,
// and a link with no invite parameter each show the invalid HUD and keep KEEP. A registration link
// with inviteID=ab12cd and a trailing parameter fills AB12CD.
TEST_F(QVRegisterViewControllerTest, ScannedTextFillsTheInviteCodeOrSaysInvalid)
{
    type(field("inviteCodeTF"), QStringLiteral("KEEP"));
    for (const std::optional<QString> &bad : {std::optional<QString>(), std::optional<QString>(QStringLiteral("x?inviteid=")),
                                              std::optional<QString>(QStringLiteral("https://h/store?id=1"))}) {
        Hud::clearShownTexts();
        screen->didFinshedScanning(bad);
        EXPECT_TRUE(hudShown(QStringLiteral("无效二维码")));
        EXPECT_EQ(field("inviteCodeTF")->text(), QStringLiteral("KEEP"));
    }
    screen->didFinshedScanning(QStringLiteral("https://h/pmq/resources/wap/register.html?inviteID=ab12cd&x=1"));
    EXPECT_EQ(field("inviteCodeTF")->text(), QStringLiteral("AB12CD"));
}

} // namespace

/*
 * Builds and drives the registration form. viewDidLoad stacks six white rows, puts the scan and
 * code buttons inside the first two, and wires Return in each field to move focus or submit.
 * getCodeAction validates the phone and sends the code request through SmsCodeRequests. Its reply
 * starts the CaptchaCountdown on the code button and keeps the session id. submitAction checks the
 * fields in a fixed order and calls registerNet, which sends that session id along. After a
 * correct result, the phone and password are remembered and the stack pops to its root. Scanned QR
 * text fills the invite code field.
 */
#include "account/QVRegisterViewController.h"

#include "account/AccountForm.h"
#include "account/LoginViewController.h"
#include "common/CaptchaCountdown.h"
#include "common/SmsCodeRequests.h"
#include "core/ControlUtil.h"
#include "core/InviteLink.h"
#include "core/ScannerViewController.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/Alert.h"
#include "platform/Hud.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/NavigationController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// Height of every row. Rows are placed kRowHeight + 1 apart, so a 1 px strip of background shows
// between them. The buttons inside a row are inset 7 px at top and bottom, which makes them 44 -
// 14 = 30 px tall.
constexpr int kRowHeight = 44;

} // namespace

QVRegisterViewController::QVRegisterViewController(QObject *parent)
    : BaseViewController(parent)
{
}

// Stops the countdown if the screen is destroyed while it still runs. This does nothing when
// viewDidLoad never created one.
QVRegisterViewController::~QVRegisterViewController()
{
    stopTimer();
}

void QVRegisterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("注册账号"));
    QWidget *root = view();
    Theme::styleFill(root, Theme::background());
    const int W = root->width();

    // y is the top of the next row. Starting at 10, the rows land at 10, 55, 100, 145, 190 and
    // 235, and y ends at 280. The submit button then sits at 280 + 20 = 300.
    int y = 10;
    // Each row gets its own white backing widget, which is the field's parent. rightInset narrows
    // the field so that a button placed later in the same backing widget does not overlap it.
    auto row = [&](const QString &name, const QString &placeholder, bool secure, int rightInset) {
        auto *back = new QWidget(root);
        back->setGeometry(0, y, W, kRowHeight);
        Theme::styleFill(back, Qt::white);
        QLineEdit *field = AccountForm::textField(back, name, placeholder, secure);
        field->setGeometry(0, 0, W - rightInset, kRowHeight);
        Theme::styleField(field, Qt::white, 14);
        AccountForm::addLeftSpacer(field);
        y += kRowHeight + 1;
        return field;
    };
    m_inviteCodeTF = row(QStringLiteral("inviteCodeTF"), QStringLiteral("邀请码(选填)"), false, 100);
    // The button's parent is the row's backing widget, so its geometry is relative to that row. At
    // W - 90 with width 80 it keeps a 10 px right margin, and the field ends 100 px from the right
    // edge.
    m_QRCodeBtn = AccountForm::colouredButton(m_inviteCodeTF->parentWidget(), QStringLiteral("QRCodeBtn"),
                                              QStringLiteral("扫一扫"), Theme::brightOrange(), 4);
    m_QRCodeBtn->setGeometry(W - 90, 7, 80, kRowHeight - 14);
    m_phoneNumTF = row(QStringLiteral("phoneNumTF"), QStringLiteral("手机号"), false, 120);
    m_getCodeBtn = AccountForm::colouredButton(m_phoneNumTF->parentWidget(), QStringLiteral("getCodeBtn"),
                                               QStringLiteral("获取验证码"), Theme::brightOrange(), 4);
    // The code button spans W - 110 to W - 10. The phone field ends at W - 120, which leaves a 10
    // px gap between them.
    m_getCodeBtn->setGeometry(W - 110, 7, 100, kRowHeight - 14);
    m_checkCodeTF = row(QStringLiteral("checkCodeTF"), QStringLiteral("验证码"), false, 0);
    m_userNameTF = row(QStringLiteral("userNameTF"), QStringLiteral("用户名"), false, 0);
    m_passWordTF = row(QStringLiteral("passWordTF"), QStringLiteral("密码(6-16位数字或字母的组合)"), true, 0);
    m_confirmPSWTF = row(QStringLiteral("confirmPSWTF"), QStringLiteral("确认密码"), true, 0);
    m_submitBtn = AccountForm::colouredButton(root, QStringLiteral("submitBtn"), QStringLiteral("注册"), Theme::brightOrange(), 5);
    m_submitBtn->setGeometry(20, y + 20, W - 40, 42);

    for (QLineEdit *field : {m_inviteCodeTF, m_phoneNumTF, m_checkCodeTF, m_userNameTF, m_passWordTF, m_confirmPSWTF})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { fieldReturned(field); });
    connect(m_QRCodeBtn, &QPushButton::clicked, this, &QVRegisterViewController::QRCodeAction);
    connect(m_getCodeBtn, &QPushButton::clicked, this, &QVRegisterViewController::getCodeAction);
    connect(m_submitBtn, &QPushButton::clicked, this, &QVRegisterViewController::submitAction);

    // The countdown is owned by this controller and works on m_getCodeBtn. The forwarding methods
    // below only pass through to it.
    m_countdown = new CaptchaCountdown(m_getCodeBtn, this);
    m_countdown->start();
    // Off the stack no tick reaches the form any more (its requests stop by themselves).
    connect(this, &BaseViewController::leftStack, this, &QVRegisterViewController::stopTimer);
}

void QVRegisterViewController::fieldReturned(QLineEdit *field)
{
    // Return moves focus down the form. The code field jumps straight to the password and skips
    // the user name. The user name field has no branch, so Return there does nothing. Return in
    // the confirmation field submits.
    if (field == m_inviteCodeTF)
        m_phoneNumTF->setFocus();
    else if (field == m_phoneNumTF)
        m_checkCodeTF->setFocus();
    else if (field == m_checkCodeTF)
        m_passWordTF->setFocus();
    else if (field == m_passWordTF)
        m_confirmPSWTF->setFocus();
    else if (field == m_confirmPSWTF)
        submitAction();
}

void QVRegisterViewController::QRCodeAction()
{
    const ImagePickerCameraAccess::Status status = ImagePickerCameraAccess::shared().status();
    // Only Restricted and Denied stop here. Any other status, including one not yet asked, goes on
    // to the scanner.
    if (status == ImagePickerCameraAccess::Status::Restricted || status == ImagePickerCameraAccess::Status::Denied) {
        Alert::show(QStringLiteral("您的设备无法拍照，请至设置中打开相机"), QString(), {QStringLiteral("知道了")});
        return;
    }
    if (!navigationController())
        return;
    auto *scanner = new ScannerViewController(true);
    // m_scanCtrl is a QPointer, so scanCtrl() turns null once the scanner is destroyed.
    m_scanCtrl = scanner;
    scanner->setDelegate(this);
    navigationController()->pushViewController(scanner, true);
}

void QVRegisterViewController::getCodeAction()
{
    const QString phone = m_phoneNumTF->text();
    if (!ControlUtil::validatePhone(phone)) {
        Hud::showText(QStringLiteral("请输入正确的手机号"));
        return;
    }
    getPhoneCodeNet(phone);
}

void QVRegisterViewController::getPhoneCodeNet(const QString &phone)
{
    // Whenever requestCode calls back, the countdown is started. m_sessionId is replaced and the
    // success message shown only when a session id came with the reply; otherwise the previous id
    // stays.
    SmsCodeRequests::requestCode(m_mobileCodeNetApi, phone, this, [this](const std::optional<QString> &sessionId) {
        codeNetSucess();
        if (sessionId) {
            m_sessionId = *sessionId;
            Hud::showText(QStringLiteral("验证码发送成功"));
        }
    });
}

// The checks stop at the first failure, each with its own message, in this order: phone format,
// empty password, password format, confirmation match, empty code. The invite code and the user
// name are never checked here.
void QVRegisterViewController::submitAction()
{
    if (!ControlUtil::validatePhone(m_phoneNumTF->text())) {
        Hud::showText(QStringLiteral("请输入正确的手机号"));
        return;
    }
    // "user_phone" is written only once the registration has succeeded: a phone stored now would
    // be paired with the previous user's remembered password at the next automatic sign-in.
    const QString password = m_passWordTF->text();
    if (password.isEmpty()) {
        Hud::showText(QStringLiteral("请输入密码"));
        return;
    }
    if (!ControlUtil::validatePWD(password)) {
        Hud::showText(QStringLiteral("密码须为6-16位字母或数字的组合"));
        return;
    }
    if (password != m_confirmPSWTF->text()) {
        Hud::showText(QStringLiteral("两次输入密码不一致"));
        return;
    }
    if (m_checkCodeTF->text().isEmpty()) {
        Hud::showText(QStringLiteral("请输入验证码"));
        return;
    }
    registerNet();
}

void QVRegisterViewController::registerNet()
{
    const QString phone = m_phoneNumTF->text();
    // The password is sent through StringUtil::getmd5WithString, while the untransformed text is
    // captured for rememberSignIn. The phone and password are captured by value.
    const QString password = m_passWordTF->text();
    // What is stored afterwards is what was registered, whatever the fields show by then; a
    // registration still on its way goes on (the server may have created that account already).
    m_registerApi.startAlongside(this,
                                 new RegisterNetApi(StringUtil::getmd5WithString(password), phone, m_inviteCodeTF->text(),
                                                    m_userNameTF->text(), m_checkCodeTF->text(), m_sessionId),
                                 BaseNetApi::LoadingRole, [this, phone, password](RegisterNetApi *request) {
                                     // A reply that is not a correct result leaves the form
                                     // exactly as it was.
                                     if (!request->isCorrectResult())
                                         return;
                                     // The stored sign-in happens before the pop, so the screen at
                                     // the root can use it.
                                     LoginViewController::rememberSignIn(phone, password);
                                     if (NavigationController *nav = navigationController())
                                         nav->popToRootViewController(true);
                                     Hud::showText(QStringLiteral("注册成功"));
                                 });
}

void QVRegisterViewController::didFinshedScanning(const std::optional<QString> &text)
{
    // No text at all and text without an invite code end in the same message. The field is
    // overwritten only when a code was found.
    const std::optional<QString> code = text ? InviteLink::inviteCodeFromText(*text) : std::nullopt;
    if (!code) {
        Hud::showText(QStringLiteral("无效二维码"));
        return;
    }
    m_inviteCodeTF->setText(*code);
}

// Each countdown wrapper does nothing before viewDidLoad has created the countdown;
// captchaDownTime returns 0 in that case.
void QVRegisterViewController::codeNetSucess()
{
    if (m_countdown)
        m_countdown->codeNetSucess();
}

void QVRegisterViewController::intervalTimerCallback()
{
    if (m_countdown)
        m_countdown->intervalTimerCallback();
}

void QVRegisterViewController::stopTimer()
{
    if (m_countdown)
        m_countdown->stopTimer();
}

qint64 QVRegisterViewController::captchaDownTime() const
{
    return m_countdown ? m_countdown->captchaDownTime() : 0;
}

ScannerViewController *QVRegisterViewController::scanCtrl() const
{
    return m_scanCtrl;
}

/*
 * Runs the change-phone screen: a new number, an SMS code for it and a save button. Getting a code
 * validates the number and asks for a code; when a session id comes back, it starts the
 * CaptchaCountdown on the code button. Saving validates both fields and has the server check the
 * code with that session id. Only an accepted code sends the change, and it sends the phone that
 * was checked. A successful change saves the returned user info and pops the screen, and the
 * countdown wrappers tolerate a missing CaptchaCountdown.
 */
#include "account/QVChangePhoneViewController.h"

#include "account/AccountForm.h"
#include "common/CaptchaCountdown.h"
#include "common/SmsCodeRequests.h"
#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

QVChangePhoneViewController::QVChangePhoneViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void QVChangePhoneViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("修改手机号"));
    QWidget *root = view();
    Theme::styleFill(root, Theme::background());
    const int W = root->width();

    auto *phoneRow = new QWidget(root);
    // The white phone row starts 15 from the top and, at 44 high, ends at 59, leaving a 1-pixel
    // gap of background above the code field at 60.
    phoneRow->setGeometry(0, 15, W, 44);
    Theme::styleFill(phoneRow, Qt::white);
    m_phoneTF = AccountForm::textField(phoneRow, QStringLiteral("phoneTF"), QStringLiteral("请输入新手机号"));
    // The field leaves the right 120 for the 100-wide code button at W-110, which sits 10 from the
    // edge.
    m_phoneTF->setGeometry(0, 0, W - 120, 44);
    m_getCodeBtn = AccountForm::colouredButton(phoneRow, QStringLiteral("getCodeBtn"), QStringLiteral("获取验证码"), Theme::barOrange(), 4);
    // A y of 7 with a height of 30 centres the button in the 44-high row.
    m_getCodeBtn->setGeometry(W - 110, 7, 100, 30);
    m_codeTF = AccountForm::textField(root, QStringLiteral("codeTF"), QStringLiteral("请输入验证码"));
    m_codeTF->setGeometry(0, 60, W, 44);
    for (QLineEdit *field : {m_codeTF, m_phoneTF}) {
        Theme::styleField(field, Qt::white, 15);
        AccountForm::addLeftSpacer(field);
    }
    m_saveBtn = AccountForm::colouredButton(root, QStringLiteral("saveBtn"), QStringLiteral("保存"), Theme::barOrange(), 20);
    // The save button starts at 135, which is 31 below the code field's edge at 104.
    m_saveBtn->setGeometry(30, 135, W - 60, 40);

    connect(m_getCodeBtn, &QPushButton::clicked, this, &QVChangePhoneViewController::getcodeAction);
    connect(m_saveBtn, &QPushButton::clicked, this, &QVChangePhoneViewController::saveAction);
    // The countdown exists only from viewDidLoad on; before that m_countdown is null, which the
    // wrappers below check.
    m_countdown = new CaptchaCountdown(m_getCodeBtn, this);
    m_countdown->start();
    // Off the stack no tick reaches the form any more.
    connect(this, &BaseViewController::leftStack, this, &QVChangePhoneViewController::stopTimer);
}

void QVChangePhoneViewController::getcodeAction()
{
    // An invalid number shows a message and sends no request.
    if (!ControlUtil::validatePhone(m_phoneTF->text())) {
        Hud::showText(QStringLiteral("手机号码格式错误"));
        return;
    }
    getPhoneCodeNet(m_phoneTF->text());
}

void QVChangePhoneViewController::getPhoneCodeNet(const QString &phone)
{
    SmsCodeRequests::requestCode(m_mobileCodeNetApi, phone, this, [this](const std::optional<QString> &sessionId) {
        // Without a session id nothing changes: the countdown does not start and the previous
        // session id stays.
        if (!sessionId)
            return;
        codeNetSucess();
        m_sessionId = *sessionId;
        Hud::showText(QStringLiteral("验证码发送成功"));
    });
}

void QVChangePhoneViewController::saveAction()
{
    if (!ControlUtil::validatePhone(m_phoneTF->text())) {
        Hud::showText(QStringLiteral("手机号码格式错误"));
        return;
    }
    // The code is only required to be non-empty; its correctness is left to the server check.
    if (m_codeTF->text().isEmpty()) {
        Hud::showText(QStringLiteral("请输入验证码"));
        return;
    }
    checkPhoneCodeNet(m_phoneTF->text(), m_codeTF->text());
}

void QVChangePhoneViewController::checkPhoneCodeNet(const QString &phone, const QString &code)
{
    // The check sends the session id from the last code request that returned one; it is still
    // empty if none has.
    SmsCodeRequests::checkCode(m_mobileCheckNetApi, phone, code, m_sessionId, this, [this, phone](bool accepted) {
        if (!accepted) {
            Hud::showText(QStringLiteral("验证码验证失败"));
            return;
        }
        // The number the server checked is the one that changes, whatever the field shows by now.
        m_verifiedPhone = phone;
        changeNewPhoneNet();
    });
}

void QVChangePhoneViewController::changeNewPhoneNet()
{
    // Nothing is sent until the server has accepted a code for some number.
    if (m_verifiedPhone.isEmpty())
        return;
    // A change still on its way goes on: the server may have taken it already.
    m_changeSelfNetApi.startAlongside(this, new ChangeSelfNetApi(QStringLiteral("postChangePhone"), QStringLiteral("phone"), m_verifiedPhone),
                                      BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole, [this](ChangeSelfNetApi *request) {
                                          if (!request->isCorrectResult())
                                              return;
                                          // saveSelfInfo runs only on a correct answer, and before
                                          // the screen is popped.
                                          request->saveSelfInfo();
                                          if (NavigationController *nav = navigationController())
                                              nav->popViewController(true);
                                      });
}

void QVChangePhoneViewController::codeNetSucess()
{
    if (m_countdown)
        m_countdown->codeNetSucess();
}

void QVChangePhoneViewController::intervalTimerCallback()
{
    if (m_countdown)
        m_countdown->intervalTimerCallback();
}

void QVChangePhoneViewController::stopTimer()
{
    if (m_countdown)
        m_countdown->stopTimer();
}

qint64 QVChangePhoneViewController::captchaDownTime() const
{
    // With no countdown yet, 0 seconds are reported.
    return m_countdown ? m_countdown->captchaDownTime() : 0;
}

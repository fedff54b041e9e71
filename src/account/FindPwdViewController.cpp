/*
 * Runs the first password-recovery step. FindPwdView emits codeAsked and codeSubmitted, and this
 * screen turns them into an SMS code request and a code check. The session id from a code request
 * is kept in m_sessionId and sent with the check, and an accepted code pushes step 2 with the same
 * phone.
 */
#include "account/FindPwdViewController.h"

#include "account/FindPwdStep2ViewController.h"
#include "account/FindPwdView.h"
#include "common/SmsCodeRequests.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"

#include <QWidget>

FindPwdViewController::FindPwdViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void FindPwdViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("找回密码"));
    // The form covers the whole view from its origin.
    m_findPwdView = new FindPwdView(QRect(QPoint(0, 0), view()->size()), view());
    connect(m_findPwdView, &FindPwdView::codeAsked, this, &FindPwdViewController::getPhoneCodeNet);
    connect(m_findPwdView, &FindPwdView::codeSubmitted, this, &FindPwdViewController::checkPhoneCodeNet);
    // Off the stack no tick reaches the form any more.
    connect(this, &BaseViewController::leftStack, m_findPwdView, &FindPwdView::stopTimer);
}

void FindPwdViewController::getPhoneCodeNet(const QString &phone)
{
    SmsCodeRequests::requestCode(m_mobileCodeNetApi, phone, this, [this](const std::optional<QString> &sessionId) {
        // The form is held by a QPointer, so a form already destroyed is skipped. The countdown
        // starts even when no session id came back.
        if (m_findPwdView)
            m_findPwdView->codeNetSucess();
        // Only an answer that carries a session id replaces the stored one and reports success.
        if (sessionId) {
            m_sessionId = *sessionId;
            Hud::showText(QStringLiteral("验证码发送成功"));
        }
    });
}

void FindPwdViewController::checkPhoneCodeNet(const QString &phone, const QString &code)
{
    SmsCodeRequests::checkCode(m_mobileCheckNetApi, phone, code, m_sessionId, this, [this, phone](bool accepted) {
        if (!accepted)
            return;
        if (NavigationController *nav = navigationController())
            nav->pushViewController(new FindPwdStep2ViewController(phone), true);
    });
}

FindPwdView *FindPwdViewController::findPwdView() const
{
    return m_findPwdView;
}

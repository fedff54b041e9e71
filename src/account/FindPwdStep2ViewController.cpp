/*
 * Builds the second password-recovery screen and sends the new password for the phone carried over
 * from step 1. viewDidLoad places the form and wires its newPasswordSubmitted signal to
 * findPwdNetWithNewPwd. That method sends only the MD5 digest, while its callback keeps the plain
 * text so it can store it on success.
 */
#include "account/FindPwdStep2ViewController.h"

#include "account/FindPwdStep2View.h"
#include "account/LoginViewController.h"
#include "core/StringUtil.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QWidget>

FindPwdStep2ViewController::FindPwdStep2ViewController(const QString &phone, QObject *parent)
    : BaseViewController(parent)
    , m_phone(phone)
{
}

void FindPwdStep2ViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("找回密码"));
    // The form spans the full screen width, and its height is the screen height less the status
    // bar and a further 44; for example, 812 high with a 44 status bar gives 724.
    m_findPwdStep2View = new FindPwdStep2View(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    connect(m_findPwdStep2View, &FindPwdStep2View::newPasswordSubmitted, this, &FindPwdStep2ViewController::findPwdNetWithNewPwd);
}

void FindPwdStep2ViewController::findPwdNetWithNewPwd(const QString &newPassword)
{
    // A request still on its way goes on: whichever succeeds stores the password it sent.
    m_findPwdNetApi.startAlongside(this, new FindPwdNetApi(m_phone, StringUtil::getmd5WithString(newPassword)), BaseNetApi::LoadingRole,
                                   [this, newPassword](FindPwdNetApi *request) {
                                       // On a failed answer nothing is stored and the screen stays
                                       // where it is.
                                       if (!request->isCorrectResult())
                                           return;
                                       // The plain password is stored, not its digest, so the
                                       // sign-in form can fill it in and digest it again itself.
                                       LoginViewController::rememberSignIn(m_phone, newPassword);
                                       // Popping to the root returns to the login screen at the
                                       // bottom of this stack; with no navigation controller only
                                       // the message shows.
                                       if (NavigationController *nav = navigationController())
                                           nav->popToRootViewController(true);
                                       Hud::showText(QStringLiteral("密码找回成功"));
                                   });
}

FindPwdStep2View *FindPwdStep2ViewController::findPwdStep2View() const
{
    return m_findPwdStep2View;
}

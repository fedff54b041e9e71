/*
 * Sets up the change-password screen and sends the change request. viewDidLoad must run first: it
 * creates the form under view() and connects its passwordChangeAsked signal to changePwdNet.
 * changePwdNet hashes both passwords and, on a correct result, stores the new plain password,
 * confirms it and pops back.
 */
#include "account/ChangePswdViewController.h"

#include "account/ChangePswdView.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QWidget>

ChangePswdViewController::ChangePswdViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void ChangePswdViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("修改密码"));
    // The form fills the height below the status bar and a further 44 pixels: on an 800-high
    // screen with a 20-pixel status bar it is 736 high.
    m_changePswdView = new ChangePswdView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    connect(m_changePswdView, &ChangePswdView::passwordChangeAsked, this, &ChangePswdViewController::changePwdNet);
}

void ChangePswdViewController::changePwdNet(const QString &oldPassword, const QString &newPassword)
{
    // A change still on its way goes on: should it be the one that succeeds, its password is the one kept.
    m_changePasswordNetApi.startAlongside(
        this, new ChangePasswordNetApi(StringUtil::getmd5WithString(newPassword), StringUtil::getmd5WithString(oldPassword)),
        BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole, [this, newPassword](ChangePasswordNetApi *request) {
            if (!request->isCorrectResult())
                return;
            // Only on a correct result, and the plain text is kept, not its digest; a screen with
            // no navigation controller stays where it is.
            KeyChainStore::save(KeyChainStore::kUserPassword, newPassword);
            Hud::showText(QStringLiteral("修改成功，请牢记新密码"));
            if (NavigationController *nav = navigationController())
                nav->popViewController(true);
        });
}

ChangePswdView *ChangePswdViewController::changePswdView() const
{
    return m_changePswdView;
}

#include "account/ChangePswdViewController.h"

#include "account/ChangePswdView.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "net/ChangePasswordNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QWidget>

ChangePswdViewController::ChangePswdViewController(QObject *parent)
    : BaseViewController(parent)
{
}

ChangePswdViewController::~ChangePswdViewController()
{
    if (m_changePasswordNetApi)
        m_changePasswordNetApi->stop();
}

void ChangePswdViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("修改密码"));
    m_changePswdView = new ChangePswdView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
}

void ChangePswdViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent && m_changePasswordNetApi)
        m_changePasswordNetApi->stop();
}

void ChangePswdViewController::changePwdNet(const QString &oldPassword, const QString &newPassword)
{
    auto *api = new ChangePasswordNetApi(StringUtil::getmd5WithString(newPassword), StringUtil::getmd5WithString(oldPassword), this);
    m_changePasswordNetApi = api;
    api->setNetLoadingDelegate(this);
    api->setSessionDelegate(this);
    QPointer<ChangePswdViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf, newPassword](BaseNetApi *request) {
            if (!weakSelf || !request->isCorrectResult())
                return;
            KeyChainStore::save(KeyChainStore::kUserPassword, newPassword);
            Hud::showText(QStringLiteral("修改成功，请牢记新密码"));
            if (NavigationController *nav = weakSelf->navigationController())
                nav->popViewController(true);
        },
        [](BaseNetApi *) {});
}

ChangePswdView *ChangePswdViewController::changePswdView() const
{
    return m_changePswdView;
}

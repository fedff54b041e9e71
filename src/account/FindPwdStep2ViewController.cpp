#include "account/FindPwdStep2ViewController.h"

#include "account/FindPwdStep2View.h"
#include "core/KeyChainStore.h"
#include "core/StringUtil.h"
#include "net/FindPwdNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QWidget>

FindPwdStep2ViewController::FindPwdStep2ViewController(const QString &phone, QObject *parent)
    : BaseViewController(parent)
    , m_phone(phone)
{
}

FindPwdStep2ViewController::~FindPwdStep2ViewController()
{
    if (m_findPwdNetApi)
        m_findPwdNetApi->stop();
}

void FindPwdStep2ViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("找回密码"));
    m_findPwdStep2View = new FindPwdStep2View(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
}

void FindPwdStep2ViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent && m_findPwdNetApi)
        m_findPwdNetApi->stop();
}

void FindPwdStep2ViewController::findPwdNetWithNewPwd(const QString &newPassword)
{
    auto *api = new FindPwdNetApi(m_phone, StringUtil::getmd5WithString(newPassword), this);
    m_findPwdNetApi = api;
    api->setNetLoadingDelegate(this);
    QPointer<FindPwdStep2ViewController> weakSelf(this);
    const QString phone = m_phone;
    api->startWithCompletionBlockWithSuccess(
        [weakSelf, phone, newPassword](BaseNetApi *request) {
            if (!request->isCorrectResult())
                return;
            UserDefaults::standard().setObject(phone, QStringLiteral("user_phone"));
            KeyChainStore::save(KeyChainStore::kUserPassword, newPassword);
            UserDefaults::standard().synchronize();
            if (weakSelf && weakSelf->navigationController())
                weakSelf->navigationController()->popToRootViewController(true);
            Hud::showText(QStringLiteral("密码找回成功"));
        },
        [](BaseNetApi *) {});
}

FindPwdStep2View *FindPwdStep2ViewController::findPwdStep2View() const
{
    return m_findPwdStep2View;
}

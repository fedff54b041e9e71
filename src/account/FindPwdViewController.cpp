#include "account/FindPwdViewController.h"

#include "account/FindPwdStep2ViewController.h"
#include "account/FindPwdView.h"
#include "core/DictionaryAdditional.h"
#include "net/MobileCheckNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

FindPwdViewController::FindPwdViewController(QObject *parent)
    : BaseViewController(parent)
{
}

FindPwdViewController::~FindPwdViewController()
{
    stopAll();
}

void FindPwdViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("找回密码"));
    m_findPwdView = new FindPwdView(QRect(QPoint(0, 0), view()->size()), view());
}

void FindPwdViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent)
        stopAll();
}

void FindPwdViewController::stopAll()
{
    if (m_findPwdView)
        m_findPwdView->stopTimer();
    if (m_mobileCodeNetApi)
        m_mobileCodeNetApi->stop();
    if (m_mobileCheckNetApi)
        m_mobileCheckNetApi->stop();
}

void FindPwdViewController::getPhoneCodeNet(const QString &phone)
{
    if (m_mobileCodeNetApi && !m_mobileCodeNetApi->requestOperation().isFinished())
        m_mobileCodeNetApi->stop();
    if (m_mobileCodeNetApi)
        m_mobileCodeNetApi->deleteLater();
    auto *api = new MobileCodeNetApi(phone, 0, this);
    m_mobileCodeNetApi = api;
    api->setNetLoadingDelegate(this);
    QPointer<FindPwdViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf](BaseNetApi *request) {
            if (!weakSelf || !request->isCorrectResult())
                return;
            if (weakSelf->m_findPwdView)
                weakSelf->m_findPwdView->codeNetSucess();
            const QJsonValue data = QJsonDocument::fromJson(request->responseString().toUtf8()).object().value(QStringLiteral("data"));
            if (data.isObject()) {
                weakSelf->m_sessionId = strForKey(data.toObject(), QStringLiteral("sessionId"));
                Hud::showText(QStringLiteral("验证码发送成功"));
            }
        },
        [](BaseNetApi *) {});
}

void FindPwdViewController::checkPhoneCodeNet(const QString &phone, const QString &code)
{
    if (m_mobileCheckNetApi && !m_mobileCheckNetApi->requestOperation().isFinished())
        m_mobileCheckNetApi->stop();
    if (m_mobileCheckNetApi)
        m_mobileCheckNetApi->deleteLater();
    auto *api = new MobileCheckNetApi(phone, code, m_sessionId, this);
    m_mobileCheckNetApi = api;
    api->setNetLoadingDelegate(this);
    QPointer<FindPwdViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf, phone](BaseNetApi *request) {
            if (!weakSelf || !request->isCorrectResult())
                return;
            if (NavigationController *nav = weakSelf->navigationController())
                nav->pushViewController(new FindPwdStep2ViewController(phone), true);
        },
        [](BaseNetApi *) {});
}

FindPwdView *FindPwdViewController::findPwdView() const
{
    return m_findPwdView;
}

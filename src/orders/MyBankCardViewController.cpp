#include "orders/MyBankCardViewController.h"

#include "orders/MyBankCardView.h"

#include "model/GlobalData.h"
#include "net/MyBankNetApi.h"
#include "net/UnbindBankNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QJsonObject>
#include <QWidget>

namespace {

// The user's card count, merged only into the session the answer was asked for.
void setBankCardNumForAnswer(const BaseNetApi *request, const QString &count)
{
    if (const std::optional<QString> &session = request->startedSessionId())
        GlobalData::sharedInstance()->updateSelfInfoOfSession(QJsonObject{{QStringLiteral("bankCardNum"), count}}, *session);
}

} // namespace

MyBankCardViewController::MyBankCardViewController(QObject *parent)
    : BaseViewController(parent)
{
}

MyBankCardViewController::~MyBankCardViewController()
{
    stopRequests();
}

void MyBankCardViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的银行卡"));
    m_myBankCardView = new MyBankCardView(QRect(0, 0, Screen::width(), Screen::height()), view());
}

void MyBankCardViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_myBankCardView)
        m_myBankCardView->hiddenSubView();
    myBankNet();
}

void MyBankCardViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent)
        stopRequests();
}

void MyBankCardViewController::stopRequests()
{
    if (m_myBankNetApi)
        m_myBankNetApi->stop();
    if (m_unbindBankNetApi)
        m_unbindBankNetApi->stop();
}

void MyBankCardViewController::leave()
{
    NavigationController *nav = navigationController();
    // Only the page itself goes; a screen pushed over it meanwhile stays.
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}

void MyBankCardViewController::myBankNet()
{
    if (m_myBankNetApi)
        m_myBankNetApi->discard();
    auto *api = new MyBankNetApi(this);
    m_myBankNetApi = api;
    api->setSessionDelegate(this);
    api->setNetLoadingDelegate(this);
    QPointer<MyBankCardViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf](BaseNetApi *request) {
            if (!weakSelf)
                return;
            if (!request->isCorrectResult()) {
                weakSelf->leave();
                return;
            }
            const std::optional<BankModel> bank = static_cast<MyBankNetApi *>(request)->getBank();
            // The count follows what the server holds, also when a card is still there after an unbinding.
            setBankCardNumForAnswer(request, bank ? QStringLiteral("1") : QStringLiteral("0"));
            if (weakSelf->m_myBankCardView)
                weakSelf->m_myBankCardView->refreshWith(bank);
        },
        [weakSelf](BaseNetApi *) {
            if (weakSelf)
                weakSelf->leave();
        });
}

void MyBankCardViewController::unbindNet()
{
    if (m_unbindBankNetApi)
        m_unbindBankNetApi->discard();
    auto *api = new UnbindBankNetApi(this);
    m_unbindBankNetApi = api;
    api->setSessionDelegate(this);
    api->setNetLoadingDelegate(this);
    QPointer<MyBankCardViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf](BaseNetApi *request) {
            if (!weakSelf || !request->isCorrectResult())
                return;
            Hud::showText(QStringLiteral("解绑成功"));
            setBankCardNumForAnswer(request, QStringLiteral("0"));
            if (weakSelf->m_myBankCardView)
                weakSelf->m_myBankCardView->hiddenSubView();
            weakSelf->myBankNet();
        },
        [](BaseNetApi *) {});
}

MyBankCardView *MyBankCardViewController::myBankCardView() const
{
    return m_myBankCardView;
}

MyBankNetApi *MyBankCardViewController::myBankNetApi() const
{
    return m_myBankNetApi;
}

UnbindBankNetApi *MyBankCardViewController::unbindBankNetApi() const
{
    return m_unbindBankNetApi;
}

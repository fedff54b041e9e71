/*
 * Runs the bank-card page. Each time the page is about to appear it hides the view's parts and
 * asks the server for the bound card, then shows either the card or the add button. Tapping add
 * pushes the binding page only while this page is on top. Tapping unbind asks for confirmation,
 * sends the unbind request and, on success, asks for the card again. Both requests live in
 * ScreenRequest members started with this page. Each correct card answer also writes bankCardNum
 * into the request owner's info, and a failed or lost card answer pops the page.
 */
#include "orders/MyBankCardViewController.h"

#include "orders/MyBankCardView.h"
#include "orders/QVBindBankCardViewController.h"

#include "net/MyBankNetApi.h"
#include "net/UnbindBankNetApi.h"
#include "platform/Alert.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QJsonObject>
#include <QWidget>

namespace {

// The user's card count, merged only into the user the answer was asked for.
void setBankCardNumForAnswer(const BaseNetApi *request, const QString &count)
{
    // Only the bankCardNum key is merged, as the string "0" or "1".
    request->owner().updateSelfInfo(QJsonObject{{QStringLiteral("bankCardNum"), count}});
}

} // namespace

MyBankCardViewController::MyBankCardViewController(QObject *parent)
    : BaseViewController(parent)
{
}

MyBankCardViewController::~MyBankCardViewController() = default;

void MyBankCardViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的银行卡"));
    // The view is held through a QPointer, so the request callbacks check it before use.
    m_myBankCardView = new MyBankCardView(QRect(0, 0, Screen::width(), Screen::height()), view());
    connect(m_myBankCardView, &MyBankCardView::addCardTapped, this, &MyBankCardViewController::addCard);
    connect(m_myBankCardView, &MyBankCardView::unbindTapped, this, &MyBankCardViewController::askUnbind);
}

void MyBankCardViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Hiding first means the previous card or add strip never shows while the new answer is
    // loading.
    if (m_myBankCardView)
        m_myBankCardView->hiddenSubView();
    myBankNet();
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
    // The second callback is the failure path: a lost request leaves the page just as a refused
    // answer does.
    m_myBankNetApi.start(
        this, new MyBankNetApi, BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
        [this](MyBankNetApi *request) {
            if (!request->isCorrectResult()) {
                leave();
                return;
            }
            const std::optional<BankModel> bank = request->getBank();
            // The count follows what the server holds, also when a card is still there after an unbinding.
            setBankCardNumForAnswer(request, bank ? QStringLiteral("1") : QStringLiteral("0"));
            if (m_myBankCardView)
                m_myBankCardView->refreshWith(bank);
        },
        [this](MyBankNetApi *) { leave(); });
}

void MyBankCardViewController::unbindNet()
{
    m_unbindBankNetApi.start(this, new UnbindBankNetApi, BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                             [this](UnbindBankNetApi *request) {
                                 // A refused unbinding changes nothing and shows no message.
                                 if (!request->isCorrectResult())
                                     return;
                                 Hud::showText(QStringLiteral("解绑成功"));
                                 // The count drops to 0 at once. The myBankNet call that follows
                                 // sets it again from what the server still holds.
                                 setBankCardNumForAnswer(request, QStringLiteral("0"));
                                 if (m_myBankCardView)
                                     m_myBankCardView->hiddenSubView();
                                 myBankNet();
                             });
}

void MyBankCardViewController::addCard()
{
    NavigationController *nav = navigationController();
    // A second tap while the binding page slides in finds another page on top, and returns here.
    if (!nav || nav->topViewController() != this)
        return;
    nav->pushViewController(new QVBindBankCardViewController, true);
}

void MyBankCardViewController::askUnbind()
{
    // Button index 1 is the confirm button; index 0 cancels.
    Alert *alert = Alert::show(QStringLiteral("提示"), QStringLiteral("是否确定解除银行卡绑定？"), {QStringLiteral("取消"), QStringLiteral("确定")});
    if (!alert)
        return;
    // The page as context: an answer after it is gone does nothing.
    connect(alert, &ModalChoice::buttonTapped, this, [this](int index) {
        // Any other index, including cancel, does nothing.
        if (index == 1)
            unbindNet();
    });
}

MyBankCardView *MyBankCardViewController::myBankCardView() const
{
    return m_myBankCardView;
}

MyBankNetApi *MyBankCardViewController::myBankNetApi() const
{
    return m_myBankNetApi.get();
}

UnbindBankNetApi *MyBankCardViewController::unbindBankNetApi() const
{
    return m_unbindBankNetApi.get();
}

/*
 * Screen showing the user's messages. openFrom is the way in: it sends a signed-out user to the
 * login screen instead, and otherwise pushes a new instance with animation. viewDidLoad builds the
 * view below the bars, creates the paged list backed by MyNewsNetApi, hands it to the view and
 * starts the first load. No tap handling is wired, because the view emits no signal.
 */
#include "usercentre/MyMsgViewController.h"

#include "platform/NavigationController.h"

#include "platform/Screen.h"
#include "usercentre/MyMsgView.h"

#include <QWidget>

MyMsgViewController::MyMsgViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的消息"));
}

void MyMsgViewController::openFrom(BaseViewController *screen)
{
    // A null caller gets nothing: no login and no push.
    if (!screen)
        return;
    // The login is presented over the calling screen, and no messages screen is created for a
    // signed-out user.
    if (!isSignedIn()) {
        screen->presentLoginCtrl();
        return;
    }
    // Without a navigation controller nothing is pushed.
    if (NavigationController *nav = screen->navigationController())
        nav->pushViewController(new MyMsgViewController, true);
}

void MyMsgViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的消息"));
    auto *content = new MyMsgView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_myMsgView = content;
    auto *list = new MyMsgView::MsgList(
        content->tableView(), this, [](const QString &page) { return new MyNewsNetApi(page); },
        [](const MyNewsNetApi &request) { return request.getNewsList(); });
    // These roles choose which request states the list handles: loading, an expired session and no
    // network.
    list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                          | PagedListController::NoNetworkRole);
    content->setMsgList(list);
    myMSGNet();
}

void MyMsgViewController::myMSGNet()
{
    // This does nothing until viewDidLoad has built the view and given it a list.
    if (m_myMsgView && m_myMsgView->msgList())
        m_myMsgView->msgList()->reload();
}

bool MyMsgViewController::hasData() const
{
    return m_myMsgView && m_myMsgView->msgList() && !m_myMsgView->msgList()->isEmpty();
}

MyMsgView *MyMsgViewController::myMsgView() const
{
    return m_myMsgView;
}

/*
 * Screen listing the user's own ratings. viewDidLoad builds the view below the status bar and the
 * 44-point navigation bar. It then creates the paged list tied to the view's table, hands the list
 * to the view, routes taps to the store detail screen, and starts the first load. Until
 * viewDidLoad has run, myGradeNet does nothing and hasData reports false.
 */
#include "usercentre/MyGradeViewController.h"

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyGradeView.h"

#include <QWidget>

MyGradeViewController::MyGradeViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的点评"));
}

void MyGradeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的点评"));
    // The height leaves out the status bar and 44 points for the navigation bar.
    auto *content = new MyGradeView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_myGradeView = content;
    // Each page is requested through a new MyNewsNetApi built from the page string, and the second
    // lambda reads the ratings out of the request's answer.
    auto *list = new MyGradeView::GradeList(
        content->tableView(), this, [](const QString &page) { return new MyGradeNetApi(page); },
        [](const MyGradeNetApi &request) { return request.getGradeList(); });
    // These roles choose which request states the list handles: loading, an expired session and no
    // network.
    list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                          | PagedListController::NoNetworkRole);
    content->setGradeList(list);
    connect(content, &MyGradeView::storeChosen, this, &MyGradeViewController::openStore);
    myGradeNet();
}

void MyGradeViewController::openStore(const QString &storeId, const QString &storeName)
{
    QVRStoreDetailViewController::pushFrom(this, storeId, storeName);
}

void MyGradeViewController::myGradeNet()
{
    // This does nothing until viewDidLoad has built the view and given it a list.
    if (m_myGradeView && m_myGradeView->gradeList())
        m_myGradeView->gradeList()->reload();
}

bool MyGradeViewController::hasData() const
{
    return m_myGradeView && m_myGradeView->gradeList() && !m_myGradeView->gradeList()->isEmpty();
}

MyGradeView *MyGradeViewController::myGradeView() const
{
    return m_myGradeView;
}

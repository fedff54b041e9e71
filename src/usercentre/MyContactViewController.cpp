/*
 * Creates the contacts content under the navigation bar, builds its paged list of direct contacts,
 * and wires the list's answers and the view's taps back to this screen. The list is handed to the
 * view before myContactNet runs, since myContactNet reaches the list through the view and does
 * nothing while either is missing. Each correct page answer also updates the header counts, and a
 * chosen contact pushes a second-level screen for that contact.
 */
#include "usercentre/MyContactViewController.h"

#include "core/StringUtil.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "usercentre/MyContactView.h"
#include "usercentre/MySecondContactViewController.h"

#include <QWidget>

MyContactViewController::MyContactViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的人脉"));
}

void MyContactViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的人脉"));
    // The height is the screen less the status bar and 44 more points: an 812-high screen with a
    // 44 status bar gives 724.
    auto *content = new MyContactView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_myContactView = content;
    // Each page's request is built from the page string with an empty second argument, and its
    // rows are read with getMyContacts.
    auto *list = new MyContactView::ContactList(
        content->tableView(), this, [](const QString &page) { return new MyContactsNetApi(page, QString()); },
        [](const MyContactsNetApi &request) { return request.getMyContacts(); });
    list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                          | PagedListController::NoNetworkRole);
    // The list is whole once it holds the number of direct contacts the server counts; a
    // missing count reads as none, so the footer goes.
    list->setTotalReader([](const MyContactsNetApi &request) {
        return StringUtil::integerValue(request.getFirstLevelCount().value_or(QString()));
    });
    content->setContactList(list);
    // Counts are taken from every correct page answer, not only page 1; an answer of another type
    // or a wrong result changes nothing, and the view is checked because it may be gone when an
    // answer arrives.
    connect(list, &PagedListController::pageAnswered, this, [this](BaseNetApi *answered) {
        auto *request = qobject_cast<MyContactsNetApi *>(answered);
        if (!m_myContactView || !request || !request->isCorrectResult())
            return;
        // A missing count goes in as an empty string, which setNum ignores, so that label keeps
        // its last value.
        m_myContactView->setNum(request->getFirstLevelCount().value_or(QString()),
                                request->getSecondLevelCount().value_or(QString()));
    });
    connect(content, &MyContactView::contactChosen, this, &MyContactViewController::openInvitees);
    // Runs last, once the list and both connections exist, so the first answer already updates the
    // header.
    myContactNet();
}

void MyContactViewController::openInvitees(const UserInfoModel &contact)
{
    // Without a navigation controller the tap does nothing.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new MySecondContactViewController(contact), true);
}

void MyContactViewController::myContactNet()
{
    if (m_myContactView && m_myContactView->contactList())
        m_myContactView->contactList()->reload();
}

bool MyContactViewController::hasData() const
{
    // False before viewDidLoad has built the view and its list.
    return m_myContactView && m_myContactView->contactList() && !m_myContactView->contactList()->isEmpty();
}

MyContactView *MyContactViewController::myContactView() const
{
    return m_myContactView;
}

MyContactsNetApi *MyContactViewController::myContactsNetApi() const
{
    // Reads the list's current request back as its concrete type; nullptr when the view or list is
    // missing or the cast fails.
    return m_myContactView && m_myContactView->contactList() ? qobject_cast<MyContactsNetApi *>(m_myContactView->contactList()->request())
                                                             : nullptr;
}

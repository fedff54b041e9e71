/*
 * Shows the invitees of one direct contact. viewDidLoad lays out the content view and builds a
 * paged list that makes one MyContactsNetApi per page for the contact's phone and fills the table.
 * It then hands the list to the view and loads the first page. The list is reached only through
 * the view, so before viewDidLoad the other methods do nothing or return false or nullptr.
 */
#include "usercentre/MySecondContactViewController.h"

#include "net/MyContactsNetApi.h"
#include "platform/Screen.h"
#include "usercentre/MySecondContactView.h"

#include <QWidget>

MySecondContactViewController::MySecondContactViewController(const UserInfoModel &contact, QObject *parent)
    : BaseViewController(parent)
    , m_contact(contact)
{
    setTitle(QStringLiteral("%1的邀请").arg(m_contact.name()));
}

void MySecondContactViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("%1的邀请").arg(m_contact.name()));
    // The height leaves out the status bar and a 44-high navigation bar.
    auto *content = new MySecondContactView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_mySecondContactView = content;
    const QString phone = m_contact.phone();
    // The phone is copied into the request factory, so every page asks for the same contact.
    auto *list = new MySecondContactView::ContactList(
        content->tableView(), this, [phone](const QString &page) { return new MyContactsNetApi(page, phone); },
        [](const MyContactsNetApi &request) { return request.getMyContacts(); });
    list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                          | PagedListController::NoNetworkRole);
    content->setContactList(list);
    myContactNet();
}

void MySecondContactViewController::myContactNet()
{
    if (m_mySecondContactView && m_mySecondContactView->contactList())
        m_mySecondContactView->contactList()->reload();
}

bool MySecondContactViewController::hasData() const
{
    return m_mySecondContactView && m_mySecondContactView->contactList() && !m_mySecondContactView->contactList()->isEmpty();
}

MySecondContactView *MySecondContactViewController::mySecondContactView() const
{
    return m_mySecondContactView;
}

MyContactsNetApi *MySecondContactViewController::myContactsNetApi() const
{
    return m_mySecondContactView && m_mySecondContactView->contactList()
               ? qobject_cast<MyContactsNetApi *>(m_mySecondContactView->contactList()->request())
               : nullptr;
}

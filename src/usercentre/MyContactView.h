#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/UserInfoModel.h"
#include "net/MyContactsNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

class QLabel;
class TableView;

// The contacts page's content: a 54-point header with the number of direct contacts over
// "我的邀请" and of indirect contacts over "间接邀请", a 6-point grey gap, and the table of direct
// contacts. A tap on a contact who invited someone and has a phone asks for that contact's
// invitees. The rows come from the paged list its screen gives it.
class MyContactView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The direct contacts, page by page.
    using ContactList = PagedList<MyContactsNetApi, UserInfoModel>;

    // The height of the header with the two counts.
    static constexpr int firstHeight = 54;
    // The height of a row.
    static constexpr int secondHeight = 66;
    // The height of the grey gap below the header.
    static constexpr int lineHeight = 6;

    // Builds the header, the gap and the table for a view of `frame`.
    explicit MyContactView(const QRect &frame, QWidget *parent = nullptr);

    // The table of direct contacts.
    TableView *tableView() const { return m_tableView; }
    // Hands over the list of direct contacts (owned by the screen).
    void setContactList(ContactList *list);
    // The list of direct contacts, or nullptr before the screen gave it.
    ContactList *contactList() const { return m_contactList; }
    // The page asked for last (1 before the first request).
    qint64 pageNum() const;

    // Shows the two counts; a count that is not present leaves its label as it is.
    void setNum(const QString &num, const QString &subNum);
    // The number of direct contacts.
    QLabel *myInviteLabel() const { return m_myInviteLabel; }
    // The number of indirect contacts.
    QLabel *mySecondInviteLabel() const { return m_mySecondInviteLabel; }

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Every row is 66 high.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Asks for the invitees of a contact who invited someone and has a phone; nothing otherwise.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // The row of `contact`, who has invitees, was tapped: their list is wanted.
    void contactChosen(const UserInfoModel &contact);

private:
    TableView *m_tableView = nullptr;
    QLabel *m_myInviteLabel = nullptr;
    QLabel *m_mySecondInviteLabel = nullptr;
    QPointer<ContactList> m_contactList;
};

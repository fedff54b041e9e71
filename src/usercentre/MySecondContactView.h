#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/UserInfoModel.h"
#include "net/MyContactsNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

class TableView;

// The invitees page's content: a 6-point grey gap above the table of the people one direct
// contact invited. Its rows take no tap. The rows come from the paged list its screen gives it.
class MySecondContactView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The invitees, page by page.
    using ContactList = PagedList<MyContactsNetApi, UserInfoModel>;

    // The height of a row.
    static constexpr int secondHeight = 66;
    // The height of the grey gap above the table.
    static constexpr int lineHeight = 6;

    // Builds the gap and the table for a view of `frame`.
    explicit MySecondContactView(const QRect &frame, QWidget *parent = nullptr);

    // The table of invitees.
    TableView *tableView() const { return m_tableView; }
    // Hands over the list of invitees (owned by the screen).
    void setContactList(ContactList *list);
    // The list of invitees, or nullptr before the screen gave it.
    ContactList *contactList() const { return m_contactList; }
    // The page asked for last (1 before the first request).
    qint64 pageNum() const;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Every row is 66 high.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    TableView *m_tableView = nullptr;
    QPointer<ContactList> m_contactList;
};

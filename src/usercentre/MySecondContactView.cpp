/*
 * Holds the invitees page's content: a grey gap across the top and a table filling the rest. The
 * view is the table's data source and delegate and reads the rows from the paged list its screen
 * hands over.
 */
#include "usercentre/MySecondContactView.h"

#include "core/ControlUtil.h"
#include "platform/TableView.h"
#include "usercentre/MySecondContactViewTableViewCell.h"

MySecondContactView::MySecondContactView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("mySecondContactView"));
    const int W = frame.width();
    QWidget *gap = ControlUtil::lineWithFrame(QRect(0, 0, W, lineHeight), this);
    gap->setObjectName(QStringLiteral("secondContactGap"));
    // The table starts under the 6-high gap and takes the remaining height; a 600-high frame gives
    // 594.
    m_tableView = ControlUtil::plainListWithFrame(QRect(0, lineHeight, W, frame.height() - lineHeight), this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void MySecondContactView::setContactList(ContactList *list)
{
    m_contactList = list;
}

qint64 MySecondContactView::pageNum() const
{
    return m_contactList ? m_contactList->page() : 1;
}

int MySecondContactView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return m_contactList ? m_contactList->rowCount() : 0;
}

TableViewCell *MySecondContactView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    MySecondContactViewTableViewCell *cell = MySecondContactViewTableViewCell::cellWithTableView(tableView);
    // A row outside the list's current count gets its cell back without new data.
    if (m_contactList && indexPath.row < m_contactList->rowCount())
        cell->setData(m_contactList->rowAt(indexPath.row));
    return cell;
}

qreal MySecondContactView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return secondHeight;
}

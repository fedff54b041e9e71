/*
 * Shows the messages table beneath a 6-point grey gap. It serves as the table's data source and
 * delegate, reading rows from the paged list its screen hands over. Each callback checks that the
 * list is held and that the row is inside it. Otherwise the table gets no rows, a cell without new
 * data, or the 45-point height of a message with no text.
 */
#include "usercentre/MyMsgView.h"

#include "core/ControlUtil.h"
#include "platform/TableView.h"
#include "usercentre/MyMsgTableViewCell.h"

MyMsgView::MyMsgView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myMsgView"));
    const int W = frame.width();
    QWidget *gap = ControlUtil::lineWithFrame(QRect(0, 0, W, 6), this);
    gap->setObjectName(QStringLiteral("msgGap"));
    // The table starts under the gap and takes the rest of the frame's height.
    m_tableView = ControlUtil::plainListWithFrame(QRect(0, 6, W, frame.height() - 6), this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void MyMsgView::setMsgList(MsgList *list)
{
    m_msgList = list;
}

qint64 MyMsgView::pageNum() const
{
    // With no list held yet, this reports page 1.
    return m_msgList ? m_msgList->page() : 1;
}

int MyMsgView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return m_msgList ? m_msgList->rowCount() : 0;
}

TableViewCell *MyMsgView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    MyMsgTableViewCell *cell = MyMsgTableViewCell::cellWithTableView(tableView);
    if (m_msgList && indexPath.row < m_msgList->rowCount())
        cell->setData(m_msgList->rowAt(indexPath.row));
    return cell;
}

qreal MyMsgView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (!m_msgList || indexPath.row >= m_msgList->rowCount())
        return MyMsgTableViewCell::kHeightBesideContent;
    // The row height is the text measured at the screen width less 30, plus 45.
    return MyMsgTableViewCell::heightForMessage(m_msgList->rowAt(indexPath.row));
}

/*
 * Lays out the shared record page and serves its table as both data source and delegate. The row
 * count and cell contents come from the paged list the screen hands over. Every row has the cell's
 * fixed height, and the rebate flag decides how each cell is laid out.
 */
#include "orders/MoneyDetailListView.h"

#include "orders/MoneyDetailTableViewCell.h"

#include "core/ControlUtil.h"
#include "platform/TableView.h"

MoneyDetailListView::MoneyDetailListView(const QRect &frame, bool isDetail, QWidget *parent)
    : BaseView(frame, parent)
    , m_isDetail(isDetail)
{
    const int W = frame.width();
    QWidget *gap = ControlUtil::lineWithFrame(QRect(0, 0, W, 6), this);
    gap->setObjectName(QStringLiteral("recordsGap"));
    // The table starts under the 6-point gap and takes the rest of the height.
    m_tableView = ControlUtil::plainListWithFrame(QRect(0, 6, W, frame.height() - 6), this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void MoneyDetailListView::setRecordList(RecordList *list)
{
    m_recordList = list;
}

qint64 MoneyDetailListView::pageNum() const
{
    return m_recordList ? m_recordList->page() : 1;
}

int MoneyDetailListView::tableViewNumberOfRowsInSection(TableView *, int)
{
    // There are zero rows until a list is set, so the table draws empty.
    return m_recordList ? m_recordList->rowCount() : 0;
}

TableViewCell *MoneyDetailListView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    MoneyDetailTableViewCell *cell = MoneyDetailTableViewCell::cellWithTableView(tableView);
    // A row index beyond the list leaves the dequeued cell's content as it was.
    if (m_recordList && indexPath.row < m_recordList->rowCount())
        cell->setData(m_recordList->rowAt(indexPath.row), m_isDetail);
    return cell;
}

qreal MoneyDetailListView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return MoneyDetailTableViewCell::cellHeight;
}

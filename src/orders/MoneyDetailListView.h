#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/TopUpRecordModel.h"
#include "net/TopUpRecordNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

class TableView;

// What the fund-record and rebate-record pages share: a 6-point grey gap above one plain table
// of money rows, filled from the paged list its screen gives it. A tap on a row does nothing.
class MoneyDetailListView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The records, page by page.
    using RecordList = PagedList<TopUpRecordNetApi, TopUpRecordModel>;

    // Builds the gap and the table for a view of `frame`; `isDetail` is true for rebate rows.
    MoneyDetailListView(const QRect &frame, bool isDetail, QWidget *parent = nullptr);

    // The table of records.
    TableView *tableView() const { return m_tableView; }
    // Hands over the list of records (owned by the screen).
    void setRecordList(RecordList *list);
    // The list of records, or nullptr before the screen gave it.
    RecordList *recordList() const { return m_recordList; }
    // The page asked for last (1 before the first request).
    qint64 pageNum() const;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Every row is 65 high.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    bool m_isDetail = false;
    TableView *m_tableView = nullptr;
    QPointer<RecordList> m_recordList;
};

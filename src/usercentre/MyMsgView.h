#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/NewsInfoModel.h"
#include "net/MyNewsNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

class TableView;

// The messages page's content: a 6-point grey gap above one table of messages, in the order
// the server sent them. A tap on a message does nothing. The rows come from the paged list its
// screen gives it.
class MyMsgView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The messages, page by page.
    using MsgList = PagedList<MyNewsNetApi, NewsInfoModel>;

    // Builds the gap and the table for a view of `frame`.
    explicit MyMsgView(const QRect &frame, QWidget *parent = nullptr);

    // The table of messages.
    TableView *tableView() const { return m_tableView; }
    // Hands over the list of messages (owned by the screen).
    void setMsgList(MsgList *list);
    // The list of messages, or nullptr before the screen gave it.
    MsgList *msgList() const { return m_msgList; }
    // The page asked for last (1 before the first request).
    qint64 pageNum() const;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // A message's row is its text's height + 45.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    TableView *m_tableView = nullptr;
    QPointer<MsgList> m_msgList;
};

#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/GradeInfoModel.h"
#include "net/MyGradeNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

class TableView;

// The own-ratings page's content: one table of the user's ratings; a tap tells which store was
// rated. The rows come from the paged list its screen gives it.
class MyGradeView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The ratings, page by page.
    using GradeList = PagedList<MyGradeNetApi, GradeInfoModel>;

    // Builds the table for a view of `frame`.
    explicit MyGradeView(const QRect &frame, QWidget *parent = nullptr);

    // The table of ratings.
    TableView *tableView() const { return m_tableView; }
    // Hands over the list of ratings (owned by the screen).
    void setGradeList(GradeList *list);
    // The list of ratings, or nullptr before the screen gave it.
    GradeList *gradeList() const { return m_gradeList; }
    // The page asked for last (1 before the first request).
    qint64 pageNum() const;

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // A rating's row is its text's height + 116.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Tells the rated store of the row.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // A rating's row was tapped: the page of its store `storeId`, named `storeName`, is wanted.
    void storeChosen(const QString &storeId, const QString &storeName);

private:
    TableView *m_tableView = nullptr;
    QPointer<GradeList> m_gradeList;
};

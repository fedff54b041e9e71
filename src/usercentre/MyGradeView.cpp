/*
 * Feeds the ratings table from the paged list its screen hands over, acting as both the table's
 * data source and its delegate. The list is held through a QPointer and may be absent or shorter
 * than the row asked for, so each callback checks the list and the row index first. In those cases
 * the table gets no rows, a cell without new data, or the height of a rating with empty text. A
 * tap on a valid row is turned into the storeChosen signal.
 */
#include "usercentre/MyGradeView.h"

#include "core/ControlUtil.h"
#include "platform/TableView.h"
#include "usercentre/MyGradeCell.h"

MyGradeView::MyGradeView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myGradeView"));
    m_tableView = ControlUtil::plainListWithFrame(QRect(0, 0, frame.width(), frame.height()), this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void MyGradeView::setGradeList(GradeList *list)
{
    m_gradeList = list;
}

qint64 MyGradeView::pageNum() const
{
    // With no list held yet, this reports page 1.
    return m_gradeList ? m_gradeList->page() : 1;
}

int MyGradeView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return m_gradeList ? m_gradeList->rowCount() : 0;
}

TableViewCell *MyGradeView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    MyGradeCell *cell = MyGradeCell::cellWithTableView(tableView);
    if (m_gradeList && indexPath.row < m_gradeList->rowCount())
        cell->setData(m_gradeList->rowAt(indexPath.row));
    return cell;
}

qreal MyGradeView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (!m_gradeList || indexPath.row >= m_gradeList->rowCount())
        return MyGradeCell::kHeightBesideContent;
    return MyGradeCell::heightForGrade(m_gradeList->rowAt(indexPath.row));
}

void MyGradeView::tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected at once, without animation, so it never keeps a selected look.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!m_gradeList || indexPath.row >= m_gradeList->rowCount())
        return;
    const GradeInfoModel &grade = m_gradeList->rowAt(indexPath.row);
    emit storeChosen(grade.storeId(), grade.storeName());
}

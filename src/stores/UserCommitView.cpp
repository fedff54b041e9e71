/*
 * Shows a store's ratings as three tabs, each a CommitBtn over a TableView that this object feeds
 * as data source and delegate. Index i ties together the button, the table, the list and the star
 * class. A table finds its list through its slot in m_tables. btnPressed moves m_selectedIndex,
 * swaps the visible table and the button states, and emits emptyTabShown when the new tab's list
 * is empty. Until setLists runs, every list lookup yields nullptr and the tables show no rows.
 */
#include "stores/UserCommitView.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "core/CommitBtn.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

namespace {

// All three arrays are read by the same index i, so their order must stay good, medium, bad to
// match starForIndex.
const char *const kTitles[UserCommitView::kTabCount] = {"好评", "中评", "差评"};
const char *const kTableNames[UserCommitView::kTabCount] = {"goodTableview", "midTableview", "badTableview"};
const char *const kButtonNames[UserCommitView::kTabCount] = {"goodBtn", "midBtn", "badBtn"};

} // namespace

UserCommitView::UserCommitView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("userCommitView"));
    const int W = frame.width();
    for (int i = 0; i < kTabCount; ++i) {
        // Each button is W / 3 wide at x = W / 3 * i in integer steps: with W = 376 the buttons
        // sit at 0, 125 and 250, all 125 wide, ending at 375.
        auto *button = new CommitBtn(QRect(W / 3 * i, 0, W / 3, btnHeight), QString::fromUtf8(kTitles[i]), QStringLiteral("0"), true, this);
        button->setObjectName(QString::fromLatin1(kButtonNames[i]));
        button->setBtnState(i == 0);
        connect(button, &CommitBtn::clicked, this, [this, i] { btnPressed(i); });
        m_buttons.at(size_t(i)) = button;

        // The tables lie 6 points below the buttons.
        auto *table = new TableView(this);
        table->setObjectName(QString::fromLatin1(kTableNames[i]));
        // With btnHeight 64 the tables start at y 70 and fill the rest of the frame's height.
        // Their width comes from the screen, not the frame.
        table->setGeometry(0, btnHeight + 6, Screen::width(), frame.height() - btnHeight - 6);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setAlwaysBounceVertical(true);
        table->setDataSource(this);
        table->setDelegate(this);
        table->setVisible(i == 0);
        m_tables.at(size_t(i)) = table;
    }
}

// Index 0 gives 3 and index 1 gives 2. Every other value, negative or past 2, falls to 1.
int UserCommitView::starForIndex(int index)
{
    switch (index) {
    case 0:
        return 3;
    case 1:
        return 2;
    default:
        return 1;
    }
}

qint64 UserCommitView::getPage() const
{
    GradeList *list = listAt(m_selectedIndex);
    return list ? list->page() : 1;
}

int UserCommitView::getStar() const
{
    return starForIndex(m_selectedIndex);
}

void UserCommitView::setLists(const std::array<GradeList *, kTabCount> &lists)
{
    for (int i = 0; i < kTabCount; ++i)
        m_lists.at(size_t(i)) = lists.at(size_t(i));
}

UserCommitView::GradeList *UserCommitView::listAt(int index) const
{
    // An out-of-range index gives nullptr. So does a list that was never set, or one since
    // destroyed, because the QPointer then holds null.
    return index >= 0 && index < kTabCount ? m_lists.at(size_t(index)).data() : nullptr;
}

UserCommitView::GradeList *UserCommitView::listFor(const TableView *tableView) const
{
    for (int i = 0; i < kTabCount; ++i) {
        if (m_tables.at(size_t(i)) == tableView)
            return listAt(i);
    }
    return nullptr;
}

void UserCommitView::btnPressed(int tag)
{
    if (tag == m_selectedIndex || tag < 0 || tag >= kTabCount)
        return;
    // The index must change before changeTableviewToVisible, which reads it and may emit
    // emptyTabShown. A handler that reads selectedIndex then sees the new tab, so re-tapping the
    // shown tab, which returns above, never reloads.
    m_selectedIndex = tag;
    changeTableviewToVisible();
    for (int i = 0; i < kTabCount; ++i)
        m_buttons.at(size_t(i))->setBtnState(i == tag);
}

void UserCommitView::changeTableviewToVisible()
{
    for (int i = 0; i < kTabCount; ++i)
        m_tables.at(size_t(i))->setVisible(i == m_selectedIndex);
    // A tab is loaded the first time it is shown; one that holds ratings is shown as it is.
    GradeList *list = listAt(m_selectedIndex);
    if (list && list->isEmpty())
        emit emptyTabShown();
}

void UserCommitView::resetCount(const QString &one, const QString &two, const QString &three)
{
    const QString counts[kTabCount] = {one, two, three};
    for (int i = 0; i < kTabCount; ++i)
        m_buttons.at(size_t(i))->countLabel()->setText(counts[i]);
}

int UserCommitView::tableViewNumberOfRowsInSection(TableView *tableView, int)
{
    GradeList *list = listFor(tableView);
    return list ? list->rowCount() : 0;
}

TableViewCell *UserCommitView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    QVStoreCommentTableViewCell *cell = QVStoreCommentTableViewCell::cellWithTableView(tableView);
    // The cell is returned even when the row lies beyond the list; data is set only for rows the
    // list holds.
    if (GradeList *list = listFor(tableView); list && indexPath.row < list->rowCount())
        cell->setData(list->rowAt(indexPath.row));
    return cell;
}

qreal UserCommitView::tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    GradeList *list = listFor(tableView);
    if (!list || indexPath.row >= list->rowCount())
        return QVStoreCommentTableViewCell::kHeightBesideComment;
    return QVStoreCommentTableViewCell::heightForGrade(list->rowAt(indexPath.row));
}

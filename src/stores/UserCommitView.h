#pragma once

#include "common/PagedListController.h"
#include "core/BaseView.h"
#include "model/GradeInfoModel.h"
#include "net/StoreGradeNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <array>

class CommitBtn;
class TableView;

// The store's ratings in three tabs, good ("好评", star class 3), medium ("中评", 2) and bad
// ("差评", 1): three tab buttons with the totals the server reports, and one table per tab, only
// the selected one shown. The view shows the rows of the three paged lists its screen gives it.
class UserCommitView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // One tab's ratings, page by page.
    using GradeList = PagedList<StoreGradeNetApi, GradeInfoModel>;
    // How many tabs there are.
    static constexpr int kTabCount = 3;
    // Height of the tab buttons.
    static constexpr int btnHeight = 64;

    // Builds the buttons and the tables for a screen of `frame`; the good tab is selected.
    explicit UserCommitView(const QRect &frame, QWidget *parent = nullptr);

    // The tab shown: 0 good, 1 medium, 2 bad.
    int selectedIndex() const { return m_selectedIndex; }
    // The page number of the selected tab (1 before it has loaded).
    qint64 getPage() const;
    // The star class of the selected tab: 3, 2 or 1.
    int getStar() const;
    // The star class of tab `index`: 3 for 0, 2 for 1, 1 for any other.
    static int starForIndex(int index);

    // The table of tab `index` (0 to 2).
    TableView *tableAt(int index) const { return m_tables.at(size_t(index)); }
    // The good ratings' table.
    TableView *goodTableview() const { return tableAt(0); }
    // The medium ratings' table.
    TableView *midTableview() const { return tableAt(1); }
    // The bad ratings' table.
    TableView *badTableview() const { return tableAt(2); }
    // The button of tab `index` (0 to 2).
    CommitBtn *buttonAt(int index) const { return m_buttons.at(size_t(index)); }
    // The good tab's button.
    CommitBtn *goodBtn() const { return buttonAt(0); }
    // The medium tab's button.
    CommitBtn *midBtn() const { return buttonAt(1); }
    // The bad tab's button.
    CommitBtn *badBtn() const { return buttonAt(2); }

    // Hands over the three tabs' lists (owned by the screen), in tab order.
    void setLists(const std::array<GradeList *, kTabCount> &lists);
    // The list of tab `index`, or nullptr before the screen gave it.
    GradeList *listAt(int index) const;

    // Switches to the tab of button `tag`; the tab already shown does nothing.
    void btnPressed(int tag);
    // Shows the selected tab's table and, when its list is empty, asks for its first page.
    void changeTableviewToVisible();
    // Writes the counts of the good, medium and bad buttons, in that order.
    void resetCount(const QString &one, const QString &two, const QString &three);

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // A rating's row is its comment's height + 80.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // A tab with no ratings yet was shown: its first page is wanted.
    void emptyTabShown();

private:
    GradeList *listFor(const TableView *tableView) const;

    int m_selectedIndex = 0;
    std::array<CommitBtn *, kTabCount> m_buttons{};
    std::array<TableView *, kTabCount> m_tables{};
    std::array<QPointer<GradeList>, kTabCount> m_lists{};
};

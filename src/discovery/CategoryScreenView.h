#pragma once

#include "discovery/ScreenViewProtocol.h"
#include "model/SearchTypeModel.h"
#include "platform/DropDownPanel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/WeakDelegate.h"

#include <QList>

class QLabel;
class TableView;

// The category drop-down of the nearby list: the groups of the store category tree on the left,
// the items of the group shown on the right. A group without items is chosen by its own row, any
// other through one of its items. The tree is read once, when the drop-down is made.
class CategoryScreenView : public DropDownPanel, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The title that stands for the whole tree (also shown when the tree has no group).
    static inline const QString kAllCategories = QStringLiteral("全部分类");

    // A hidden drop-down covering `frame` of `parent`, showing the stored or built-in category tree.
    explicit CategoryScreenView(const QRect &frame, QWidget *parent = nullptr);

    // The owner told of choices and cancels (held weakly).
    void setScreenViewDelegate(ScreenViewProtocol *delegate);
    // The category tree shown.
    const QList<SearchTypeModel> &cagetoryDataList() const { return m_cagetoryDataList; }

    // The group shown on the right.
    int selectedLeftIndex() const { return m_selectedLeftIndex; }
    // Sets the group shown on the right.
    void setSelectedLeftIndex(int index) { m_selectedLeftIndex = index; }
    // The chosen item of that group, or −1 for the group itself.
    int selectedRightIndex() const { return m_selectedRightIndex; }
    // Sets the chosen item of that group (−1: the group itself).
    void setSelectedRightIndex(int index) { m_selectedRightIndex = index; }
    // Shows the current choice in both columns again.
    void reloadTables();

    // Opens the drop-down and scrolls both columns to the current choice.
    void showAnimation();
    // The text for the filter button of the current choice.
    QString getSelectedItem() const;
    // The category id of the current choice, sent as the search's type.
    QString getSelectedTypeId() const;
    // The text for the filter button of the choice (group `left`, item `right` or −1): the group's
    // name for the group itself or its item "全部", "group-其他" for its item "其他", else the
    // item's name; "全部分类" when the group does not exist.
    QString itemTextAt(int left, int right) const;
    // The category id of the choice (group `left`, item `right` or −1); "" when the group does not exist.
    QString typeIdAt(int left, int right) const;

    // The groups' table.
    TableView *leftTableView() const { return m_leftTableView; }
    // The items' table.
    TableView *rightTableView() const { return m_rightTableView; }

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    const SearchTypeModel *groupAt(int left) const;
    void tell();

    WeakDelegate<ScreenViewProtocol> m_screenViewDelegate;
    QList<SearchTypeModel> m_cagetoryDataList;
    int m_selectedLeftIndex = 0;
    int m_selectedRightIndex = -1;
    TableView *m_leftTableView = nullptr;
    TableView *m_rightTableView = nullptr;
};

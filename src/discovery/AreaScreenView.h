#pragma once

#include "discovery/ScreenViewProtocol.h"
#include "platform/DropDownPanel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/WeakDelegate.h"

#include <QStringList>

class QLabel;
class TableView;

// The one-column drop-down of the nearby list's filters (the areas, the sort orders): a white
// panel of rows over the dimmed page, unfolding from the filter bar. A tap on a row chooses it;
// a tap on the dimmed part cancels. The owner hides it.
class AreaScreenView : public DropDownPanel, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The height of the white panel.
    static constexpr int kWhiteHeight = 224;
    // The side of the fold mark at the panel's foot.
    static constexpr int kShouqiHeight = 14;
    // The height of a row.
    static constexpr int kRowHeight = 42;

    // A hidden drop-down covering `frame` of `parent`.
    explicit AreaScreenView(const QRect &frame, QWidget *parent = nullptr);

    // The owner told of choices and cancels (held weakly).
    void setScreenViewDelegate(ScreenViewProtocol *delegate);
    // The rows.
    const QStringList &areaDataList() const { return m_areaDataList; }
    // Replaces the rows (the chosen row stays as it is; the owner resets it with a new list).
    void setAreaDataList(const QStringList &list);
    // The chosen row.
    int selectedAreaIndex() const { return m_selectedAreaIndex; }
    // Chooses a row and shows it.
    void setSelectedAreaIndex(int index);
    // Opens the drop-down with `data`: a list other than the one it holds resets the choice to the
    // first row; the same list keeps it.
    void showAnimationWithData(const QStringList &data);
    // The chosen row's text ("" when there are no rows).
    QString getSelectedItem() const;

    // The rows' table.
    TableView *tableView() const { return m_tableView; }

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    WeakDelegate<ScreenViewProtocol> m_screenViewDelegate;
    QStringList m_areaDataList;
    int m_selectedAreaIndex = 0;
    TableView *m_tableView = nullptr;
    QLabel *m_shouqiImage = nullptr;
    QWidget *m_lineView = nullptr;
};

#pragma once

#include "platform/IndexPath.h"
#include "platform/ReusePool.h"
#include "platform/ScrollView.h"
#include "platform/WeakDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class TableViewSectionIndex;

// The phone's table: sections of rows with headers and footers, filled by a data source and
// laid out by a delegate. Only the rows in view (and one more) exist as widgets; a row that
// scrolls out goes back to the reuse pool and is handed out again by its reuse identifier. Row
// places are kept as prefix sums built on reload, so finding the rows in view is a binary
// search. Plain tables keep the header of the section at the top pinned while it scrolls.
class TableView : public ScrollView
{
    Q_OBJECT
public:
    // Plain: pinned section headers; grouped: headers scroll with their rows.
    enum class Style { Plain, Grouped };
    // Where scrollToRow puts the row.
    enum class ScrollPosition { None, Top, Middle, Bottom };
    // Lines between rows.
    enum class SeparatorStyle { None, SingleLine };
    // The section index entry drawn as the search glyph.
    static const QString kIndexSearch;

    // An empty plain table.
    explicit TableView(QWidget *parent = nullptr);
    // An empty table of `style`.
    explicit TableView(Style style, QWidget *parent = nullptr);
    ~TableView() override;

    // The table's style.
    Style style() const;
    // The data source (held weakly; it must be a QObject).
    TableViewDataSource *dataSource() const;
    // Sets the data source; nothing is asked until reloadData.
    void setDataSource(TableViewDataSource *dataSource);
    // The delegate (held weakly; it must be a QObject).
    TableViewDelegate *delegate() const;
    // Sets the delegate.
    void setDelegate(TableViewDelegate *delegate);

    // The height of rows the delegate gives none for (44 by default).
    qreal rowHeight() const;
    // Sets the height of rows the delegate gives none for.
    void setRowHeight(qreal height);
    // The header height of sections with a title the delegate gives none for (28 by default).
    qreal sectionHeaderHeight() const;
    // Sets the default header height.
    void setSectionHeaderHeight(qreal height);
    // The footer height of sections with a footer title the delegate gives none for (28 by default).
    qreal sectionFooterHeight() const;
    // Sets the default footer height.
    void setSectionFooterHeight(qreal height);
    // The lines between rows (single lines by default).
    SeparatorStyle separatorStyle() const;
    // Sets the lines between rows.
    void setSeparatorStyle(SeparatorStyle style);

    // The view above the first section (owned by the table), or nullptr.
    QWidget *tableHeaderView() const;
    // Puts `view` above the first section at its current height (the old one is hidden, not deleted).
    void setTableHeaderView(QWidget *view);
    // The view below the last section, or nullptr.
    QWidget *tableFooterView() const;
    // Puts `view` below the last section at its current height.
    void setTableFooterView(QWidget *view);

    // Asks the data source and delegate everything again and refills the rows in view.
    void reloadData();
    // Asks again for `sections` only (rows, heights, headers, cells); the rest stays as shown.
    void reloadSections(const QList<int> &sections);
    // Takes new rows the data source now has: rows added at the end of their section keep every row shown as it is.
    void insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    // Takes rows the data source removed.
    void deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths);

    // A free row of that identifier, prepared for reuse, or nullptr.
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    // A free row of that identifier, or a new T(identifier) when none is free.
    template <class T>
    T *dequeueReusableCell(const QString &identifier)
    {
        if (auto *cell = dynamic_cast<T *>(dequeueReusableCellWithIdentifier(identifier)))
            return cell;
        return new T(identifier);
    }
    // A free header or footer view of that identifier, or nullptr.
    ReusableView *dequeueReusableHeaderFooterViewWithIdentifier(const QString &identifier);
    // The pool of rows and headers kept for reuse.
    const ReusePool &reusePool() const;

    // How many sections the table holds (as last asked).
    int numberOfSections() const;
    // How many rows `section` holds (as last asked; 0 for a section that does not exist).
    int numberOfRowsInSection(int section) const;
    // The row's place in content coordinates (empty when it does not exist).
    QRectF rectForRowAtIndexPath(const IndexPath &indexPath) const;
    // The section's place, header to footer.
    QRectF rectForSection(int section) const;
    // The header's place at rest (before pinning).
    QRectF rectForHeaderInSection(int section) const;
    // The footer's place.
    QRectF rectForFooterInSection(int section) const;
    // The row at a content point, or nothing.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &point) const;
    // The rows in view, in table order.
    QList<IndexPath> indexPathsForVisibleRows() const;
    // The row widgets in view, in table order.
    QList<TableViewCell *> visibleCells() const;
    // The widget of a row in view, or nullptr.
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    // The place of a row widget in view, or nothing.
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    // The header widget of a section in view, or nullptr.
    QWidget *headerViewForSection(int section) const;
    // The footer widget of a section in view, or nullptr.
    QWidget *footerViewForSection(int section) const;
    // Every row widget alive (in view and kept for reuse).
    int cellWidgetCount() const;

    // Scrolls so the row is at `position` (None: the least move that shows it).
    void scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);
    // Scrolls so the section's header is at the top.
    void scrollToSection(int section, bool animated);
    // The selected row, or nothing.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // Selects a row (drawn by rows with the Default selection style).
    void selectRowAtIndexPath(const IndexPath &indexPath);
    // Clears the selection of the row.
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    // The row whose delete button shows, or nothing.
    std::optional<IndexPath> editingIndexPath() const;
    // Shows the delete button of a row that can be edited, as a swipe does.
    void showDeleteConfirmationForRowAtIndexPath(const IndexPath &indexPath);
    // Hides the delete button.
    void hideDeleteConfirmation();

    // The section index along the right edge, or nullptr when the data source gives none.
    QWidget *sectionIndexView() const;
    // Acts as a tap on section index entry `index` does.
    void selectSectionIndex(int index);

protected:
    void layoutContent() override;
    void pressed(const QPointF &viewportPos) override;
    void moved(const QPointF &delta, const QPointF &viewportPos) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableViewCell;
    struct Section
    {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        int rows = 0;
        // Every row has this height when it is not negative; else rowEnds holds the prefix sums.
        qreal fixedHeight = -1;
        std::vector<qreal> rowEnds;
        bool hasHeader = false;
        bool hasFooter = false;

        qreal rowsTop() const { return top + headerHeight; }
        qreal rowsHeight() const;
        qreal rowTop(int row) const;
        qreal rowBottom(int row) const;
        qreal bottom() const { return rowsTop() + rowsHeight() + footerHeight; }
        int rowAt(qreal y) const;
    };

    TableViewDataSource *liveDataSource() const;
    TableViewDelegate *liveDelegate() const;
    Section measureSection(int section);
    void measureRows(Section &section, int index, int firstRow);
    void restack(int fromSection);
    void updateContentSize();
    int sectionAt(qreal y) const;
    void enqueueCell(TableViewCell *cell);
    void dropHeaderFooter(QWidget *view);
    void dropSectionViews(int section);
    void dropAll();
    QWidget *makeHeader(int section);
    QWidget *makeFooter(int section);
    void placeCell(TableViewCell *cell, const IndexPath &indexPath);
    void updateCells(const QList<IndexPath> &needed);
    void layoutHeadersAndFooters(qreal top, qreal bottom);
    void cellTapped(TableViewCell *cell);
    void commitDelete(TableViewCell *cell);
    void updateSectionIndex();
    void init();

    Style m_style = Style::Plain;
    WeakDelegate<TableViewDataSource> m_dataSource;
    WeakDelegate<TableViewDelegate> m_delegate;

    qreal m_rowHeight = 44;
    qreal m_headerHeight = 28;
    qreal m_footerHeight = 28;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;

    std::vector<Section> m_sections;
    // One running sum of section bottoms, for the binary search of the section at a point.
    std::vector<qreal> m_sectionBottoms;
    QHash<IndexPath, TableViewCell *> m_cells;
    QHash<int, QWidget *> m_headers;
    QHash<int, QWidget *> m_footers;
    ReusePool m_pool;
    bool m_laidOut = false;
    bool m_layingOut = false;
    // Row places changed since the rows were last placed (a reload, new rows, a new width).
    bool m_placementDirty = true;

    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_editing;
    std::optional<IndexPath> m_swipeCandidate;
    bool m_swipeSwallowsTap = false;
    TableViewSectionIndex *m_sectionIndex = nullptr;
};

#pragma once

#include "platform/IndexPath.h"
#include "platform/ReusePool.h"
#include "platform/ScrollView.h"
#include "platform/WeakDelegate.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;

// The phone's grid with a flow layout: items placed left to right in rows that wrap, section
// after section, each section with its insets. Only the items in view exist as widgets; items
// that scroll out go to the same kind of reuse pool the tables use.
class CollectionView : public ScrollView
{
    Q_OBJECT
public:
    // An empty grid.
    explicit CollectionView(QWidget *parent = nullptr);
    ~CollectionView() override;

    // The data source (held weakly; it must be a QObject).
    CollectionViewDataSource *dataSource() const;
    // Sets the data source; nothing is asked until reloadData.
    void setDataSource(CollectionViewDataSource *dataSource);
    // The delegate (held weakly; it must be a QObject).
    CollectionViewDelegate *delegate() const;
    // Sets the delegate.
    void setDelegate(CollectionViewDelegate *delegate);

    // The size of items the delegate gives none for (50 × 50 by default).
    QSizeF itemSize() const;
    // Sets the size of items the delegate gives none for.
    void setItemSize(const QSizeF &size);
    // The least space between two rows (10 by default).
    qreal minimumLineSpacing() const;
    // Sets the least space between two rows.
    void setMinimumLineSpacing(qreal spacing);
    // The least space between two items of a row (10 by default).
    qreal minimumInteritemSpacing() const;
    // Sets the least space between two items of a row.
    void setMinimumInteritemSpacing(qreal spacing);
    // The space around each section's items (none by default).
    QMarginsF sectionInset() const;
    // Sets the space around each section's items.
    void setSectionInset(const QMarginsF &inset);

    // Asks the data source and delegate everything again and refills the items in view.
    void reloadData();
    // A free item of that identifier, prepared for reuse, or nullptr.
    CollectionViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    // A free item of that identifier, or a new T(identifier) when none is free.
    template <class T>
    T *dequeueReusableCell(const QString &identifier)
    {
        if (auto *cell = dynamic_cast<T *>(dequeueReusableCellWithIdentifier(identifier)))
            return cell;
        return new T(identifier);
    }
    // The pool of items kept for reuse.
    const ReusePool &reusePool() const;

    // How many sections the grid holds (as last asked).
    int numberOfSections() const;
    // How many items `section` holds (as last asked).
    int numberOfItemsInSection(int section) const;
    // The item's place in content coordinates (empty when it does not exist).
    QRectF rectForItemAtIndexPath(const IndexPath &indexPath) const;
    // The item at a content point, or nothing.
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &point) const;
    // The items in view, in grid order.
    QList<IndexPath> indexPathsForVisibleItems() const;
    // The item widgets in view, in grid order.
    QList<CollectionViewCell *> visibleCells() const;
    // The widget of an item in view, or nullptr.
    CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath) const;
    // The place of an item widget in view, or nothing.
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    // Every item widget alive (in view and kept for reuse).
    int cellWidgetCount() const;
    // Scrolls the least needed to show the item.
    void scrollToItemAtIndexPath(const IndexPath &indexPath, bool animated);

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class CollectionViewCell;
    struct Item
    {
        QRectF rect;
        IndexPath path;
    };
    void layoutItems();
    void itemTapped(CollectionViewCell *cell);

    WeakDelegate<CollectionViewDataSource> m_dataSource;
    WeakDelegate<CollectionViewDelegate> m_delegate;
    QSizeF m_itemSize = QSizeF(50, 50);
    qreal m_lineSpacing = 10;
    qreal m_itemSpacing = 10;
    QMarginsF m_sectionInset;
    // Every item in grid order; their tops never decrease, so the first in view is a binary search.
    std::vector<Item> m_items;
    // The bottom of each item's row, rising along the list (for that search).
    std::vector<qreal> m_rowBottoms;
    std::vector<int> m_sectionCounts;
    std::vector<int> m_sectionStarts;
    QHash<IndexPath, CollectionViewCell *> m_cells;
    ReusePool m_pool;
    bool m_laidOut = false;
    bool m_layingOut = false;
};

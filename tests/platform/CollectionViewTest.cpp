/*
 * Tests CollectionView's grid layout, cell reuse and selection. NumbersSource serves as both data
 * source and delegate for one section and dequeues NumberCell widgets labelled with their item
 * number. makeGrid builds two square columns inside a 375-wide layout. The tests check item
 * rectangles, content height and hit testing, then scroll through 300 items to confirm that only
 * visible cells exist and that each carries the right label and geometry.
 */
#include "ListTestSupport.h"

#include "platform/CollectionView.h"
#include "platform/CollectionViewCell.h"
#include "platform/CollectionViewDataSource.h"
#include "platform/CollectionViewDelegate.h"

namespace {

class NumberCell : public CollectionViewCell
{
public:
    explicit NumberCell(const QString &identifier)
        : CollectionViewCell(identifier)
    {
        label = new QLabel(contentView());
        label->setGeometry(0, 0, 60, 20);
    }
    // The base reset runs first, then the old label is cleared before the data source writes a new
    // one, and each reuse is counted.
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        label->clear();
        ++prepared;
    }
    QLabel *label = nullptr;
    int prepared = 0;
};

class NumbersSource : public QObject, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    int count = 0;
    QList<IndexPath> selected;
    int collectionViewNumberOfItemsInSection(CollectionView *, int) override { return count; }
    CollectionViewCell *collectionViewCellForItemAtIndexPath(CollectionView *grid, const IndexPath &path) override
    {
        // Every item shares one reuse identifier, so a cell scrolled out can be handed back for
        // any other item.
        auto *cell = grid->dequeueReusableCell<NumberCell>(QStringLiteral("NumberCell"));
        cell->label->setText(QStringLiteral("图%1").arg(path.item()));
        return cell;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView *, const IndexPath &path) override { selected << path; }
};

class CollectionViewTest : public ListFixture
{
protected:
    void TearDown() override
    {
        // Deleting through the QPointer is a no-op if the grid is already gone.
        delete grid.data();
        ListFixture::TearDown();
    }
    CollectionView *makeGrid(int count)
    {
        numbers.count = count;
        grid = new CollectionView(window.get());
        grid->setGeometry(window->rect());
        // The album's grid: two square columns on a 375-point screen.
        grid->setSectionInset(QMarginsF(15, 15, 15, 15));
        // (375 - 60) / 2 = 157.5. The 30 points of side insets plus 30 more between the columns
        // leave two squares of 157.5.
        grid->setItemSize(QSizeF((375 - 60) / 2.0, (375 - 60) / 2.0));
        grid->setDataSource(&numbers);
        grid->setDelegate(&numbers);
        grid->show();
        grid->reloadData();
        return grid;
    }

    NumbersSource numbers;
    QPointer<CollectionView> grid;
};

} // namespace

TEST_F(CollectionViewTest, ItemsFlowIntoRowsThatFillTheWidth)
{
    makeGrid(5);
    const qreal side = 157.5;
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(0, 0)), QRectF(15, 15, side, side));
    // The second column starts at 375 - 15 - 157.5 = 202.5, leaving a 30-point gap after the first
    // column ends at 172.5.
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(1, 0)), QRectF(375 - 15 - side, 15, side, side))
        << "the spare width goes between the two columns";
    // Rows are 10 apart, so the third item's top is 15 + 157.5 + 10 = 182.5.
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(2, 0)), QRectF(15, 15 + side + 10, side, side));
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(4, 0)).left(), 15) << "the last row starts at the left";
    // Five items need three rows: 15 + 3 × 157.5 + 2 × 10 + 15 = 522.5.
    EXPECT_DOUBLE_EQ(grid->contentSize().height(), 15 + 3 * side + 2 * 10 + 15);
    // (300, 200) lies in the second column of the second row, which is item 3. (180, 100) falls in
    // the gap between 172.5 and 202.5.
    EXPECT_EQ(grid->indexPathForItemAtPoint(QPointF(300, 200)), IndexPath::forRow(3, 0));
    EXPECT_FALSE(grid->indexPathForItemAtPoint(QPointF(180, 100))) << "the gap between columns is no item";
}

TEST_F(CollectionViewTest, OnlyTheItemsInViewExistAndTheyAreReused)
{
    makeGrid(300);
    int most = 0;
    // Steps of 40 through the whole scroll range. At each offset, every visible cell must show its
    // own item and sit at its laid-out rectangle.
    for (qreal y = 0; y <= grid->maximumContentOffset().y(); y += 40) {
        grid->setContentOffset(QPointF(0, y));
        most = std::max(most, grid->cellWidgetCount());
        for (CollectionViewCell *cell : grid->visibleCells()) {
            const IndexPath path = *grid->indexPathForCell(cell);
            ASSERT_EQ(static_cast<NumberCell *>(cell)->label->text(), QStringLiteral("图%1").arg(path.item()));
            ASSERT_EQ(QRectF(cell->geometry()).toRect(), grid->rectForItemAtIndexPath(path).toRect());
        }
    }
    // The most cells alive at once stays within five rows of two plus one entering row, so cells
    // are reused rather than made per item.
    EXPECT_LE(most, 2 * 5 + 2) << "about five rows of two in view, and the ones entering";
    // After the loop the grid rests at its largest offset, so item 299 is on screen for the tap,
    // and selection reports exactly that one index path.
    ASSERT_TRUE(driver->tap(QStringLiteral("图299")));
    EXPECT_EQ(numbers.selected, QList<IndexPath>({IndexPath::forRow(299, 0)}));
    driver->screenshot(QStringLiteral("CollectionView_grid"));
}

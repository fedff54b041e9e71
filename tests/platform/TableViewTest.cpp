/*
 * Exercises TableView through the ListFixture helpers, where RowsSource serves as both data source
 * and delegate and records what it is asked and what is selected or deleted. The tests cover cell
 * reuse while scrolling, the places of rows and headers for many height layouts, pinned and
 * grouped headers, the section index, row insertion and reloads, taps, drags and swipe-to-delete,
 * scrolling to a row, and a data source that is deleted. After many of the steps, expectConsistent
 * runs ScreenDriver's own consistency walk over the table and reports every problem it finds,
 * labelled with where it was found.
 */
#include "ListTestSupport.h"

#include "platform/ReusePool.h"
#include "platform/TableViewHeaderFooterView.h"

#include <QSignalSpy>

#include <numeric>

namespace {

class TableViewTest : public ListFixture
{
};

// Joins every problem reported by checkTableConsistency with "; " and prefixes the label, so one
// failure shows all the problems at that point.
void expectConsistent(TableView *table, const char *where)
{
    const QStringList problems = ScreenDriver::checkTableConsistency(table);
    EXPECT_TRUE(problems.isEmpty()) << where << ": " << qPrintable(problems.join(QStringLiteral("; ")));
}

} // namespace

TEST_F(TableViewTest, OnlyTheRowsInViewAndOneMoreExistAndScrolledOutRowsAreReused)
{
    oneSection(200);
    makeTable()->reloadData();
    // 667 / 44: rows 0 … 15 in view, and row 16 ready below.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 16);
    // The 16 visible rows plus the one ready below make 17 cell widgets, not 200.
    EXPECT_EQ(table->cellWidgetCount(), 17);
    expectConsistent(table, "after reload");

    int maxWidgets = 0;
    // Steps of 12 points stop at 8124, the largest multiple of 12 not above the maximum offset of
    // 200 · 44 − 667 = 8133. That offset still shows row 199, which spans 8756 to 8800, below the
    // view's bottom at 8791.
    for (qreal y = 0; y <= table->maximumContentOffset().y(); y += 12) {
        table->setContentOffset(QPointF(0, y));
        maxWidgets = std::max(maxWidgets, table->cellWidgetCount());
        const QList<TableViewCell *> cells = table->visibleCells();
        const QList<IndexPath> paths = table->indexPathsForVisibleRows();
        ASSERT_EQ(cells.size(), paths.size());
        for (int i = 0; i < cells.size(); ++i)
            ASSERT_EQ(static_cast<TitleCell *>(cells.at(i))->title(), RowsSource::titleOf(paths.at(i))) << "at offset " << y;
    }
    expectConsistent(table, "at the end");
    // At most two widgets more than the 16 rows in view may exist at any offset.
    EXPECT_LE(maxWidgets, 16 + 2);
    int prepared = 0;
    for (QObject *child : table->contentView()->children()) {
        // The prepared counts of all cells are summed. More than 150 means the cells were prepared
        // again each time they were reused.
        if (auto *cell = dynamic_cast<TitleCell *>(child))
            prepared += cell->prepared;
    }
    EXPECT_GT(prepared, 150) << "rows that scrolled out came back prepared for reuse";
    EXPECT_EQ(titlesInView().last(), RowsSource::titleOf(IndexPath::forRow(199, 0)));
}

TEST_F(TableViewTest, AReusedRowNeverShowsThePreviousRowsText)
{
    oneSection(50);
    makeTable()->reloadData();
    // An offset of 880 scrolls 20 rows out, so the rows now shown reuse cells that held earlier
    // rows.
    table->setContentOffset(QPointF(0, 44 * 20));
    // Every text a shown row carries belongs to the row it stands for.
    const QList<QStringList> rows = driver->visibleRowTexts(table);
    // Each visible row's texts are its own title followed by its button label 按钮.
    const QList<IndexPath> paths = table->indexPathsForVisibleRows();
    ASSERT_EQ(rows.size(), paths.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i), QStringList({RowsSource::titleOf(paths.at(i)), QStringLiteral("按钮")}));
}

// ---- row places

namespace {

// Holds the sections of one layout and the height of a table header above them, where 0 means no
// table header.
struct LayoutCase
{
    const char *name;
    std::vector<RowsSource::Section> sections;
    int tableHeader = 0;
};

class TableLayoutTest : public ListFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

} // namespace

// A header height of -1 means the default: 28 for a titled section and 0 for an untitled one.
// Empty heights mean rows of 44. For TitledSections, the header of B stands at 28 + 5·44 = 248,
// the header of C at 248 + 28 + 180 = 456, and the content ends at 456 + 28 + 30·44 = 1804.
TEST_P(TableLayoutTest, RowPlacesAreTheRunningSumsOfHeadersAndRows)
{
    source.sections = GetParam().sections;
    source.fillTitles();
    makeTable();
    if (GetParam().tableHeader > 0) {
        auto *header = new QWidget;
        header->resize(375, GetParam().tableHeader);
        table->setTableHeaderView(header);
    }
    table->reloadData();
    // The places a plain walk over every header and row gives.
    qreal y = GetParam().tableHeader;
    for (size_t s = 0; s < source.sections.size(); ++s) {
        const RowsSource::Section &sec = source.sections[s];
        const qreal header = sec.headerHeight >= 0 ? sec.headerHeight : (sec.title.isEmpty() ? 0 : 28);
        EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(int(s)).top(), y) << "section " << s;
        y += header;
        for (int r = 0; r < sec.rows; ++r) {
            const qreal h = sec.heights.empty() ? 44 : sec.heights[size_t(r)];
            const IndexPath path = IndexPath::forRow(r, int(s));
            const QRectF place = table->rectForRowAtIndexPath(path);
            ASSERT_DOUBLE_EQ(place.top(), y) << "row " << s << "." << r;
            ASSERT_DOUBLE_EQ(place.height(), h) << "row " << s << "." << r;
            // A row of zero height has no point inside it, so it is not hit-tested.
            if (h > 0) {
                ASSERT_EQ(table->indexPathForRowAtPoint(QPointF(10, y)), path) << "top edge of " << s << "." << r;
                // A point 0.01 above a row's bottom edge still belongs to that row, so the edges
                // between rows are exact.
                ASSERT_EQ(table->indexPathForRowAtPoint(QPointF(10, y + h - 0.01)), path) << "bottom edge of " << s << "." << r;
            }
            y += h;
        }
    }
    EXPECT_DOUBLE_EQ(table->contentSize().height(), y);
    // Every offset finds the rows in view: the consistency check walks the rows itself.
    for (qreal offset = 0; offset <= table->maximumContentOffset().y(); offset += 37) {
        // Offsets in steps of 37 land at many different positions within rows and headers.
        table->setContentOffset(QPointF(0, offset));
        ASSERT_TRUE(ScreenDriver::checkTableConsistency(table).isEmpty()) << "offset " << offset << ": "
            << qPrintable(ScreenDriver::checkTableConsistency(table).join(QStringLiteral("; ")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TableLayoutTest,
    ::testing::Values(
        LayoutCase{"OneFixedHeight", {{QString(), {}, 60, -1}}},
        LayoutCase{"MixedHeights", {{QString(), {105, 85, 85, 20.5, 187.5, 92, 92, 1, 300, 85, 85, 85, 85, 85}, 14, -1}}},
        LayoutCase{"TitledSections", {{QStringLiteral("A"), {}, 5, -1}, {QStringLiteral("B"), {50, 60, 70}, 3, -1},
                                      {QStringLiteral("C"), {}, 30, -1}}},
        LayoutCase{"EmptySectionsBetween", {{QStringLiteral("A"), {}, 3, 40}, {QString(), {}, 0, 0},
                                            {QStringLiteral("空"), {}, 0, -1}, {QStringLiteral("D"), {}, 25, 23.5}}},
        LayoutCase{"ZeroHeightRows", {{QString(), {0, 44, 0, 0, 44, 0}, 6, 25}, {QString(), {}, 20, -1}}},
        LayoutCase{"BelowATableHeader", {{QStringLiteral("A"), {}, 10, -1}, {QStringLiteral("B"), {}, 10, -1}}, 426}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// ---- headers

TEST_F(TableViewTest, PlainHeadersPinToTheTopUntilTheNextSectionPushesThemAway)
{
    // Sections of 20 rows give section B a height of 28 + 880 = 908, so the header can be checked
    // well inside it and again near its end.
    source.sections = {{QStringLiteral("A"), {}, 20, -1}, {QStringLiteral("B"), {}, 20, -1}, {QStringLiteral("C"), {}, 20, -1}};
    source.fillTitles();
    makeTable()->reloadData();
    const QRectF sectionB = table->rectForSection(1);
    table->setContentOffset(QPointF(0, sectionB.top() + 100));
    QWidget *header = table->headerViewForSection(1);
    ASSERT_NE(header, nullptr);
    // Scrolled 100 points into section B, the plain header stays pinned at the top of the
    // viewport, which is at the content offset.
    EXPECT_EQ(header->y(), qRound(sectionB.top() + 100)) << "pinned at the top of the view";
    EXPECT_EQ(qobject_cast<TableViewHeaderFooterView *>(header)->title(), QStringLiteral("B"));
    // The header's own label is the widget ScreenDriver finds for the text B.
    EXPECT_EQ(driver->findByText(QStringLiteral("B")), qobject_cast<TableViewHeaderFooterView *>(header)->textLabel());
    // 10 points before section C starts, B's header is pushed up by 18 of its 28 points.
    table->setContentOffset(QPointF(0, sectionB.bottom() - 10));
    // At the offset 10 points before section B's bottom, the header is pushed up so that its 28
    // points end exactly at that bottom.
    EXPECT_EQ(header->y(), qRound(sectionB.bottom() - 28));
    expectConsistent(table, "pushed header");
}

TEST_F(TableViewTest, GroupedHeadersScrollWithTheirRows)
{
    source.sections = {{QStringLiteral("A"), {}, 20, -1}, {QStringLiteral("B"), {}, 20, -1}};
    source.fillTitles();
    makeTable(TableView::Style::Grouped)->reloadData();
    const QRectF sectionB = table->rectForSection(1);
    table->setContentOffset(QPointF(0, sectionB.top() - 300));
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    // In the grouped style, the header keeps its place in the content.
    EXPECT_EQ(table->headerViewForSection(1)->y(), qRound(sectionB.top()));
    table->setContentOffset(QPointF(0, sectionB.top() + 100));
    // Once section B's top has scrolled 100 points above the view, no header widget for B exists
    // any more.
    EXPECT_EQ(table->headerViewForSection(1), nullptr) << "scrolled away with its section's top";
}

TEST_F(TableViewTest, TheSectionIndexJumpsToItsSectionAndTheSearchEntryToTheTop)
{
    source.sections = {{QStringLiteral("A"), {}, 15, -1}, {QStringLiteral("B"), {}, 15, -1}, {QStringLiteral("C"), {}, 15, -1}};
    source.fillTitles();
    // The index puts the search entry first, so entry i names section i − 1.
    source.indexTitles = {TableView::kIndexSearch, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The lambda captures a pointer to the fixture's QPointer rather than its current value,
    // because makeTable creates the table only after this point.
    QPointer<TableView> *tableRef = &table;
    // The search entry scrolls to the very top itself and names no section.
    source.indexTarget = [tableRef](const QString &title, int index) {
        if (title == TableView::kIndexSearch) {
            (*tableRef)->setContentOffset(QPointF(0, 0));
            // Returning -1 makes the table scroll nowhere, so only the offset set here applies.
            return -1;
        }
        return index - 1;
    };
    makeTable()->reloadData();
    ASSERT_NE(table->sectionIndexView(), nullptr);
    ASSERT_NE(driver->findByName(QStringLiteral("sectionIndexSearch")), nullptr) << "the search glyph entry";
    ASSERT_TRUE(driver->tap(QStringLiteral("C")));
    // The offset is capped at the maximum offset in case the last section cannot reach the top of
    // the view.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), std::min(table->rectForSection(2).top(), table->maximumContentOffset().y()));
    ASSERT_TRUE(driver->tap(QStringLiteral("B")));
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->rectForSection(1).top());
    // After jumping to section B, its first row is the first row in view, below its pinned header.
    EXPECT_EQ(titlesInView().first(), RowsSource::titleOf(IndexPath::forRow(0, 1)));
    ASSERT_TRUE(driver->tap(driver->findByName(QStringLiteral("sectionIndexSearch"))));
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
    expectConsistent(table, "after the jumps");
}

// ---- changes

TEST_F(TableViewTest, AppendingRowsKeepsThePlaceAndTheRowsShown)
{
    oneSection(40);
    makeTable()->reloadData();
    table->setContentOffset(QPointF(0, 44 * 10));
    const QList<TableViewCell *> before = table->visibleCells();
    const QStringList titles = titlesInView();
    // The record of requested rows is cleared so that any row asked for during the insertion shows
    // up.
    source.asked.clear();
    source.sections[0].rows = 60;
    source.fillTitles();
    QList<IndexPath> added;
    for (int r = 40; r < 60; ++r)
        added << IndexPath::forRow(r, 0);
    // Rows 40 to 59 are inserted below the view. The offset of 440, the cell widgets and their
    // titles all stay the same, and no shown row is requested again.
    table->insertRowsAtIndexPaths(added);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 44 * 10);
    EXPECT_EQ(table->visibleCells(), before) << "the same widgets stay";
    EXPECT_EQ(titlesInView(), titles);
    EXPECT_TRUE(source.asked.isEmpty()) << "no row shown was asked for again";
    // The content height grows to 60 · 44 = 2640.
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 44 * 60);
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(59, 0)));
    EXPECT_EQ(titlesInView().last(), RowsSource::titleOf(IndexPath::forRow(59, 0)));
    expectConsistent(table, "after appending");
}

TEST_F(TableViewTest, AppendingRowsOfANewHeightTurnsTheFixedHeightsIntoRunningSums)
{
    // Ten rows of 50 give a content height of 500 before the insertion.
    source.sections = {{QString(), std::vector<qreal>(10, 50), 10, -1}};
    source.fillTitles();
    makeTable()->reloadData();
    source.sections[0].rows = 12;
    source.sections[0].heights.push_back(80);
    source.sections[0].heights.push_back(20);
    source.fillTitles();
    table->insertRowsAtIndexPaths({IndexPath::forRow(10, 0), IndexPath::forRow(11, 0)});
    // Row 10, at 80 points, takes 500 to 580, so row 11 starts at 580. Point 579 still falls in
    // row 10, and the 20-point row 11 ends the content at 600.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(11, 0)).top(), 580);
    EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(0, 579)), IndexPath::forRow(10, 0));
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 600);
}

TEST_F(TableViewTest, ReloadingASectionAsksOnlyForItsRows)
{
    source.sections = {{QStringLiteral("A"), {}, 3, -1}, {QStringLiteral("B"), {}, 3, -1}};
    source.fillTitles();
    makeTable()->reloadData();
    source.asked.clear();
    // The title is changed only in the source, so it shows on screen only if the reload asks for
    // section 1 again.
    source.titles[1][0] = QStringLiteral("改过的行");
    table->reloadSections({1});
    for (const IndexPath &p : std::as_const(source.asked))
        EXPECT_EQ(p.section, 1);
    // Reloading section 1 asks for exactly its three rows and for no row of section A.
    EXPECT_EQ(source.asked.size(), 3);
    EXPECT_TRUE(driver->isShown(QStringLiteral("改过的行")));
}

TEST_F(TableViewTest, ReloadingAShorterListDoesNotLeaveItScrolledPastItsEnd)
{
    oneSection(100);
    makeTable()->reloadData();
    // With 100 rows, the offset here is 4400 − 667 = 3733.
    table->setContentOffset(table->maximumContentOffset());
    oneSection(5);
    table->reloadData();
    // Five rows take 220 points, less than the 667-point view, so the maximum offset becomes 0 and
    // the offset is clamped to it.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(titlesInView().size(), 5);
    expectConsistent(table, "shorter list");
}

// ---- touches

TEST_F(TableViewTest, TappingARowSelectsItButItsButtonDoesNot)
{
    oneSection(30);
    makeTable()->reloadData();
    // tapRow selects through the source, which records each selected index path in order.
    ASSERT_TRUE(driver->tapRow(table, IndexPath::forRow(3, 0)));
    EXPECT_EQ(source.selected, QList<IndexPath>({IndexPath::forRow(3, 0)}));
    ASSERT_TRUE(driver->tapRow(table, IndexPath::forRow(25, 0)));
    // Row 25 starts at 1100, below the 667-point view, so tapRow scrolls to it before tapping.
    EXPECT_EQ(source.selected.last(), IndexPath::forRow(25, 0)) << "a row out of view is scrolled to first";
    auto *cell = static_cast<TitleCell *>(table->cellForRowAtIndexPath(IndexPath::forRow(25, 0)));
    QSignalSpy clicked(cell->button(), &QPushButton::clicked);
    // A click on the cell's own button reaches the button and leaves the row selection unchanged.
    ASSERT_TRUE(driver->tap(cell->button()));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(source.selected.size(), 2) << "the row's own button is no row tap";
}

TEST_F(TableViewTest, ADragThatBeganOnARowSelectsNothing)
{
    oneSection(30);
    makeTable()->reloadData();
    // Dragging from y = 400 to y = 200 scrolls the content by 200 points and does not count as a
    // tap.
    ASSERT_TRUE(driver->drag(table, QPointF(100, 400), QPointF(100, 200)));
    EXPECT_TRUE(source.selected.isEmpty());
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 200);
}

TEST_F(TableViewTest, SwipingARowShowsItsDeleteButtonAndTappingItDeletesTheRow)
{
    oneSection(10);
    // editable lets rows be swiped, and deleteTitle sets the label of the delete button.
    source.editable = true;
    source.deleteTitle = QStringLiteral("删除收藏");
    makeTable()->reloadData();
    ASSERT_TRUE(driver->swipeRowToDelete(table, IndexPath::forRow(2, 0)));
    EXPECT_TRUE(source.selected.isEmpty()) << "the swipe is no tap";
    ASSERT_TRUE(driver->isShown(QStringLiteral("删除收藏")));
    // A tap elsewhere only puts the row back.
    ASSERT_TRUE(driver->tapRow(table, IndexPath::forRow(6, 0)));
    // A tap on another row while a delete button shows only closes the button. It selects nothing.
    EXPECT_FALSE(table->editingIndexPath());
    EXPECT_FALSE(driver->isShown(QStringLiteral("删除收藏")));
    EXPECT_TRUE(source.selected.isEmpty());

    ASSERT_TRUE(driver->swipeRowToDelete(table, IndexPath::forRow(2, 0)));
    ASSERT_TRUE(driver->tap(QStringLiteral("删除收藏")));
    // Deleting removes row 2, so the source's old row 3 now stands in the third place.
    EXPECT_EQ(source.deleted, QList<IndexPath>({IndexPath::forRow(2, 0)}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
    EXPECT_EQ(titlesInView().at(2), RowsSource::titleOf(IndexPath::forRow(3, 0)));
    EXPECT_FALSE(driver->isShown(QStringLiteral("删除收藏")));
    expectConsistent(table, "after deleting");
}

TEST_F(TableViewTest, RowsThatCannotBeEditedShowNoDeleteButton)
{
    oneSection(10);
    makeTable()->reloadData();
    // With editable left unset, swiping does not open a delete button, and swipeRowToDelete
    // returns false.
    EXPECT_FALSE(driver->swipeRowToDelete(table, IndexPath::forRow(2, 0)));
    EXPECT_FALSE(driver->isShown(QStringLiteral("删除")));
}

TEST_F(TableViewTest, ScrollToRowPutsTheRowWhereAsked)
{
    source.sections = {{QStringLiteral("A"), {}, 50, -1}};
    source.fillTitles();
    makeTable()->reloadData();
    table->scrollToRowAtIndexPath(IndexPath::forRow(20, 0), TableView::ScrollPosition::Top, false);
    // Row 20 starts at 28 + 880 = 908. Scrolling it to the top means an offset of 880, so that the
    // pinned 28-point header covers no part of it.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 28 + 44 * 20 - 28) << "just below the pinned header";
    table->scrollToRowAtIndexPath(IndexPath::forRow(20, 0), TableView::ScrollPosition::Bottom, false);
    // At the bottom position, the row's lower edge at 28 + 44 · 21 = 952 meets the bottom of the
    // 667-point view, at offset 285.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 28 + 44 * 21 - 667);
    table->scrollToRowAtIndexPath(IndexPath::forRow(49, 0), TableView::ScrollPosition::Middle, false);
    // Centring row 49 would need an offset of about 1872, past the maximum of 2228 − 667 = 1561,
    // so the offset stops at the maximum.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y()) << "no further than the end";
}

TEST_F(TableViewTest, AGoneDataSourceIsNoLongerAsked)
{
    // The source is created on its own, outside the fixture's source, so that deleting it leaves
    // the fixture untouched.
    auto *gone = new RowsSource;
    gone->sections = {RowsSource::Section{QString(), {}, 5, -1}};
    gone->fillTitles();
    makeTable();
    table->setDataSource(gone);
    table->setDelegate(gone);
    table->reloadData();
    delete gone;
    // Deleting the source clears both of the table's pointers to it.
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->delegate(), nullptr);
    table->reloadData();
    table->setContentOffset(QPointF(0, 10));
    // After a reload with no data source, the table has no sections, and neither the reload nor
    // scrolling calls the deleted object.
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(TableViewTest, ScreenshotOfAList)
{
    source.sections = {{QStringLiteral("热门城市"), {}, 4, -1}, {QStringLiteral("A"), {}, 10, -1}};
    source.fillTitles();
    source.indexTitles = {TableView::kIndexSearch, QStringLiteral("热门"), QStringLiteral("A")};
    makeTable()->reloadData();
    const QString path = driver->screenshot(QStringLiteral("TableView_list"));
    // A non-empty path means the screenshot was written.
    EXPECT_FALSE(path.isEmpty());
    // The table's font must have a glyph for every character of this string, or the rows' text
    // would draw as missing glyphs in the screenshot.
    EXPECT_EQ(ScreenDriver::missingGlyphCount(QStringLiteral("第0组第1行"), table->font()), 0);
}

/*
 * Tests that a SearchController, with its bar set as a list's header, lifts the bar over the whole
 * window while a search is on and reports each text change to its results updater. It also checks
 * that every way of ending the search puts the bar back where it was. The fixture builds a 30-row
 * list under a navigation-bar offset. RecordingResults serves as both the results screen and the
 * updater, so one object records what was searched and whether it was shown. The controller is
 * destroyed before the base fixture tears down.
 */
#include "ListTestSupport.h"

#include "platform/SearchBar.h"
#include "platform/SearchController.h"
#include "platform/SearchResultsUpdating.h"
#include "platform/ViewController.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

// A results screen that writes down every text it was asked to search for.
class RecordingResults : public ViewController, public SearchResultsUpdating
{
public:
    // The label's text is what the driver looks for, so isShown on that text tells whether the
    // results screen is on screen.
    void loadView() override
    {
        auto *label = new QLabel(QStringLiteral("搜索结果"));
        label->setObjectName(QStringLiteral("resultsLabel"));
        setView(label);
    }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        // Counts presentations so a test can check the results screen appeared once for a whole
        // run of typing, not once per character.
        ++appearances;
    }
    void updateSearchResultsForSearchController(SearchController *searchController) override
    {
        // Reads the bar at call time, so each entry is the text the bar held when the controller
        // asked for an update.
        texts << searchController->searchBar()->text();
    }
    QStringList texts;
    int appearances = 0;
};

// A list with the search bar as its header, as the screens use it.
class SearchControllerTest : public ListFixture
{
public:
    void SetUp() override
    {
        ListFixture::SetUp();
        oneSection(30);
        // Under a navigation bar, as a screen's list is.
        makeTable()->setGeometry(0, 64, window->width(), window->height() - 64);
        // Held by QPointer because the last test expects this screen to be gone once the table and
        // controller are.
        results = new RecordingResults;
        search = std::make_unique<SearchController>(results);
        // Registering the same object as updater makes every reported text land in its texts list.
        search->setSearchResultsUpdater(results);
        search->searchBar()->setPlaceholder(QStringLiteral("请输入城市中文名称或拼音"));
        search->searchBar()->resize(table->width(), SearchBar::kHeight);
        table->setTableHeaderView(search->searchBar());
        table->reloadData();
    }
    void TearDown() override
    {
        // The controller goes first, ahead of whatever the base fixture tears down.
        search.reset();
        ListFixture::TearDown();
    }

    // The field is the bar's inner text widget, and its position in window coordinates is how the
    // tests tell whether the bar was lifted or put back.
    QWidget *field() const { return search->searchBar()->textField(); }
    QPoint fieldTopInWindow() const { return field()->mapTo(window.get(), QPoint(0, 0)); }

    using ListFixture::driver;
    QPointer<RecordingResults> results;
    std::unique_ptr<SearchController> search;
};

TEST_F(SearchControllerTest, EditingTheBarLiftsItOverTheScreenAndEveryChangeIsSearched)
{
    QSignalSpy active(search.get(), &SearchController::activeChanged);
    const int restingTop = fieldTopInWindow().y();
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("ji")));
    EXPECT_TRUE(search->isActive());
    EXPECT_EQ(active.count(), 1);
    ASSERT_TRUE(search->presentationView());
    // The presentation view must cover the whole window, not just the list's area below the
    // 64-pixel offset.
    EXPECT_EQ(search->presentationView()->geometry(), window->rect());
    EXPECT_LT(fieldTopInWindow().y(), restingTop);
    EXPECT_LT(fieldTopInWindow().y(), 20 + SearchBar::kHeight) << "the field sits under the status bar";
    EXPECT_TRUE(driver->isShown(QStringLiteral("取消")));
    EXPECT_TRUE(field()->hasFocus());
    // Once when the search began, then once per typed character.
    EXPECT_EQ(results->texts, QStringList({QString(), QStringLiteral("j"), QStringLiteral("ji")}));
    EXPECT_EQ(results->appearances, 1);
    EXPECT_TRUE(driver->isShown(QStringLiteral("搜索结果")));

    // Clearing the text keeps the search active, but the updater is asked again with an empty
    // string and the results screen hides.
    ASSERT_TRUE(driver->clearText(field()));
    EXPECT_FALSE(driver->isShown(QStringLiteral("搜索结果"))) << "without text the dimmed list shows through";
    EXPECT_EQ(results->texts.last(), QString());
}

// Pairs a name, used as the test-name suffix, with an action that ends an active search on the
// given fixture.
struct EndCase
{
    const char *name;
    std::function<void(SearchControllerTest &)> end;
};

class SearchEndTest : public SearchControllerTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(SearchEndTest, EndingTheSearchClearsTheTextAndPutsTheBarBack)
{
    const QPoint resting = fieldTopInWindow();
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("济")));
    // The checks below are the same whichever case ended the search.
    GetParam().end(*this);
    EXPECT_FALSE(search->isActive());
    EXPECT_FALSE(search->presentationView());
    EXPECT_EQ(search->searchBar()->text(), QString());
    EXPECT_EQ(results->texts.last(), QString());
    // Both x and y must return exactly to the resting point taken before typing.
    EXPECT_EQ(fieldTopInWindow(), resting);
    EXPECT_FALSE(driver->isShown(QStringLiteral("取消")));
    EXPECT_FALSE(driver->isShown(QStringLiteral("搜索结果")));
    EXPECT_TRUE(driver->isShown(QStringLiteral("请输入城市中文名称或拼音")));
    // The list can be used again, and so can the search.
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("a")));
    EXPECT_TRUE(search->isActive());
}

// The three cases are: the cancel button, a tap on the dimmed list once the text is cleared, and
// setActive(false) called from code with no tap at all.
INSTANTIATE_TEST_SUITE_P(
    Ways, SearchEndTest,
    ::testing::Values(EndCase{"CancelButton", [](SearchControllerTest &t) { ASSERT_TRUE(t.driver->tap(QStringLiteral("取消"))); }},
                      EndCase{"TapOnTheDimmedList",
                              [](SearchControllerTest &t) {
                                  // The text is cleared first, so the results screen is hidden and
                                  // the tap at (100, 400) lands on the dimmed list rather than on
                                  // the results.
                                  t.driver->clearText(t.field());
                                  t.driver->tapAt(QPoint(100, 400));
                              }},
                      EndCase{"Dismissed", [](SearchControllerTest &t) { t.search->setActive(false); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchControllerTest, TheListGoingAwayDuringASearchLeavesNothingOverTheWindow)
{
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("q")));
    QPointer<QWidget> presentation = search->presentationView();
    ASSERT_TRUE(presentation);
    // The table (and the bar in its header) goes first, as when a screen is closed mid-search.
    delete table.data();
    search.reset();
    // Lets deferred deletions run before the QPointers are checked.
    ScreenDriver::processEvents();
    EXPECT_FALSE(presentation);
    EXPECT_FALSE(results);
    EXPECT_FALSE(driver->isShown(QStringLiteral("取消")));
}

TEST_F(SearchControllerTest, TheSearchKeyAndTheTextAreReported)
{
    QSignalSpy searchKey(search->searchBar(), &SearchBar::searchButtonClicked);
    QSignalSpy changes(search->searchBar(), &SearchBar::textChanged);
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("临沂")));
    // Return in the field counts as the search key and must be reported exactly once.
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(searchKey.count(), 1);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().first().toString(), QStringLiteral("临沂"));
}

} // namespace

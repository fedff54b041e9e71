/*
 * Checks the Nearby screen's search history in two ways. A parameterised suite calls
 * SearchView::addKeyword on a preset stored list and compares the stored keywords. A fixture suite
 * drives the panel on screen by tapping the search field, clearing the history, and picking and
 * typing keywords. The rule cases reset user defaults before and after each case, so the list
 * stored under kSearchKeyWords never carries over. Panel tests call showNearby and wait for the
 * first ten rows before beginEditing, which waits until the panel is visible and has slid into
 * place.
 */
#include "NearbyFixture.h"

#include "core/AppKeys.h"
#include "support/QtPrinters.h"

#include "discovery/NearByNavView.h"
#include "discovery/NearbyView.h"
#include "discovery/SearchView.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One rule case. name becomes the gtest parameter name. stored is the history written before the
// call and is left unwritten when empty. keyword is the text added, and expected is the stored
// list afterwards.
struct HistoryCase
{
    const char *name;
    QStringList stored;
    const char *keyword;
    QStringList expected;
};

class SearchHistoryRuleTest : public ::testing::TestWithParam<HistoryCase>
{
protected:
    // Every user default is reset both before and after each case, so a history left by one case
    // cannot change the next.
    void SetUp() override { UserDefaults::standard().resetAll(); }
    void TearDown() override { UserDefaults::standard().resetAll(); }
};

// Builds count keywords numbered from first; for example, numbered(3, 2) gives 关键词2, 关键词3, 关键词4.
// The full-history cases use numbered(10) as a history of ten.
QStringList numbered(int count, int first = 1)
{
    QStringList keywords;
    for (int i = 0; i < count; ++i)
        keywords << QStringLiteral("关键词%1").arg(first + i);
    return keywords;
}

TEST_P(SearchHistoryRuleTest, AddsAKeywordAtTheFront)
{
    const HistoryCase &c = GetParam();
    // An empty stored list leaves the key unset, so the first case adds to a history that was
    // never written rather than to a stored empty array.
    if (!c.stored.isEmpty())
        UserDefaults::standard().setObject(c.stored, AppKeys::kSearchKeyWords);
    SearchView::addKeyword(QString::fromUtf8(c.keyword));
    EXPECT_EQ(SearchView::storedKeywords(), c.expected);
}

// The cases pin these rules. The added keyword goes first, and a repeat moves to the front instead
// of appearing twice. The list holds at most ten, so an eleventh drops 关键词10, while a repeat of
// 关键词10 in a full list only reorders it. Empty text is ignored, and text is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rules, SearchHistoryRuleTest,
    ::testing::Values(
        HistoryCase{"IntoAnEmptyHistory", {}, "火锅", {QStringLiteral("火锅")}},
        HistoryCase{"TheSecondOfThreeMovesToTheFront",
                    {QStringLiteral("火锅"), QStringLiteral("KTV"), QStringLiteral("美甲")},
                    "KTV",
                    {QStringLiteral("KTV"), QStringLiteral("火锅"), QStringLiteral("美甲")}},
        HistoryCase{"TheFirstStaysFirst", {QStringLiteral("火锅"), QStringLiteral("KTV")}, "火锅",
                    {QStringLiteral("火锅"), QStringLiteral("KTV")}},
        HistoryCase{"AnEleventhDropsTheOldest", numbered(10), "烧烤", QStringList{QStringLiteral("烧烤")} + numbered(9)},
        HistoryCase{"ARepeatInAFullHistoryDropsNothing", numbered(10), "关键词10",
                    QStringList{QStringLiteral("关键词10")} + numbered(9)},
        HistoryCase{"AnEmptyTextAddsNothing", {QStringLiteral("火锅")}, "", {QStringLiteral("火锅")}},
        HistoryCase{"SpacesAreStoredAsTyped", {QStringLiteral("火锅")}, " 火锅 ", {QStringLiteral(" 火锅 "), QStringLiteral("火锅")}}),
    [](const ::testing::TestParamInfo<HistoryCase> &info) { return std::string(info.param.name); });

class SearchHistoryPanelTest : public NearbyFixture
{
protected:
    SearchView *panel() const { return view()->searchView(); }
    // Taps into the search field, which opens the history panel.
    void beginEditing()
    {
        ASSERT_TRUE(driver->tap(field()));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return panel()->isVisible(); }));
        // The panel has slid up once it stands right under the bar.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return panel()->y() == Screen::statusBarHeight() + 44; }));
    }
};

TEST_F(SearchHistoryPanelTest, TheEmptyHistorySaysSo)
{
    showNearby();
    // Waiting for the first ten rows lets the view finish loading before the field is tapped.
    ASSERT_TRUE(waitForRows(10));
    beginEditing();
    EXPECT_TRUE(driver->isShown(QStringLiteral("暂无历史记录")));
    // With no history the panel shows only its empty message and creates no scroll view.
    EXPECT_FALSE(panel()->scrollView());
    driver->screenshot(QStringLiteral("nearby_history_empty"));
    // Losing focus ends editing; pending events are run before the panel's visibility is checked.
    field()->clearFocus();
    ScreenDriver::processEvents(20);
    EXPECT_FALSE(panel()->isVisible()) << "the panel shows exactly while the field is edited";
}

TEST_F(SearchHistoryPanelTest, TenKeywordsFillTheirRowsAndClearingEmptiesThem)
{
    UserDefaults::standard().setObject(numbered(10), AppKeys::kSearchKeyWords);
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    beginEditing();
    EXPECT_TRUE(driver->isShown(QStringLiteral("历史搜索")));
    ASSERT_TRUE(panel()->scrollView());
    // Content height 495 is a 55-point top part plus ten 44-point rows: 55 + 10 * 44. The tenth
    // row therefore starts at 55 + 9 * 44 = 451.
    EXPECT_EQ(panel()->scrollView()->contentSize(), QSizeF(375, 495));
    const QList<QPushButton *> rows = panel()->keywordButtons();
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.at(0)->geometry(), QRect(0, 55, 375, 44));
    EXPECT_EQ(rows.at(9)->geometry(), QRect(0, 55 + 9 * 44, 375, 44));
    EXPECT_EQ(rows.at(0)->findChild<QLabel *>(QStringLiteral("historyKeywordLabel"))->text(), QStringLiteral("关键词1"));
    driver->screenshot(QStringLiteral("nearby_history_full"));

    // Tapping 清空 empties the stored history as well as the panel while the field keeps focus;
    // editing again still shows the empty state.
    ASSERT_TRUE(driver->tap(QStringLiteral("清空")));
    ASSERT_TRUE(driver->waitForShown(QStringLiteral("暂无历史记录")));
    EXPECT_TRUE(SearchView::storedKeywords().isEmpty());
    EXPECT_TRUE(field()->hasFocus()) << "clearing keeps the field edited";
    field()->clearFocus();
    beginEditing();
    EXPECT_TRUE(driver->isShown(QStringLiteral("暂无历史记录"))) << "the next editing shows it too";
}

TEST_F(SearchHistoryPanelTest, ThePanelNeverScrollsPastItsOwnHeight)
{
    // Shrinks the screen to 320 by 480 for this test; the destructor puts back 375 by 667 even
    // when an assertion returns early.
    struct ScreenSize
    {
        ScreenSize() { Screen::setSize(QSize(320, 480)); }
        ~ScreenSize() { Screen::setSize(QSize(375, 667)); }
    } small;
    UserDefaults::standard().setObject(numbered(10), AppKeys::kSearchKeyWords);
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    beginEditing();
    ASSERT_TRUE(panel()->scrollView());
    // On a 480-point screen the panel fills what is left below the status bar and the 44-point
    // bar, less 49 points. Its content is exactly that tall, so the largest vertical offset is 0
    // and the ten rows cannot scroll.
    EXPECT_EQ(panel()->height(), 480 - 49 - Screen::statusBarHeight() - 44);
    EXPECT_EQ(panel()->scrollView()->contentSize().height(), panel()->height());
    EXPECT_EQ(panel()->scrollView()->maximumContentOffset().y(), 0);
}

TEST_F(SearchHistoryPanelTest, APickedKeywordIsSearchedAndMovesToTheFront)
{
    UserDefaults::standard().setObject(QStringList{QStringLiteral("火锅"), QStringLiteral("KTV"), QStringLiteral("美甲")},
                                       AppKeys::kSearchKeyWords);
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    beginEditing();
    // Tapping the second of three rows picks KTV. The second recorded request is the keyword
    // search to getSearchList; after it the panel hides, the field loses focus and shows KTV, and
    // the history has KTV first.
    ASSERT_TRUE(driver->tap(panel()->keywordButtons().at(1)));
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_EQ(searches().last().endpoint, QStringLiteral("getSearchList"));
    EXPECT_EQ(searches().last().arguments().value(QStringLiteral("keyword")), QStringLiteral("KTV"));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(field()->text(), QStringLiteral("KTV"));
    EXPECT_EQ(SearchView::storedKeywords(),
              (QStringList{QStringLiteral("KTV"), QStringLiteral("火锅"), QStringLiteral("美甲")}));
}

TEST_F(SearchHistoryPanelTest, ATypedKeywordIsSearchedAndRemembered)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    // Typing and pressing Return searches the text, stores it as the only history entry and
    // switches the view into keyword search mode.
    ASSERT_TRUE(driver->typeText(QStringLiteral("searchField"), QStringLiteral("火锅")));
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_EQ(searches().last().arguments().value(QStringLiteral("keyword")), QStringLiteral("火锅"));
    EXPECT_EQ(SearchView::storedKeywords(), QStringList{QStringLiteral("火锅")});
    EXPECT_TRUE(view()->isKeySearchModel());
}

TEST_F(SearchHistoryPanelTest, PlaceholdersStayAwayWhileThePanelShows)
{
    // An empty first page makes the list show its no-data placeholder, which the test waits for
    // before editing.
    server.setReply(QStringLiteral("getTypeSearchList"), page(0));
    showNearby();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nearby->noDataImage() != nullptr; }));
    beginEditing();
    EXPECT_FALSE(nearby->noDataImage());
    // An answer arriving while the panel shows keeps the placeholder away.
    nearby->showNoDataView();
    EXPECT_FALSE(nearby->noDataImage());
    // A no-network answer while the panel shows is held back the same way.
    nearby->noNetWorking();
    EXPECT_FALSE(nearby->noDataImage());
    field()->clearFocus();
    ScreenDriver::processEvents(20);
    EXPECT_TRUE(nearby->noDataImage()) << "the placeholder is back once the panel went";
}

} // namespace

/*
 * Tests the nearby tab's three filter drop-downs (area, category, sort) and how its list keeps or
 * resets its place. It covers their open and close states, that opening one closes another,
 * first-row placement at several phone widths, FilterButton layout, which search each choice sends
 * with which arguments, and how home-screen categories and stored category trees become titles and
 * types. It also covers cancelling by tapping the dimmed page and the empty-list placeholder.
 * NearbyFiltersTest wraps every tap in a wait until no drop-down or arrow animates, so no check
 * reads a state halfway through an animation. The parameterised suites derive from it and add
 * their case tables.
 */
#include "NearbyFixture.h"

#include "support/QtPrinters.h"
#include "support/ScreenSizeOverride.h"

#include "common/PagedListController.h"
#include "core/Theme.h"
#include "discovery/AreaScreenView.h"
#include "discovery/CategoryScreenView.h"
#include "discovery/FilterButton.h"
#include "discovery/NearbyView.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

namespace {

// The request argument that carries the category type.
const QString kType = QStringLiteral("type");

// Reads the colour the title label paints with. The tests compare it with Theme::textMid() for a
// closed button and Theme::highlight() for an open one.
QColor titleColour(FilterButton *button)
{
    return button->titleLable()->palette().color(QPalette::WindowText);
}

// Compares rendered images, so the arrow picture is identified by its pixels and not by any name
// the label keeps.
bool showsPicture(QLabel *label, ImageNames::Picture picture)
{
    return label->pixmap().toImage() == Images::named(picture).toImage();
}

class NearbyFiltersTest : public NearbyFixture
{
public:
    // Shows the tab and waits for its first page.
    void showAndWait()
    {
        showNearby();
        ASSERT_TRUE(waitForRows(10));
    }
    // Taps a filter button and waits for its drop-down to settle.
    void tapButton(FilterButton *button)
    {
        ASSERT_TRUE(driver->tap(button));
        ASSERT_TRUE(settled());
    }
    // True once none of the three drop-downs animates and none of the three buttons holds a
    // rotation animation. The waitUntil result is returned so callers can assert on it.
    bool settled() const
    {
        return ScreenDriver::waitUntil([&] {
            return !view()->areaScreenView()->isAnimating() && !view()->categoryScreenView()->isAnimating()
                && !view()->sortScreenView()->isAnimating() && !view()->areaFilterBtn()->rotationAnimation()
                && !view()->categoryFilterBtn()->rotationAnimation() && !view()->sortFilterBtn()->rotationAnimation();
        });
    }
    // Taps a row of a drop-down's table.
    void tapRowOf(TableView *table, int row)
    {
        // Waits before the tap as well, so the table is not moving under the finger.
        ASSERT_TRUE(settled());
        ASSERT_TRUE(driver->tapRow(table, IndexPath{0, row})) << row;
        ASSERT_TRUE(settled());
    }
    // A keyword search, answered, so a choice can be seen ending it.
    void searchKeyword()
    {
        // Starts a keyword search through the services and waits for its request and its three
        // rows. Tests then check that a later filter choice ends keyword mode.
        const int before = int(searches().size());
        services.changeToNearWithKey(QStringLiteral("火锅"));
        ASSERT_TRUE(waitForSearches(before + 1));
        ASSERT_TRUE(waitForRows(3));
        ASSERT_TRUE(view()->isKeySearchModel());
    }
    // Waits for one more search than `before` and for its answer.
    RecordedRequest nextSearch(int before)
    {
        // Waits for the next request and for the list to finish loading. It returns an empty
        // RecordedRequest when nothing was recorded, so callers fail on blank arguments rather
        // than calling last() on an empty list.
        EXPECT_TRUE(waitForSearches(before + 1));
        EXPECT_TRUE(ScreenDriver::waitUntil([&] { return !nearby->storeList()->isLoading(); }));
        return searches().isEmpty() ? RecordedRequest() : searches().last();
    }
};

// A closed button has the mid text colour and the down arrow. Opening it shows the panel at
// kWhiteHeight, highlights the title and turns the arrow up, and a second tap reverts all of this.
TEST_F(NearbyFiltersTest, AButtonOpensItsDropDownAndClosesItAgainWithoutASearch)
{
    showAndWait();
    FilterButton *area = view()->areaFilterBtn();
    EXPECT_EQ(titleColour(area), Theme::textMid());
    EXPECT_TRUE(showsPicture(area->directionImage(), ImageNames::FilterDown));

    tapButton(area);
    EXPECT_TRUE(area->isUp());
    EXPECT_TRUE(view()->areaScreenView()->isVisible());
    EXPECT_EQ(view()->areaScreenView()->panel()->height(), AreaScreenView::kWhiteHeight);
    EXPECT_EQ(titleColour(area), Theme::highlight());
    EXPECT_TRUE(showsPicture(area->directionImage(), ImageNames::FilterUp));

    tapButton(area);
    EXPECT_FALSE(area->isUp());
    EXPECT_FALSE(view()->areaScreenView()->isVisible());
    EXPECT_EQ(titleColour(area), Theme::textMid());
    EXPECT_TRUE(showsPicture(area->directionImage(), ImageNames::FilterDown));
    ScreenDriver::processEvents(30);
    // The one search is the first page load, so opening and closing added none.
    EXPECT_EQ(searches().size(), 1) << "closing searches nothing";
}

// Whichever drop-down is open closes, with its button reset, when another button is tapped.
TEST_F(NearbyFiltersTest, OpeningAnotherDropDownClosesTheOpenOne)
{
    showAndWait();
    tapButton(view()->areaFilterBtn());
    tapButton(view()->sortFilterBtn());
    EXPECT_FALSE(view()->areaScreenView()->isVisible());
    EXPECT_FALSE(view()->areaFilterBtn()->isUp());
    EXPECT_TRUE(showsPicture(view()->areaFilterBtn()->directionImage(), ImageNames::FilterDown));
    EXPECT_TRUE(view()->sortScreenView()->isVisible());
    EXPECT_TRUE(view()->sortFilterBtn()->isUp());

    tapButton(view()->categoryFilterBtn());
    EXPECT_FALSE(view()->sortScreenView()->isVisible());
    EXPECT_FALSE(view()->sortFilterBtn()->isUp());
    EXPECT_TRUE(view()->categoryScreenView()->isVisible());
    EXPECT_EQ(titleColour(view()->sortFilterBtn()), Theme::textMid());
}

// width picks the simulated phone, and SetUp gives 568 of height to 320 and 667 to every other
// width.
struct DropDownCase
{
    const char *name;
    int width;
    // Which filter button opens the drop-down: 0 area, 1 category, 2 sort.
    int button;
};

// gtest prints parameters with this when naming a failing case. Without it the struct would be
// shown as raw bytes.
void PrintTo(const DropDownCase &row, std::ostream *os)
{
    *os << row.name;
}

// The nearby tab on a phone of the case's width.
class NearbyDropDownTest : public NearbyFiltersTest, public ::testing::WithParamInterface<DropDownCase>
{
protected:
    void SetUp() override
    {
        // The override is emplaced before the base SetUp builds the window, so the window is made
        // at the case's size. As a member it outlives TearDown and is destroyed with the fixture.
        m_phone.emplace(QSize(GetParam().width, GetParam().width == 320 ? 568 : 667));
        NearbyFiltersTest::SetUp();
    }

private:
    std::optional<ScreenSizeOverride> m_phone;
};

TEST_P(NearbyDropDownTest, TheFirstRowOpensWhollyBelowTheFilterBar)
{
    const DropDownCase &c = GetParam();
    showAndWait();
    FilterButton *buttons[] = {view()->areaFilterBtn(), view()->categoryFilterBtn(), view()->sortFilterBtn()};
    tapButton(buttons[c.button]);
    // Button 0 maps to the area table, 1 to the category drop-down's left column, and 2 to the
    // sort table.
    TableView *rows = c.button == 0 ? view()->areaScreenView()->tableView()
                                    : (c.button == 1 ? view()->categoryScreenView()->leftTableView() : view()->sortScreenView()->tableView());
    ASSERT_TRUE(rows->isVisible());
    TableViewCell *first = rows->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_TRUE(first);
    // The bottom edge of the tapped button in window coordinates: the point at its full height
    // below its top.
    const int barBottom = buttons[c.button]->mapTo(window.get(), QPoint(0, buttons[c.button]->height())).y();
    const QRect shown = driver->visibleRect(first);
    EXPECT_EQ(shown.height(), first->height()) << "the whole first row is seen";
    EXPECT_GE(shown.top(), barBottom) << "the first row starts below the filter bar";
    // The table sits at its minimum offset, so the first row is seen because the list starts
    // there, not because it was scrolled.
    EXPECT_DOUBLE_EQ(rows->contentOffset().y(), rows->minimumContentOffset().y());
    if (c.button == 1 && c.width == 375) {
        ASSERT_FALSE(driver->screenshot(QStringLiteral("nearby-category-dropdown")).isEmpty());
    }
}

// 320 and 375 are tried for all three buttons, and 414 only for the category drop-down.
INSTANTIATE_TEST_SUITE_P(Widths, NearbyDropDownTest,
                         ::testing::Values(DropDownCase{"area320", 320, 0}, DropDownCase{"category320", 320, 1}, DropDownCase{"sort320", 320, 2},
                                           DropDownCase{"area375", 375, 0}, DropDownCase{"category375", 375, 1},
                                           DropDownCase{"sort375", 375, 2}, DropDownCase{"category414", 414, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NearbyFiltersTest, TurningAButtonToTheStateItHasDoesNothing)
{
    // A standalone button, with no tab shown. Asking a closed button to close starts no animation,
    // while opening it starts the arrow's turn and highlights the title.
    FilterButton button(QRect(0, 0, 125, 40), QStringLiteral("全部分类"));
    button.setDirection(false);
    EXPECT_FALSE(button.rotationAnimation());
    EXPECT_EQ(titleColour(&button), Theme::textMid());
    button.setDirection(true);
    EXPECT_TRUE(button.rotationAnimation()) << "the arrow turns over";
    EXPECT_EQ(titleColour(&button), Theme::highlight());
}

// A short title is centred at x = (125 − width) / 2, with a 15×15 arrow at y 12, five pixels after
// the title's last pixel (right() + 1). A long title is cut to 125 − kMinMargin. With x 20 that is
// 85 wide, centred as (125 − 85) / 2 = 20, and the arrow lands at 20 + 85 + 5 = 110.
TEST_F(NearbyFiltersTest, ALongTitleIsCutToTheButtonLessFortyWithTheArrowBesideIt)
{
    FilterButton button(QRect(0, 0, 125, 40), QStringLiteral("兰山区"));
    const QRect shortTitle = button.titleLable()->geometry();
    EXPECT_LT(shortTitle.width(), 85);
    EXPECT_EQ(shortTitle.x(), (125 - shortTitle.width()) / 2);
    EXPECT_EQ(button.directionImage()->geometry(), QRect(shortTitle.right() + 1 + 5, 12, 15, 15));

    button.setTitle(QStringLiteral("临沂市兰山区金雀山街道沂蒙路"));
    const QRect longTitle = button.titleLable()->geometry();
    EXPECT_EQ(longTitle.width(), 125 - FilterButton::kMinMargin);
    EXPECT_EQ(longTitle.x(), 20);
    EXPECT_EQ(button.directionImage()->geometry().x(), 20 + 85 + 5);
}

// closes says whether the drop-down closes after the taps, title is the button title expected, and
// type is the type argument expected.
struct CategoryCase
{
    const char *name;
    // Left column row, then right column row (−1: only the group is tapped).
    int left;
    int right;
    bool closes;
    const char *title;
    const char *type; // nullptr: no search
};

class NearbyCategoryTest : public NearbyFiltersTest, public ::testing::WithParamInterface<CategoryCase>
{
};

// The choice follows a keyword search. A group that has items stays open and sends nothing. Any
// other choice sends getTypeSearchList for page 1 with the type, renames the button and ends
// keyword mode. The test then browses another group, closes, reopens, and checks that the
// drop-down marks and shows the last real choice.
TEST_P(NearbyCategoryTest, AChoiceNamesTheButtonAndSearchesItsType)
{
    const CategoryCase &c = GetParam();
    showAndWait();
    searchKeyword();
    const int before = int(searches().size());
    CategoryScreenView *dropDown = view()->categoryScreenView();
    tapButton(view()->categoryFilterBtn());
    tapRowOf(dropDown->leftTableView(), c.left);
    if (c.right >= 0)
        tapRowOf(dropDown->rightTableView(), c.right);
    EXPECT_EQ(dropDown->isVisible(), !c.closes);
    EXPECT_EQ(view()->categoryFilterBtn()->isUp(), !c.closes);
    if (!c.type) {
        ScreenDriver::processEvents(30);
        EXPECT_EQ(searches().size(), before) << "a group with items waits for one";
        EXPECT_EQ(view()->categoryFilterBtn()->getTitle(), QStringLiteral("全部分类"));
        EXPECT_EQ(dropDown->selectedRightIndex(), -1) << "none of its items is marked";
        return;
    }
    const RecordedRequest sent = nextSearch(before);
    EXPECT_EQ(sent.endpoint, QStringLiteral("getTypeSearchList"));
    EXPECT_EQ(sent.arguments().value(kType), QString::fromUtf8(c.type));
    EXPECT_EQ(sent.arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(view()->categoryFilterBtn()->getTitle(), QString::fromUtf8(c.title));
    EXPECT_FALSE(view()->isKeySearchModel()) << "a choice ends the keyword search";
    EXPECT_EQ(view()->getTypeId(), QString::fromUtf8(c.type));

    // Browsing elsewhere and opening again shows the last choice.
    tapButton(view()->categoryFilterBtn());
    // Browses group 2 without choosing. The two taps that follow close the drop-down and open it
    // again.
    tapRowOf(dropDown->leftTableView(), 2);
    tapButton(view()->categoryFilterBtn());
    tapButton(view()->categoryFilterBtn());
    EXPECT_EQ(dropDown->selectedLeftIndex(), c.left);
    EXPECT_EQ(dropDown->selectedRightIndex(), c.right);
    ASSERT_TRUE(settled());
    // The chosen rows are in sight.
    EXPECT_TRUE(dropDown->leftTableView()->visibleContentRect().contains(
        dropDown->leftTableView()->rectForRowAtIndexPath(IndexPath{0, c.left})));
    if (c.right >= 0) {
        EXPECT_TRUE(dropDown->rightTableView()->visibleContentRect().contains(
            dropDown->rightTableView()->rectForRowAtIndexPath(IndexPath{0, c.right})));
    }
    // The chosen left row's title is drawn in the highlight colour.
    auto *marked = dropDown->leftTableView()->cellForRowAtIndexPath(IndexPath{0, c.left});
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->findChild<QLabel *>(QStringLiteral("titleLable"))->palette().color(QPalette::WindowText),
              Theme::highlight());
}

// Row 0 of the left column is the whole tree and sends type 0. Left row 1 is a group with items
// that stays open until one is picked. Its items 0, 1 and 8 send types 10, 11 and 17 under their
// own titles.
INSTANTIATE_TEST_SUITE_P(
    BuiltInTree, NearbyCategoryTest,
    ::testing::Values(CategoryCase{"AllCategories", 0, -1, true, "全部分类", "0"},
                      CategoryCase{"AGroupWithItemsStaysOpen", 1, -1, false, "", nullptr},
                      CategoryCase{"FoodAll", 1, 0, true, "美食", "10"},
                      CategoryCase{"Hotpot", 1, 1, true, "火锅", "11"},
                      CategoryCase{"FoodOther", 1, 8, true, "美食-其他", "17"}),
    [](const ::testing::TestParamInfo<CategoryCase> &info) { return std::string(info.param.name); });

// The right column's first row of group 1 shows its title as its only text, with no count beside
// it.
TEST_F(NearbyFiltersTest, TheCategoryCountColumnStaysBlank)
{
    showAndWait();
    tapButton(view()->categoryFilterBtn());
    tapRowOf(view()->categoryScreenView()->leftTableView(), 1);
    const QList<QStringList> rows = driver->visibleRowTexts(view()->categoryScreenView()->rightTableView());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), QStringList{QStringLiteral("全部")});
}

// A district sends its own area id and takes its name as the button title. Row 0 sends the city's
// id and resets the title. The first opening marks row 0.
TEST_F(NearbyFiltersTest, ADistrictSendsItsIdAndTheWholeCityTheCityId)
{
    showAndWait();
    int before = int(searches().size());
    tapButton(view()->areaFilterBtn());
    EXPECT_EQ(view()->areaScreenView()->selectedAreaIndex(), 0) << "the first opening marks 全部";
    // The row is found by name so the test does not depend on list order. ASSERT_GT rejects both a
    // missing name (−1) and the whole-city row 0.
    const int lanshan = int(view()->areaScreenView()->areaDataList().indexOf(QStringLiteral("兰山区")));
    ASSERT_GT(lanshan, 0);
    tapRowOf(view()->areaScreenView()->tableView(), lanshan);
    RecordedRequest sent = nextSearch(before);
    EXPECT_EQ(sent.arguments().value(QStringLiteral("area")), QStringLiteral("371201"));
    EXPECT_EQ(view()->areaFilterBtn()->getTitle(), QStringLiteral("兰山区"));
    EXPECT_FALSE(view()->areaScreenView()->isVisible());

    before = int(searches().size());
    tapButton(view()->areaFilterBtn());
    EXPECT_EQ(view()->areaScreenView()->selectedAreaIndex(), lanshan);
    tapRowOf(view()->areaScreenView()->tableView(), 0);
    sent = nextSearch(before);
    EXPECT_EQ(sent.arguments().value(QStringLiteral("area")), QStringLiteral("371200"));
    EXPECT_EQ(view()->areaFilterBtn()->getTitle(), QStringLiteral("全部"));
}

TEST_F(NearbyFiltersTest, ACityChangeGivesTheAreaDropDownTheNewCitysDistricts)
{
    showAndWait();
    tapButton(view()->areaFilterBtn());
    tapRowOf(view()->areaScreenView()->tableView(), 2);
    // Two searches are the first load plus the district choice.
    ASSERT_TRUE(waitForSearches(2));
    // Stores a new city and announces the change the way the application does.
    UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("city_changed_noti"));
    // The title resets at once, but the search waits until the tab is shown again.
    EXPECT_EQ(view()->areaFilterBtn()->getTitle(), QStringLiteral("全部"));
    ScreenDriver::processEvents(30);
    EXPECT_EQ(searches().size(), 2) << "no search until the tab is shown again";
    tapButton(view()->areaFilterBtn());
    EXPECT_EQ(view()->areaScreenView()->selectedAreaIndex(), 0);
    EXPECT_EQ(view()->areaScreenView()->areaDataList().value(0), QStringLiteral("全部"));
    EXPECT_TRUE(view()->areaScreenView()->areaDataList().contains(QStringLiteral("历下区")));
    EXPECT_FALSE(view()->areaScreenView()->areaDataList().contains(QStringLiteral("兰山区")));
}

// row is the sort row tapped, and it is also the value expected in the sort argument. title is the
// button title expected.
struct SortCase
{
    const char *name;
    int row;
    const char *title;
};

class NearbySortTest : public NearbyFiltersTest, public ::testing::WithParamInterface<SortCase>
{
};

// The sort argument is the row number as text, for example "2" for row 2. Reopening marks that row
// and reports its title as the selected item.
TEST_P(NearbySortTest, ARowSendsItsPositionAndIsMarkedNextTime)
{
    const SortCase &c = GetParam();
    showAndWait();
    const int before = int(searches().size());
    tapButton(view()->sortFilterBtn());
    tapRowOf(view()->sortScreenView()->tableView(), c.row);
    const RecordedRequest sent = nextSearch(before);
    EXPECT_EQ(sent.arguments().value(QStringLiteral("sort")), QString::number(c.row));
    EXPECT_EQ(view()->sortFilterBtn()->getTitle(), QString::fromUtf8(c.title));
    tapButton(view()->sortFilterBtn());
    EXPECT_EQ(view()->sortScreenView()->selectedAreaIndex(), c.row);
    EXPECT_EQ(view()->sortScreenView()->getSelectedItem(), QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(Orders, NearbySortTest,
                         ::testing::Values(SortCase{"Smart", 0, "智能排序"}, SortCase{"Nearest", 1, "离我最近"},
                                           SortCase{"Cheapest", 2, "人均最低"}, SortCase{"BestRated", 3, "好评最多"}),
                         [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

// typeId is the id handed in from the home screen, and type is the type argument expected.
struct HomeCategoryCase
{
    const char *name;
    // The stored category tree ("" for the built-in one).
    const char *storedTree;
    const char *typeId;
    const char *title;
    const char *type; // "" when no type is sent
};

class NearbyHomeCategoryTest : public NearbyFiltersTest, public ::testing::WithParamInterface<HomeCategoryCase>
{
};

// A category chosen on the home screen ends keyword mode and sends getTypeSearchList for page 1.
// The button takes the matching title, and the drop-down opens with that title selected.
TEST_P(NearbyHomeCategoryTest, AHomeCategoryIsChosenAndSearched)
{
    const HomeCategoryCase &c = GetParam();
    // The text is stored under SearchTypes, where the page looks for its category tree, before the
    // tab is shown.
    if (*c.storedTree)
        UserDefaults::standard().setObject(QString::fromUtf8(c.storedTree), QStringLiteral("SearchTypes"));
    showAndWait();
    searchKeyword();
    const int before = int(searches().size());
    services.changeToNearWithType(QString::fromUtf8(c.typeId));
    const RecordedRequest sent = nextSearch(before);
    EXPECT_EQ(sent.endpoint, QStringLiteral("getTypeSearchList"));
    EXPECT_EQ(sent.arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    // An empty expected type means the argument is absent, not sent empty. The next check then
    // compares the missing value with an empty string.
    EXPECT_EQ(sent.arguments().contains(kType), *c.type != '\0');
    EXPECT_EQ(sent.arguments().value(kType), QString::fromUtf8(c.type));
    EXPECT_EQ(view()->categoryFilterBtn()->getTitle(), QString::fromUtf8(c.title));
    EXPECT_FALSE(view()->isKeySearchModel());

    // The drop-down opens at the category chosen (empty without a tree).
    tapButton(view()->categoryFilterBtn());
    EXPECT_EQ(view()->categoryScreenView()->getSelectedItem(), QString::fromUtf8(c.title));
}

// A stored tree that parses but holds no categories.
const char kEmptyTree[] = R"({"success":"0","message":"","data":{"dataList":[]}})";

// Known ids map to their title and type. An unknown id or an empty id falls back to the whole tree
// with type 0. With an empty or unparsable stored tree, every id gives the default title and no
// type at all.
INSTANTIATE_TEST_SUITE_P(
    FromHome, NearbyHomeCategoryTest,
    ::testing::Values(HomeCategoryCase{"Hotpot", "", "11", "火锅", "11"}, HomeCategoryCase{"FoodGroup", "", "10", "美食", "10"},
                      HomeCategoryCase{"AllCategories", "", "0", "全部分类", "0"},
                      HomeCategoryCase{"AnUnknownGroup", "", "99", "全部分类", "0"},
                      HomeCategoryCase{"NoId", "", "", "全部分类", "0"},
                      HomeCategoryCase{"HotpotWithAnEmptyTree", kEmptyTree, "11", "全部分类", ""},
                      HomeCategoryCase{"NoIdWithAnEmptyTree", kEmptyTree, "", "全部分类", ""},
                      HomeCategoryCase{"HotpotWithAStoredTextThatIsNoJson", "{not json", "11", "全部分类", ""}),
    [](const ::testing::TestParamInfo<HomeCategoryCase> &info) { return std::string(info.param.name); });

// With an empty tree the first search carries no type, the button keeps its default title, and
// both columns are empty.
TEST_F(NearbyFiltersTest, AnEmptyTreeOpensAnEmptyDropDown)
{
    UserDefaults::standard().setObject(QString::fromUtf8(kEmptyTree), QStringLiteral("SearchTypes"));
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    EXPECT_FALSE(searches().first().arguments().contains(kType)) << "no type without a tree";
    EXPECT_EQ(view()->categoryFilterBtn()->getTitle(), QStringLiteral("全部分类"));
    tapButton(view()->categoryFilterBtn());
    EXPECT_EQ(view()->categoryScreenView()->leftTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(view()->categoryScreenView()->rightTableView()->numberOfRowsInSection(0), 0);
}

// chosenItem is the right-column row picked in group 1 before cancelling, and type is the type
// argument expected from the refresh afterwards.
struct CancelCase
{
    const char *name;
    int chosenItem; // −1: nothing chosen before
    const char *type;
};

class NearbyCancelTest : public NearbyFiltersTest, public ::testing::WithParamInterface<CancelCase>
{
};

// An optional real choice comes first, then the drop-down is opened and group 3 browsed. A tap on
// the dimmed page closes it and keeps the button title. A pull-to-refresh then sends the type of
// the last real choice, not of the group browsed.
TEST_P(NearbyCancelTest, AfterBrowsingAndCancellingTheLastChoiceIsSearched)
{
    const CancelCase &c = GetParam();
    showAndWait();
    CategoryScreenView *dropDown = view()->categoryScreenView();
    if (c.chosenItem >= 0) {
        tapButton(view()->categoryFilterBtn());
        tapRowOf(dropDown->leftTableView(), 1);
        tapRowOf(dropDown->rightTableView(), c.chosenItem);
        // Two searches are the first load plus the choice.
        ASSERT_TRUE(waitForSearches(2));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !nearby->storeList()->isLoading(); }));
    }
    const QString shown = view()->categoryFilterBtn()->getTitle();
    tapButton(view()->categoryFilterBtn());
    tapRowOf(dropDown->leftTableView(), 3);
    // A tap on the dimmed page below the panel.
    const QPoint below = dropDown->mapTo(window.get(), QPoint(dropDown->width() / 2, AreaScreenView::kWhiteHeight + 60));
    driver->tapAt(below);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_FALSE(view()->categoryFilterBtn()->isUp());
    EXPECT_EQ(view()->categoryFilterBtn()->getTitle(), shown);

    const int before = int(searches().size());
    ASSERT_TRUE(driver->pullToRefresh(table()));
    const RecordedRequest sent = nextSearch(before);
    EXPECT_EQ(sent.arguments().value(kType), QString::fromUtf8(c.type)) << "the type the button shows";
}

INSTANTIATE_TEST_SUITE_P(Cancel, NearbyCancelTest,
                         ::testing::Values(CancelCase{"NothingChosenBefore", -1, "0"}, CancelCase{"HotpotChosenBefore", 1, "11"}),
                         [](const ::testing::TestParamInfo<CancelCase> &info) { return std::string(info.param.name); });

TEST_F(NearbyFiltersTest, PlaceholdersHideWhileADropDownIsOpen)
{
    // With an empty answer the list shows its no-data placeholder.
    server.setReply(QStringLiteral("getTypeSearchList"), page(0));
    showNearby();
    ASSERT_TRUE(waitForRows(0));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nearby->noDataImage() != nullptr; }));
    // Each drop-down hides the placeholder while it is open and brings it back when it closes. The
    // button's object name labels any failure.
    for (FilterButton *button : {view()->areaFilterBtn(), view()->categoryFilterBtn(), view()->sortFilterBtn()}) {
        tapButton(button);
        EXPECT_FALSE(nearby->noDataImage()) << button->objectName().toStdString();
        tapButton(button);
        EXPECT_TRUE(nearby->noDataImage()) << button->objectName().toStdString();
    }
}

TEST_F(NearbyFiltersTest, ScreenshotsOfTheThreeDropDowns)
{
    showAndWait();
    tapButton(view()->areaFilterBtn());
    driver->screenshot(QStringLiteral("nearby_area_dropdown"));
    tapButton(view()->categoryFilterBtn());
    // Group 1 is opened so the category screenshot shows a filled right column.
    tapRowOf(view()->categoryScreenView()->leftTableView(), 1);
    driver->screenshot(QStringLiteral("nearby_category_dropdown"));
    tapButton(view()->sortFilterBtn());
    driver->screenshot(QStringLiteral("nearby_sort_dropdown"));
}


// One way of asking the list again once the user has scrolled it down.
struct PlaceCase
{
    const char *name;
    std::function<void(NearbyFiltersTest &)> ask;
    // Whether the list then shows its first row at the top (else the place it was asked from).
    bool fromTop;
    // Whether asking leaves the list where the user scrolled it (a pull or a scroll to the end moves it).
    bool askedInPlace;
    int rowsAfter;
};

// Names the case in gtest's failure output in place of raw bytes.
void PrintTo(const PlaceCase &row, std::ostream *os)
{
    *os << row.name;
}

class NearbyListPlaceTest : public NearbyFiltersTest, public ::testing::WithParamInterface<PlaceCase>
{
public:
    // The first store the table shows at its top.
    QString firstStoreShown() const
    {
        // Takes the texts of the topmost visible row and returns the one carrying the fixture's
        // store-name prefix. rows.value(0) gives an empty list when nothing is visible, so the
        // result is then empty.
        const QList<QStringList> rows = driver->visibleRowTexts(table());
        for (const QString &text : rows.value(0)) {
            if (text.startsWith(QStringLiteral("沂蒙小馆")))
                return text;
        }
        return QString();
    }
};

// The list is scrolled 300 pixels down first, and each later search answers with ten other stores
// numbered from 3001, held back. Until the answer arrives the old rows stay, unmoved for the cases
// that ask in place. Afterwards a new question shows the list from offset 0 starting at store
// 3001, and load-more keeps the offset it had when asked.
TEST_P(NearbyListPlaceTest, ANewQuestionIsShownFromItsFirstRowARefreshOrMoreKeepThePlace)
{
    const PlaceCase &c = GetParam();
    showAndWait();
    const qreal x = table()->width() / 2.0;
    // Drags from y 400 to y 100, and the assertion below requires the offset to end beyond 200.
    ASSERT_TRUE(driver->drag(table(), QPointF(x, 400), QPointF(x, 100)));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    const QPointF scrolled = table()->contentOffset();
    ASSERT_GT(scrolled.y(), 200);
    // Every search now answers with other stores, held until the test lets them go.
    const FakeServer::Reply others = page(10, 3001).heldUntilReleased();
    // Both endpoints get the held reply, because keyword searches and type searches use different
    // ones.
    server.setReply(QStringLiteral("getTypeSearchList"), others);
    server.setReply(QStringLiteral("getSearchList"), others);
    // The answer is held while the list comes to rest, which on a busy machine takes longer than
    // the quickened request deadline: the request keeps its real one.
    Timer::setTimeScale(1.0);

    c.ask(*this);
    // Exactly one request is held, so the asking step sent a single search.
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.heldCount() == 1; }));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    const QPointF asked = table()->contentOffset();
    // Before the answer the table still shows one of the first page's stores.
    EXPECT_TRUE(firstStoreShown().startsWith(QStringLiteral("沂蒙小馆10"))) << "the old rows until the answer";
    if (c.askedInPlace) {
        EXPECT_EQ(asked.y(), scrolled.y()) << "nothing moves before the answer";
    }

    server.release();
    // Releasing lets the held answer through.
    ASSERT_TRUE(waitForRows(c.rowsAfter));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    if (c.fromTop) {
        EXPECT_EQ(table()->contentOffset().y(), 0);
        EXPECT_EQ(firstStoreShown(), QStringLiteral("沂蒙小馆3001"));
    } else {
        EXPECT_EQ(table()->contentOffset().y(), asked.y());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, NearbyListPlaceTest,
    ::testing::Values(
        PlaceCase{"AnArea",
                  [](NearbyFiltersTest &t) {
                      t.tapButton(t.view()->areaFilterBtn());
                      t.tapRowOf(t.view()->areaScreenView()->tableView(),
                                 int(t.view()->areaScreenView()->areaDataList().indexOf(QStringLiteral("兰山区"))));
                  },
                  true, true, 10},
        PlaceCase{"ACategory",
                  [](NearbyFiltersTest &t) {
                      t.tapButton(t.view()->categoryFilterBtn());
                      t.tapRowOf(t.view()->categoryScreenView()->leftTableView(), 1);
                      t.tapRowOf(t.view()->categoryScreenView()->rightTableView(), 1);
                  },
                  true, true, 10},
        PlaceCase{"ASort",
                  [](NearbyFiltersTest &t) {
                      t.tapButton(t.view()->sortFilterBtn());
                      t.tapRowOf(t.view()->sortScreenView()->tableView(), 2);
                  },
                  true, true, 10},
        PlaceCase{"AKeyword",
                  [](NearbyFiltersTest &t) {
                      ASSERT_TRUE(t.driver->typeText(QStringLiteral("searchField"), QStringLiteral("火锅")));
                      QTest::keyClick(t.field(), Qt::Key_Return);
                  },
                  true, true, 10},
        PlaceCase{"ACity",
                  [](NearbyFiltersTest &t) {
                      UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
                      NotificationCenter::defaultCenter().postNotification(QStringLiteral("city_changed_noti"));
                      // Pushing a page and popping it shows the tab again, and that is when a city
                      // change searches.
                      t.nav->pushViewController(new BaseViewController, false);
                      ScreenDriver::processEvents(20);
                      t.nav->popViewController(false);
                  },
                  true, true, 10},
        PlaceCase{"APullToRefresh", [](NearbyFiltersTest &t) { ASSERT_TRUE(t.driver->pullToRefresh(t.table())); }, true,
                  false, 10},
        PlaceCase{"ALoadMore", [](NearbyFiltersTest &t) { ASSERT_TRUE(t.driver->pullUpToLoadMore(t.table())); }, false,
                  false, 20}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

} // namespace

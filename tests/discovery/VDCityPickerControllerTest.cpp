/*
 * Drives the city picker through CityPickerFixture. showPicker builds it over the area database,
 * and the driver taps headers, buttons, rows and index entries. Each test checks the table's
 * sections, header titles and row heights, the cities handed to the delegate, and the recent-city
 * ids stored under kCommonCitys. The first four sections are fixed: the current city's districts,
 * the located city, recent cities and hot cities, followed by one section per letter.
 * Parameterised suites cover opening and closing the district grid, empty grids, grid geometry and
 * height per width, the recent-city rules and name and pinyin search. Some tests build their own
 * small area database with FixtureAreaDatabase.
 */
#include "CityPickerFixture.h"

#include "core/AppKeys.h"
#include "support/QtPrinters.h"

#include "discovery/VDCityGroupCell.h"
#include "discovery/VDCityHeaderView.h"
#include "discovery/VDCityPickerSearchResultController.h"
#include "model/DBUtil.h"
#include "platform/BarButtonItem.h"
#include "platform/ImageView.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/SearchBar.h"
#include "platform/SearchController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// The eight hot cities in the order the hot section shows them; 济南市 at index 6 is the one tapped
// in the picking test.
const QStringList kHotNames = {QStringLiteral("北京市"), QStringLiteral("上海市"), QStringLiteral("广州市"),
                               QStringLiteral("深圳市"), QStringLiteral("杭州市"), QStringLiteral("成都市"),
                               QStringLiteral("济南市"), QStringLiteral("青岛市")};

// The twelve districts of 临沂市 in the order the open district grid shows them; indexes into this
// list select district buttons.
const QStringList kLinyiDistricts = {QStringLiteral("费县"),   QStringLiteral("河东区"), QStringLiteral("莒南县"),
                                     QStringLiteral("兰陵县"), QStringLiteral("兰山区"), QStringLiteral("临沭县"),
                                     QStringLiteral("罗庄区"), QStringLiteral("蒙阴县"), QStringLiteral("平邑县"),
                                     QStringLiteral("郯城县"), QStringLiteral("沂南县"), QStringLiteral("沂水县")};

class VDCityPickerControllerTest : public CityPickerFixture
{
protected:
    // Letter sections use a VDCityHeaderView and return its title, while the fixed sections carry
    // a label named cityPickerHeaderTitle. A missing header or label gives an empty string.
    QString headerText(int section) const
    {
        QWidget *header = table()->headerViewForSection(section);
        if (auto *letter = qobject_cast<VDCityHeaderView *>(header))
            return letter->title();
        auto *label = header ? header->findChild<QLabel *>(QStringLiteral("cityPickerHeaderTitle")) : nullptr;
        return label ? label->text() : QString();
    }
    // Height of row 0 of a section; the button grids of the fixed sections are measured through
    // it.
    qreal rowHeight(int section) const { return table()->rectForRowAtIndexPath(IndexPath::forRow(0, section)).height(); }
    // The arrow image in section 0's header, found by object name; it is null while that header is
    // not built.
    ImageView *districtArrow() const
    {
        QWidget *header = table()->headerViewForSection(0);
        return header ? header->findChild<ImageView *>(QStringLiteral("districtArrow")) : nullptr;
    }
    // Names of the cities the search result controller holds, in its order.
    QStringList resultNames() const
    {
        QStringList names;
        for (const VDCity &city : picker->searchResultVC()->data())
            names << city.cityName();
        return names;
    }
    void expectConsistent(const char *where) const
    {
        // Collects every mismatch the driver finds in the table and prints them joined by
        // semicolons after where, so a failure tells at which step the table broke.
        const QStringList problems = ScreenDriver::checkTableConsistency(table());
        EXPECT_TRUE(problems.isEmpty()) << where << ": " << qPrintable(problems.join(QStringLiteral("; ")));
    }
};

TEST_F(VDCityPickerControllerTest, TheListShowsTheFourFixedSectionsThenEveryCityByLetter)
{
    showPicker();
    EXPECT_EQ(picker->title(), QStringLiteral("城市选择"));
    ASSERT_TRUE(picker->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(picker->navigationItem()->leftBarButtonItem()->title(), QStringLiteral("取消"));
    auto *bar = qobject_cast<SearchBar *>(table()->tableHeaderView());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->placeholder(), QStringLiteral("请输入城市中文名称或拼音"));
    EXPECT_EQ(bar->height(), SearchBar::kHeight);

    EXPECT_EQ(headerText(0), QStringLiteral("当前:临沂市"));
    EXPECT_EQ(headerText(1), QStringLiteral("定位城市"));
    EXPECT_EQ(headerText(2), QStringLiteral("最近访问城市"));
    EXPECT_EQ(headerText(3), QStringLiteral("热门城市"));
    // Expected heights: 25 for the closed district row, 58 for one line of buttons (15 + 43), 22
    // for an empty grid, and 101 for the two lines of eight hot cities on a 375-point screen.
    EXPECT_EQ(rowHeight(0), 25) << "the district grid starts closed";
    EXPECT_TRUE(buttonTitles(0).isEmpty());
    EXPECT_EQ(buttonTitles(1), QStringList{QStringLiteral("临沂市")});
    EXPECT_EQ(rowHeight(1), 58);
    EXPECT_TRUE(buttonTitles(2).isEmpty());
    EXPECT_EQ(rowHeight(2), 22);
    EXPECT_EQ(buttonTitles(3), kHotNames);
    EXPECT_EQ(rowHeight(3), 101);
    for (int section = 0; section < VDCityPickerController::kFixedSections; ++section)
        EXPECT_EQ(table()->rectForHeaderInSection(section).height(), 25);

    // One section per letter of the area database, its cities in pinyin order.
    const QMap<QString, QList<AreaModel>> all = DBUtil::getAllCity();
    // Letter sections match the map's keys one to one, so section kFixedSections + n holds the
    // n-th letter's cities.
    ASSERT_EQ(table()->numberOfSections(), VDCityPickerController::kFixedSections + all.size());
    int section = VDCityPickerController::kFixedSections;
    qsizetype cities = 0;
    for (auto it = all.cbegin(); it != all.cend(); ++it, ++section) {
        ASSERT_EQ(table()->numberOfRowsInSection(section), it.value().size()) << qPrintable(it.key());
        EXPECT_EQ(table()->rectForHeaderInSection(section).height(), 23.5);
        EXPECT_EQ(rowHeight(section), 43);
        cities += it.value().size();
    }
    // The picker's city list is the sum of the cities in all letter sections.
    EXPECT_EQ(picker->cityData()->size(), cities);
    EXPECT_EQ(picker->cityData()->size(), 351 - 3) << "every shipped city but the three pseudo-cities";
    EXPECT_EQ(table()->sectionIndexView() != nullptr, true);
    // The index lists the search glyph, the four fixed-section titles, then every letter.
    QStringList index{TableView::kIndexSearch, QStringLiteral("区县"), QStringLiteral("定位"), QStringLiteral("最近"),
                      QStringLiteral("最热")};
    index << all.keys();
    EXPECT_EQ(picker->arraySection(), index);

    const int l = sectionOfLetter(QStringLiteral("L"));
    // data() holds only the letter sections, so a table section is turned into its index by
    // subtracting kFixedSections.
    const QList<VDCity> &lCities = picker->data().at(l - VDCityPickerController::kFixedSections).arrayCitys();
    const auto linyi = std::find_if(lCities.cbegin(), lCities.cend(), [](const VDCity &c) { return c.cityName() == QStringLiteral("临沂市"); });
    ASSERT_NE(linyi, lCities.cend());
    // Scrolls to 临沂市's row in L so that the pinned header and the visible rows can be checked
    // there.
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(int(linyi - lCities.cbegin()), l)));
    EXPECT_EQ(headerText(l), QStringLiteral("L")) << "the letter stays pinned over its rows";
    const QList<QStringList> rows = driver->visibleRowTexts(table());
    EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(), [](const QStringList &r) { return r.contains(QStringLiteral("临沂市")); }));
    expectConsistent("at L");
    // The offset is reset before the screenshot so it shows the top of the list.
    table()->setContentOffset(QPointF(0, 0));
    driver->screenshot(QStringLiteral("city_picker_top"));
}

// How the open district grid is closed, by the header toggle or by a tap inside the row;
// closedHeight is the row height expected afterwards.
struct ClosingCase
{
    const char *name;
    bool byHeader;
    qreal closedHeight;
};

class DistrictGridTest : public VDCityPickerControllerTest, public ::testing::WithParamInterface<ClosingCase>
{
};

TEST_P(DistrictGridTest, TheHeaderOpensTheGridOfTheRequestCitysDistrictsAndItClosesToItsHeight)
{
    showPicker();
    ASSERT_TRUE(districtArrow());
    EXPECT_EQ(districtArrow()->imageName(), QStringLiteral("quxian1"));
    ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    EXPECT_TRUE(picker->isSelect());
    EXPECT_EQ(buttonTitles(0), kLinyiDistricts);
    // Twelve districts at four per line make three lines: 3 * 43 + 15 = 144.
    EXPECT_EQ(rowHeight(0), 3 * 43 + 15) << "12 districts in lines of 4";
    ASSERT_TRUE(districtArrow());
    EXPECT_EQ(districtArrow()->imageName(), QStringLiteral("quxian2"));
    expectConsistent("open");
    driver->screenshot(QStringLiteral("city_picker_districts"));

    if (GetParam().byHeader) {
        ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    } else {
        // Beside the buttons, below the last line.
        VDCityGroupCell *cell = groupCell(0);
        ASSERT_TRUE(cell);
        driver->tapAt(cell->mapTo(window.get(), QPoint(cell->width() / 2, cell->height() - 4)));
    }
    // Closing picks nothing and puts the arrow back to quxian1. The row settles at 20 when closed
    // by the header but 43 when closed by the row.
    EXPECT_FALSE(picker->isSelect());
    EXPECT_EQ(rowHeight(0), GetParam().closedHeight);
    EXPECT_TRUE(buttonTitles(0).isEmpty());
    ASSERT_TRUE(districtArrow());
    EXPECT_EQ(districtArrow()->imageName(), QStringLiteral("quxian1"));
    EXPECT_TRUE(delegate.picks.isEmpty());
    expectConsistent("closed");

    // Open again: the districts are read afresh.
    ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    EXPECT_EQ(buttonTitles(0), kLinyiDistricts);
}

INSTANTIATE_TEST_SUITE_P(Closing, DistrictGridTest,
                         ::testing::Values(ClosingCase{"ByTheHeader", true, 20}, ClosingCase{"ByTheRow", false, 43}),
                         [](const auto &info) { return std::string(info.param.name); });

// 河东区 is a district of 天津市 as well, and 天津市's comes first in the database.
TEST_F(VDCityPickerControllerTest, ADistrictOfTheGridIsTheRequestCitysOwn)
{
    showPicker();
    ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    VDCityGroupCell *cell = groupCell(0);
    ASSERT_TRUE(cell);
    // The index comes from the district order, so the tap hits 临沂市's own 河东区. The delegate gets id
    // 1541, whose parent is 临沂市.
    const int hedong = int(kLinyiDistricts.indexOf(QStringLiteral("河东区")));
    ASSERT_TRUE(driver->tap(cell->arrayCityButtons().at(hedong)));
    ASSERT_EQ(delegate.picks.size(), 1);
    EXPECT_EQ(delegate.picks.first().cityName(), QStringLiteral("河东区"));
    EXPECT_EQ(delegate.picks.first().cityID(), QStringLiteral("1541"));
    EXPECT_EQ(DBUtil::getCityWithId(delegate.picks.first().cityID())->parentID(), idOf(QStringLiteral("临沂市")));
}

// A request city whose grid must open empty: selectCity is stored under select_city, and nowCity
// is the name the picker is shown with.
struct EmptyGridCase
{
    const char *name;
    const char *selectCity;
    const char *nowCity;
};

class EmptyDistrictGridTest : public VDCityPickerControllerTest, public ::testing::WithParamInterface<EmptyGridCase>
{
};

TEST_P(EmptyDistrictGridTest, OpensEmpty)
{
    // In every case the grid still opens but has no buttons and the 22-point empty height.
    UserDefaults::standard().setObject(QString::fromUtf8(GetParam().selectCity), QStringLiteral("select_city"));
    showPicker(QString::fromUtf8(GetParam().nowCity));
    ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    EXPECT_TRUE(picker->isSelect());
    EXPECT_TRUE(buttonTitles(0).isEmpty());
    EXPECT_EQ(rowHeight(0), 22);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyDistrictGridTest,
                         ::testing::Values(EmptyGridCase{"CityWithoutDistricts", "日照市", "日照市"},
                                           EmptyGridCase{"UnknownRequestCity", "不存在市", "不存在市"},
                                           EmptyGridCase{"NoShownName", "临沂市", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// Expected grid for a width: column count, button width and gap.
struct GridCase
{
    const char *name;
    qreal width;
    int columns;
    qreal buttonWidth;
    qreal spacing;
};

class CityGridLayoutTest : public VDCityPickerControllerTest, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(CityGridLayoutTest, ButtonsFillTheWidthWithGapsOfAtMostTenPoints)
{
    // Worked example: 320 points gives three columns, since the 278.5 points from 13.5 to 292 hold
    // three buttons of 86.1667 and two 10-point gaps. 150 points leaves one button of 108.5 and no
    // gap.
    const GridCase &c = GetParam();
    const VDCityGroupCell::Grid grid = VDCityGroupCell::gridForWidth(c.width);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_NEAR(grid.buttonWidth, c.buttonWidth, 0.01);
    EXPECT_NEAR(grid.spacing, c.spacing, 0.01);
    // The last button of a line ends 28 points before the edge, room for the section index.
    const QRectF last = VDCityGroupCell::cityButtonFrame(c.width, c.columns - 1);
    // At 375 the buttons span 13.5 to 347, which is 333.5 points: four buttons of 75.875 and three
    // gaps of 10.
    EXPECT_NEAR(last.right(), c.width - 28, 0.01);
    const QRectF nextLine = VDCityGroupCell::cityButtonFrame(c.width, c.columns);
    // The button after the last of a line opens the next line at x 13.5 and y 12 + 43 = 55.
    EXPECT_EQ(nextLine.left(), 13.5);
    EXPECT_EQ(nextLine.top(), 12 + 43);

    // A row of that width puts its buttons there.
    VDCityGroupCell cell;
    cell.resize(int(c.width), 200);
    // Five default cities are enough to check where the first button lands.
    cell.setCityArray(QList<VDCity>(5));
    ASSERT_EQ(cell.arrayCityButtons().size(), 5);
    const QRect placed = cell.arrayCityButtons().first()->geometry();
    // In a real cell the 13.5-point start lands on integer x 14, and each button is 38 points
    // tall.
    EXPECT_EQ(placed.left(), 14);
    EXPECT_NEAR(placed.width(), c.buttonWidth, 1.0);
    EXPECT_EQ(placed.height(), 38);
}

// One column at 150 points: its gap would otherwise be divided by zero.
INSTANTIATE_TEST_SUITE_P(Widths, CityGridLayoutTest,
                         ::testing::Values(GridCase{"Phone375", 375, 4, 75.875, 10},
                                           GridCase{"Phone320", 320, 3, 86.1667, 10},
                                           GridCase{"Phone414", 414, 4, 85.625, 10},
                                           GridCase{"OneColumn150", 150, 1, 108.5, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Expected grid height for a screen size and a city count.
struct HeightCase
{
    const char *name;
    QSize screen;
    int cities;
    qreal height;
};

class CityGridHeightTest : public ::testing::TestWithParam<HeightCase>
{
protected:
    // Restores the 375 by 667 screen after each case, since every case sets its own size.
    void TearDown() override { Screen::setSize(QSize(375, 667)); }
};

TEST_P(CityGridHeightTest, LinesOf43PointsAndAMargin)
{
    Screen::setSize(GetParam().screen);
    // Height is 15 plus 43 per line of buttons, or 22 with no cities. Five cities on 375 (four per
    // line) take two lines, 101; eight on 320 (three per line) take three, 144.
    EXPECT_EQ(VDCityGroupCell::getCellHeightOfCityArray(QList<VDCity>(GetParam().cities)), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Counts, CityGridHeightTest,
                         ::testing::Values(HeightCase{"None", QSize(375, 667), 0, 22},
                                           HeightCase{"FourOn375", QSize(375, 667), 4, 58},
                                           HeightCase{"FiveOn375", QSize(375, 667), 5, 101},
                                           HeightCase{"FourOn320", QSize(320, 568), 4, 101},
                                           HeightCase{"EightOn320", QSize(320, 568), 8, 144}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VDCityPickerControllerTest, ARowFilledWithFewerCitiesKeepsNoButtonFromBefore)
{
    VDCityGroupCell cell;
    cell.resize(375, 200);
    QList<VDCity> eight;
    for (int i = 0; i < 8; ++i) {
        VDCity city;
        city.setCityName(QStringLiteral("城%1").arg(i));
        eight << city;
    }
    cell.setCityArray(eight);
    const QList<QAbstractButton *> before = cell.arrayCityButtons();
    ASSERT_EQ(before.size(), 8);
    EXPECT_TRUE(cell.noDataLabel()->isHidden());
    // Refilling with the last three cities keeps the first three button objects and relabels them.
    // After pending events run, no other button child is left.
    cell.setCityArray(eight.mid(5));
    ScreenDriver::processEvents();
    ASSERT_EQ(cell.arrayCityButtons().size(), 3);
    EXPECT_EQ(cell.arrayCityButtons(), before.mid(0, 3)) << "the first three buttons are reused";
    EXPECT_EQ(cell.findChildren<QAbstractButton *>().size(), 3);
    EXPECT_EQ(cell.arrayCityButtons().at(2)->text(), QStringLiteral("城7"));
    // An empty array removes every button and shows the no-data label with empty text.
    cell.setCityArray({});
    ScreenDriver::processEvents();
    EXPECT_TRUE(cell.findChildren<QAbstractButton *>().isEmpty());
    EXPECT_FALSE(cell.noDataLabel()->isHidden());
    EXPECT_TRUE(cell.noDataLabel()->text().isEmpty());
}

// A recent-list case: the stored ids before the pick, the id whose row is tapped, and the stored
// ids expected afterwards.
struct RecentCase
{
    const char *name;
    QStringList stored;
    const char *picked; // the id of the city whose row is tapped
    QStringList expected;
};

class RecentCitiesTest : public VDCityPickerControllerTest, public ::testing::WithParamInterface<RecentCase>
{
protected:
    // Cities 1 to 9 (城1 ... 城9), 25 and their province.
    static QJsonArray nineCities()
    {
        QJsonArray list;
        for (int id = 1; id <= 9; ++id)
            list.append(FixtureAreaDatabase::area(id, 900000, QStringLiteral("城%1").arg(id), QStringLiteral("cheng%1").arg(id), 2));
        list.append(FixtureAreaDatabase::area(25, 900000, QStringLiteral("测试市"), QStringLiteral("ceshishi"), 2));
        list.append(FixtureAreaDatabase::area(900000, 0, QStringLiteral("测试省"), QStringLiteral("ceshi"), 1));
        return list;
    }
    // Row name for an id in this database: 25 is 测试市, and the others are 城 followed by the id.
    static QString nameOf(const QString &id) { return id == QLatin1String("25") ? QStringLiteral("测试市") : QStringLiteral("城%1").arg(id); }
};

TEST_P(RecentCitiesTest, APickComesFirstAndTheListKeepsAtMostEight)
{
    FixtureAreaDatabase db(nineCities());
    UserDefaults::standard().setObject(GetParam().stored, AppKeys::kCommonCitys);
    showPicker();
    ASSERT_TRUE(tapCityRow(nameOf(QString::fromUtf8(GetParam().picked))));
    ASSERT_EQ(delegate.picks.size(), 1);
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys), GetParam().expected);

    // The next picker shows them newest first (1541, a district the database lacks, is kept but not shown).
    showPicker();
    QStringList shown;
    // Ids the database lacks are skipped when building the names the next picker should show.
    for (const QString &id : GetParam().expected) {
        if (id != QLatin1String("1541"))
            shown << nameOf(id);
    }
    EXPECT_EQ(buttonTitles(2), shown);
}

const QStringList kEight = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};

// A new pick goes first and the list is cut to eight, so picking 9 drops 8. A known id moves to
// the front, yet in a full list the eighth entry is still dropped, leaving 3, 1, 2, 4, 5, 6, 7.
// Picking the eighth gives 8 then 1 to 7, and city 25 is stored as 1541.
INSTANTIATE_TEST_SUITE_P(
    Lists, RecentCitiesTest,
    ::testing::Values(RecentCase{"FirstPick", {}, "9", {QStringLiteral("9")}},
                      RecentCase{"NinthDropsTheOldest", kEight, "9", QStringList{QStringLiteral("9")} + kEight.mid(0, 7)},
                      RecentCase{"KnownMovesToTheFront",
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                 "3",
                                 {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")}},
                      RecentCase{"KnownInAFullListLeavesSeven", kEight, "3",
                                 QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")} + kEight.mid(3, 4)},
                      RecentCase{"TheLastOfAFullListLeavesEight", kEight, "8", QStringList{QStringLiteral("8")} + kEight.mid(0, 7)},
                      RecentCase{"TwentyFiveIsKeptAs1541", {QStringLiteral("1")}, "25", {QStringLiteral("1541"), QStringLiteral("1")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VDCityPickerControllerTest, RecentCitiesShowNewestFirstAndOnlyCitiesOfTheLetters)
{
    // The stored list mixes a district, a letter city, an unknown id and 临沂市. Only 青岛市 and 临沂市
    // show, newest first, in one 58-point line.
    const QString linyi = idOf(QStringLiteral("临沂市"));
    UserDefaults::standard().setObject(QStringList{idOf(QStringLiteral("兰山区")), idOf(QStringLiteral("青岛市")), QStringLiteral("999999"), linyi},
                                       AppKeys::kCommonCitys);
    showPicker();
    EXPECT_EQ(buttonTitles(2), QStringList({QStringLiteral("青岛市"), QStringLiteral("临沂市")}));
    EXPECT_EQ(rowHeight(2), 58);

    // Picking a district keeps it first, still not shown by a new picker.
    ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    VDCityGroupCell *cell = groupCell(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver->tap(cell->arrayCityButtons().at(int(kLinyiDistricts.indexOf(QStringLiteral("罗庄区"))))));
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys).first(), idOf(QStringLiteral("罗庄区")));
    showPicker();
    EXPECT_EQ(buttonTitles(2), QStringList({QStringLiteral("青岛市"), QStringLiteral("临沂市")}));

    // A cancel stores nothing.
    const QStringList before = UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys);
    picker->navigationItem()->leftBarButtonItem()->trigger();
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys), before);
}

TEST_F(VDCityPickerControllerTest, EveryWayOfPickingHandsTheCityOver)
{
    showPicker();
    // Three ways to pick: the seventh hot button (济南市, id 1572), the located-city button and a
    // letter row. The delegate gets them in that order, and the recent list stores them newest
    // first.
    ASSERT_TRUE(driver->tap(groupCell(3)->arrayCityButtons().at(6)));
    ASSERT_TRUE(driver->tap(groupCell(1)->arrayCityButtons().at(0)));
    ASSERT_TRUE(tapCityRow(QStringLiteral("日照市")));
    QStringList names;
    QStringList ids;
    for (const VDCity &city : delegate.picks) {
        names << city.cityName();
        ids << city.cityID();
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("济南市"), QStringLiteral("临沂市"), QStringLiteral("日照市")}));
    EXPECT_EQ(ids, QStringList({QStringLiteral("1572"), idOf(QStringLiteral("临沂市")), idOf(QStringLiteral("日照市"))}));
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys),
              QStringList({ids.at(2), ids.at(1), ids.at(0)}));
    EXPECT_FALSE(table()->indexPathForSelectedRow()) << "a tapped row does not stay selected";
}

struct SearchCase
{
    const char *name;
    const char *text;
    QStringList expected; // the first matches, in the list's letter order
    bool exact;           // the matches are exactly these
};

class CitySearchTest : public VDCityPickerControllerTest, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(CitySearchTest, EveryKeystrokeListsTheCitiesWhoseNameOrPinyinContainsTheText)
{
    showPicker();
    const QString text = QString::fromUtf8(GetParam().text);
    // The search bar is found by its placeholder text.
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), text));
    EXPECT_TRUE(picker->searchController()->isActive());
    const QStringList names = resultNames();
    // The cases fix the match rules. The text is matched against the Chinese name or the pinyin,
    // case-sensitively, so LINYI finds nothing while nyi finds 临沂市 and 遵义市. xi'an finds 西安市, and
    // districts such as 兰山区 are not searched.
    if (GetParam().exact)
        EXPECT_EQ(names, GetParam().expected);
    else
        EXPECT_EQ(names.mid(0, GetParam().expected.size()), GetParam().expected) << qPrintable(names.join(u','));
    TableView *results = picker->searchResultVC()->tableView();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->numberOfRowsInSection(0), names.size());
    if (!names.isEmpty()) {
        EXPECT_TRUE(results->isVisible());
        // A non-empty result table sits 64 points down and fills the rest of the screen, with
        // 43-point rows and the first match in the first row.
        EXPECT_EQ(results->geometry(), QRect(0, 64, Screen::width(), Screen::height() - 64));
        EXPECT_EQ(results->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 43);
        const QList<QStringList> rows = driver->visibleRowTexts(results);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), QStringList{names.first()});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CitySearchTest,
    ::testing::Values(SearchCase{"PartOfAChineseName", "济", {QStringLiteral("济南市"), QStringLiteral("济宁市")}, true},
                      SearchCase{"Pinyin", "ji", {QStringLiteral("宝鸡市"), QStringLiteral("北京市"), QStringLiteral("毕节市")}, false},
                      SearchCase{"MiddleOfThePinyin", "nyi", {QStringLiteral("临沂市"), QStringLiteral("遵义市")}, true},
                      SearchCase{"UpperCasePinyin", "LINYI", {}, true},
                      SearchCase{"DistrictName", "兰山", {}, true},
                      SearchCase{"Apostrophe", "xi'an", {QStringLiteral("西安市")}, true},
                      SearchCase{"NoMatch", "zzz", {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VDCityPickerControllerTest, AnEmptySearchShowsNoRowsAndATappedResultIsPicked)
{
    showPicker();
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("ji")));
    driver->screenshot(QStringLiteral("city_picker_search"));
    ASSERT_TRUE(driver->clearText(picker->searchController()->searchBar()->textField()));
    // Clearing the text empties the results instead of listing every city.
    EXPECT_TRUE(picker->searchResultVC()->data().isEmpty());
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("济")));
    TableView *results = picker->searchResultVC()->tableView();
    // Tapping the first 济 result picks 济南市 and stores its id 1572 as the only recent city.
    ASSERT_TRUE(driver->tapRow(results, IndexPath::forRow(0, 0)));
    ASSERT_EQ(delegate.picks.size(), 1);
    EXPECT_EQ(delegate.picks.first().cityName(), QStringLiteral("济南市"));
    EXPECT_FALSE(picker->searchController()->isActive()) << "the search closes before the pick is handed over";
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys), QStringList{QStringLiteral("1572")});
}

TEST_F(VDCityPickerControllerTest, TheIndexGoesToItsSectionAndTheGlyphToTheSearchBar)
{
    showPicker();
    ASSERT_TRUE(driver->tap(QStringLiteral("最热")));
    // The 最热 index entry puts the hot section at the top.
    EXPECT_EQ(table()->contentOffset().y(), table()->rectForSection(3).top());
    const int z = sectionOfLetter(QStringLiteral("Z"));
    ASSERT_TRUE(driver->tap(QStringLiteral("Z")));
    // A late letter may not reach the top, so the expected offset is capped by the largest offset.
    EXPECT_NEAR(table()->contentOffset().y(),
                std::min(table()->rectForSection(z).top(), table()->maximumContentOffset().y()), 1.0);
    ASSERT_TRUE(driver->tap(QStringLiteral("sectionIndexSearch")));
    // The search glyph scrolls back to the top and reveals the bar without activating the search.
    EXPECT_EQ(table()->contentOffset().y(), 0);
    EXPECT_TRUE(driver->isShown(QStringLiteral("请输入城市中文名称或拼音")));
    EXPECT_FALSE(picker->searchController()->isActive());
}

TEST_F(VDCityPickerControllerTest, AnEmptyAreaDatabaseLeavesTheFourFixedSectionsWithoutCities)
{
    // A database with a province and nothing else.
    FixtureAreaDatabase db(QJsonArray{FixtureAreaDatabase::area(900000, 0, QStringLiteral("测试省"), QStringLiteral("ceshi"), 1)});
    showPicker();
    EXPECT_EQ(table()->numberOfSections(), VDCityPickerController::kFixedSections);
    // With no letters the index keeps only its five fixed entries, and each fixed grid is empty.
    EXPECT_EQ(picker->arraySection().size(), 5);
    EXPECT_EQ(rowHeight(0), 25);
    for (int section = 1; section < VDCityPickerController::kFixedSections; ++section) {
        EXPECT_EQ(rowHeight(section), 22) << section;
        EXPECT_TRUE(buttonTitles(section).isEmpty()) << section;
    }
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入城市中文名称或拼音"), QStringLiteral("a")));
    EXPECT_TRUE(resultNames().isEmpty());
}

TEST_F(VDCityPickerControllerTest, TheCityTwentyFiveIsHandedOverAs河东区)
{
    // A database holding only city 25 and its province, so the tapped 测试市 row is city 25.
    FixtureAreaDatabase db(QJsonArray{FixtureAreaDatabase::area(25, 900000, QStringLiteral("测试市"), QStringLiteral("ceshishi"), 2),
                                      FixtureAreaDatabase::area(900000, 0, QStringLiteral("测试省"), QStringLiteral("ceshi"), 1)});
    showPicker();
    ASSERT_TRUE(tapCityRow(QStringLiteral("测试市")));
    ASSERT_EQ(delegate.picks.size(), 1);
    const VDCity &picked = delegate.picks.first();
    // City 25 reaches the delegate as 河东区 with id 1541 and hedongqu in every pinyin field, and
    // 1541 is the id stored.
    EXPECT_EQ(picked.cityID(), QStringLiteral("1541"));
    EXPECT_EQ(picked.cityName(), QStringLiteral("河东区"));
    EXPECT_EQ(picked.shortName(), QStringLiteral("hedongqu"));
    EXPECT_EQ(picked.pinyin(), QStringLiteral("hedongqu"));
    EXPECT_EQ(picked.initials(), QStringLiteral("hedongqu"));
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys), QStringList{QStringLiteral("1541")});
}

} // namespace

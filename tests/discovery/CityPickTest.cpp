/*
 * Opens the city picker from the home page's city button and checks what each pick stores and sets
 * off. HomeFixture supplies the window, driver, fake server and home page. This fixture adds a
 * listener that counts city_changed_noti and helpers that tap picker rows by city name and grid
 * buttons by label. A pick stores the tapped name under select_city_dis and its city under
 * select_city, posts one notification and closes the picker. A new request city makes the home
 * lists request again for its area.
 */
#include "CityPickerFixture.h"
#include "HomeFixture.h"

#include "common/LastestActivityDetailedCell.h"
#include "common/PagedListController.h"
#include "core/AppKeys.h"
#include "discovery/MainNavView.h"
#include "discovery/MainView.h"
#include "discovery/NavLeftView.h"
#include "discovery/VDCityGroupCell.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QAbstractButton>
#include <QPushButton>

#include <functional>

namespace {

// The home page with its city button, the picker opened from it as a user opens it.
class CityPickTest : public HomeFixture
{
public:
    void SetUp() override
    {
        HomeFixture::SetUp();
        NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("city_changed_noti"),
                                                        [this](const Notification &) { ++cityChanges; });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(&listener);
        HomeFixture::TearDown();
    }

    // The home page shown and settled, the located city known.
    void showSettledHome()
    {
        showHome();
        // The located city arrives after the home page shows, so the test waits for it before
        // opening the picker.
        ASSERT_TRUE(ScreenDriver::waitUntil([] { return !GlobalData::sharedInstance()->locationCity().isEmpty(); }));
        ScreenDriver::processEvents(20);
        // Settling may post city changes or send requests. Zeroing the counter and clearing the
        // server log leaves only what the picker causes.
        cityChanges = 0;
        server.clearRequests();
    }
    QPushButton *cityButton() const { return home->mainView()->mainNavView()->leftView()->addressBtn(); }
    // Taps the city button and waits for the picker.
    VDCityPickerController *openPicker()
    {
        if (!driver->tap(cityButton()))
            return nullptr;
        ScreenDriver::waitUntil([this] { return qobject_cast<VDCityPickerController *>(driver->topViewController()) != nullptr; });
        picker = qobject_cast<VDCityPickerController *>(driver->topViewController());
        if (picker)
            ScreenDriver::waitUntil([this] { return picker->appearanceState() == ViewController::AppearanceState::Appeared; });
        return picker;
    }
    bool pickerClosed() const
    {
        // True once the picker has been deleted and home is the driver's top controller again.
        return ScreenDriver::waitUntil([this] { return !picker && driver->topViewController() == home.data(); });
    }
    bool tapCityRow(const QString &name)
    {
        // Searches the picker's grouped data for the name and taps the first match. Letter groups
        // come after the fixed sections, so group g is table section kFixedSections + g.
        const QList<VDCityGroup> &groups = picker->data();
        for (int g = 0; g < groups.size(); ++g) {
            const QList<VDCity> &cities = groups.at(g).arrayCitys();
            for (int row = 0; row < cities.size(); ++row) {
                if (cities.at(row).cityName() == name)
                    return driver->tapRow(picker->tableView(), IndexPath::forRow(row, VDCityPickerController::kFixedSections + g));
            }
        }
        return false;
    }
    // A grid section holds a single cell of city buttons at row 0. It is scrolled on screen first
    // so cellForRowAtIndexPath has a cell to return. Returns false if the scroll fails, the cell
    // is not a VDCityGroupCell or no button's text equals name.
    bool tapGridButton(int section, const QString &name)
    {
        if (!driver->scrollToRow(picker->tableView(), IndexPath::forRow(0, section)))
            return false;
        auto *cell = qobject_cast<VDCityGroupCell *>(picker->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, section)));
        if (!cell)
            return false;
        for (QAbstractButton *button : cell->arrayCityButtons()) {
            if (button->text() == name)
                return driver->tap(button);
        }
        return false;
    }
    static QString stored(const char *key) { return UserDefaults::standard().stringForKey(QString::fromUtf8(key)); }

    using HomeFixture::driver;
    QObject listener;
    int cityChanges = 0;
    QPointer<VDCityPickerController> picker;
};

TEST_F(CityPickTest, TheCityButtonOpensThePickerWithTheLocatedCityTheHotCitiesAndTheShownName)
{
    showSettledHome();
    ASSERT_TRUE(openPicker());
    // The expected id is looked up in the database for 临沂市 instead of being written out.
    EXPECT_EQ(picker->locationCityID(), DBUtil::getCityWithName(QStringLiteral("临沂市"))->areaID());
    EXPECT_EQ(picker->hotCitys(), QStringList({QStringLiteral("1538"), QStringLiteral("873"), QStringLiteral("199"),
                                               QStringLiteral("1637"), QStringLiteral("2374"), QStringLiteral("241"),
                                               QStringLiteral("1572"), QStringLiteral("1503")}));
    EXPECT_EQ(picker->nowCity(), QStringLiteral("临沂市"));
    EXPECT_EQ(picker->hotCityData().size(), 8) << "every hot id is a city of the shipped database";
    EXPECT_TRUE(picker->delegate());
    // The picker sits in its own navigation controller, which the home stack presents.
    EXPECT_EQ(picker->navigationController()->presentingViewController(), nav.data());
}

// pick performs the tap and returns whether it found its target. shown and requestCity are the
// values expected under select_city_dis and select_city.
struct PickCase
{
    const char *name;
    std::function<bool(CityPickTest &)> pick;
    const char *shown;
    const char *requestCity;
};

class PickTest : public CityPickTest, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(PickTest, APickStoresTheShownNameAndTheRequestCityTellsOnceAndCloses)
{
    showSettledHome();
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(GetParam().pick(*this));
    EXPECT_EQ(stored("select_city_dis"), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(stored("select_city"), QString::fromUtf8(GetParam().requestCity));
    EXPECT_EQ(cityChanges, 1);
    EXPECT_TRUE(pickerClosed());
}

// Section 0 is the grid of the located city's districts, shown after tapping districtToggle.
// Section 3 is the grid of hot cities.
INSTANTIATE_TEST_SUITE_P(
    Picks, PickTest,
    ::testing::Values(
        PickCase{"CityWithDistricts", [](CityPickTest &t) { return t.tapCityRow(QStringLiteral("临沂市")); }, "临沂市", "临沂市"},
        PickCase{"ItsDistrict",
                 [](CityPickTest &t) {
                     // A district is stored as the shown name, but its city 临沂市 stays the request
                     // city.
                     return t.driver->tap(QStringLiteral("districtToggle")) && t.tapGridButton(0, QStringLiteral("兰山区"));
                 },
                 "兰山区", "临沂市"},
        // 河东区 of 天津市 comes first in the database; the grid's is 临沂市's own.
        PickCase{"ADistrictWhoseNameAnotherCityShares",
                 [](CityPickTest &t) {
                     return t.driver->tap(QStringLiteral("districtToggle")) && t.tapGridButton(0, QStringLiteral("河东区"));
                 },
                 "河东区", "临沂市"},
        PickCase{"HotCity", [](CityPickTest &t) { return t.tapGridButton(3, QStringLiteral("济南市")); }, "济南市", "济南市"},
        // A city without districts is the request city itself, not its province.
        PickCase{"CityWithoutDistricts", [](CityPickTest &t) { return t.tapCityRow(QStringLiteral("日照市")); }, "日照市", "日照市"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CityPickTest, CancelClosesThePickerAndChangesNothing)
{
    showSettledHome();
    // A seeded common-city list lets the test check that cancel leaves it untouched.
    UserDefaults::standard().setObject(QStringList{QStringLiteral("1572")}, AppKeys::kCommonCitys);
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    EXPECT_TRUE(pickerClosed());
    EXPECT_EQ(stored("select_city"), QStringLiteral("临沂市"));
    EXPECT_EQ(stored("select_city_dis"), QStringLiteral("临沂市"));
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys), QStringList{QStringLiteral("1572")});
    EXPECT_EQ(cityChanges, 0);
    ScreenDriver::processEvents(20);
    // No popular list is requested because the request city did not change.
    EXPECT_TRUE(requestsTo(QStringLiteral("getPopularList")).isEmpty());
}

// A pick whose area cannot be placed under a city (here 25, handed over as 河东区, whose city the
// database lacks) keeps the request city as it was: clearing it would leave every request without one.
TEST_F(CityPickTest, APickWithoutACityChangesNothingAndTellsNothing)
{
    showSettledHome();
    // 测试市's parent is a province, and 河东区's parent id is not among the listed areas.
    FixtureAreaDatabase db(QJsonArray{
        FixtureAreaDatabase::area(25, 900000, QStringLiteral("测试市"), QStringLiteral("ceshishi"), 2),
        FixtureAreaDatabase::area(1541, 371200, QStringLiteral("河东区"), QStringLiteral("hedongqu"), 3),
        FixtureAreaDatabase::area(900000, 0, QStringLiteral("测试省"), QStringLiteral("ceshi"), 1)});
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(tapCityRow(QStringLiteral("测试市")));
    EXPECT_TRUE(pickerClosed());
    EXPECT_EQ(stored("select_city"), QStringLiteral("临沂市"));
    EXPECT_EQ(stored("select_city_dis"), QStringLiteral("临沂市"));
    EXPECT_EQ(cityChanges, 0);
    // The pick is still recorded as a common city, under 1541, the id of the area it was handed
    // over as.
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey(AppKeys::kCommonCitys), QStringList{QStringLiteral("1541")});
}

TEST_F(CityPickTest, AnotherCityReloadsTheHomeListsWhenThePageShowsAgainADistrictOfTheSameCityDoesNot)
{
    server.setReply(QStringLiteral("getPopularList"), listReply(QJsonArray{store(QStringLiteral("1001"), QStringLiteral("老沂蒙火锅"))}));
    showSettledHome();
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(driver->tap(QStringLiteral("districtToggle")));
    ASSERT_TRUE(tapGridButton(0, QStringLiteral("兰山区")));
    ASSERT_TRUE(pickerClosed());
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return cityButton()->text() == QStringLiteral("兰山区"); }));
    ScreenDriver::processEvents(20);
    EXPECT_TRUE(requestsTo(QStringLiteral("getPopularList")).isEmpty()) << "the request city stayed 临沂市";

    // The server answers for 济南市 from now on.
    server.setReply(QStringLiteral("getPopularList"), listReply(QJsonArray{store(QStringLiteral("2001"), QStringLiteral("泉城老火锅"))}));
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(tapGridButton(3, QStringLiteral("济南市")));
    ASSERT_TRUE(pickerClosed());
    // Both lists are asked for again; each request reaches the server in its own time.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] {
        return requestsTo(QStringLiteral("getPopularList")).size() == 1 && requestsTo(QStringLiteral("getRecommendStore")).size() == 1;
    }));
    // Both requests carry the new request city's area, 1572.
    EXPECT_EQ(requestsTo(QStringLiteral("getPopularList")).first().arguments().value(QStringLiteral("area")), QStringLiteral("1572"));
    EXPECT_EQ(requestsTo(QStringLiteral("getRecommendStore")).first().arguments().value(QStringLiteral("area")), QStringLiteral("1572"));
    EXPECT_EQ(cityButton()->text(), QStringLiteral("济南市"));
    // What the user sees follows: the popular row shows the new city's store and opens it.
    TableView *table = home->mainView()->tableView();
    // Popular stores start at row kFirstPopularRow of section 0 in the home table.
    const IndexPath firstPopular = IndexPath::forRow(MainView::kFirstPopularRow, 0);
    ASSERT_TRUE(driver->scrollToRow(table, firstPopular));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] {
        auto *row = qobject_cast<LastestActivityDetailedCell *>(table->cellForRowAtIndexPath(firstPopular));
        return row && row->storeNameLabel()->text() == QStringLiteral("泉城老火锅");
    }));
    driver->screenshot(QStringLiteral("home_after_city_pick"));
    ASSERT_TRUE(driver->tapRow(table, firstPopular));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
    EXPECT_EQ(qobject_cast<QVRStoreDetailViewController *>(nav->topViewController())->storeId(), QStringLiteral("2001"));
}

TEST_F(CityPickTest, AnotherCityShowsTheHomePageFromItsTopOnceItsStoresCame)
{
    // Builds a reply of ten stores. Their ids run from first to first + 9, and their names fill %1
    // in name with 0 to 9.
    const auto stores = [](int first, const QString &name) {
        QJsonArray list;
        for (int i = 0; i < 10; ++i)
            list.append(store(QString::number(first + i), name.arg(i)));
        return listReply(list);
    };
    server.setReply(QStringLiteral("getPopularList"), stores(1001, QStringLiteral("沂蒙小馆%1")));
    showSettledHome();
    TableView *table = home->mainView()->tableView();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return home->popularList()->rowCount() == 10; }));
    // Scrolling well into the popular list lets a later jump back to the top show.
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(MainView::kFirstPopularRow + 6, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table));
    const QPointF scrolled = table->contentOffset();
    ASSERT_GT(scrolled.y(), 300);

    // heldUntilReleased keeps the new reply at the server until release(), so the test can check
    // the page between the pick and the reply.
    server.setReply(QStringLiteral("getPopularList"), stores(2001, QStringLiteral("泉城小馆%1")).heldUntilReleased());
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(tapGridButton(3, QStringLiteral("济南市")));
    ASSERT_TRUE(pickerClosed());
    // After the request is held, the page gets time to act, and its offset must not move yet.
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.heldCount() == 1; }));
    ScreenDriver::processEvents(30);
    EXPECT_EQ(table->contentOffset().y(), scrolled.y()) << "the old stores stay in place until the new city's came";

    server.release();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] {
        return home->popularList()->rowCount() == 10 && home->popularList()->rowAt(0).storeName() == QStringLiteral("泉城小馆0");
    }));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table));
    // The offset must be exactly 0: the page returns to its top once the new city's stores are in.
    EXPECT_EQ(table->contentOffset().y(), 0);
}

TEST_F(CityPickTest, ALongNameIsShownCutToFourCharacters)
{
    showSettledHome();
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(tapCityRow(QStringLiteral("呼和浩特市")));
    ASSERT_TRUE(pickerClosed());
    // 呼和浩特市 has five characters. The button shows the first four, while the full name is stored.
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return cityButton()->text() == QStringLiteral("呼和浩特"); }));
    EXPECT_EQ(stored("select_city_dis"), QStringLiteral("呼和浩特市"));
}

} // namespace

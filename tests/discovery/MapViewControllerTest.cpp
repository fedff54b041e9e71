/*
 * Drives the store map page inside a real window and navigation stack, and checks what it draws,
 * which navigation apps its sheet offers, what each choice hands on, and how it rejects bad
 * coordinates. SetUp resets the shared singletons (timer scale, HUD texts, the maps-app record,
 * installed URL schemes, user location) before it builds the window, a root controller and a
 * navigation controller. TearDown resets them again after the window is gone, so each test starts
 * from the same global state. open() pushes the page and waits until it stands wholly in the
 * window, and openSheet() taps its navigation button. The parameterised suites reuse this fixture
 * with tables of cases.
 */
#include "support/FakeServer.h"
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "core/BaseViewController.h"
#include "core/LocationConverter.h"
#include "discovery/MapViewController.h"
#include "model/GlobalData.h"
#include "platform/ActionSheet.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/Hud.h"
#include "platform/MapAnnotation.h"
#include "platform/MapsApp.h"
#include "platform/NavigationController.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Serves as the store's address and as the expected callout text, sheet title suffix and hand-off
// name, so these checks stay tied to one value.
const QString kAddress = QStringLiteral("临沂市兰山区沂蒙路10号");

// Builds a store with a fixed id and name, the shared address and the given coordinate strings.
// The coordinates stay strings as the model holds them, which lets the refused-point cases pass
// text that is not a number.
StoreInfoModel store(const QString &latitude, const QString &longitude)
{
    StoreInfoModel info;
    info.setStoreId(QStringLiteral("1001"));
    info.setStoreName(QStringLiteral("老沂蒙火锅"));
    info.setAddress(kAddress);
    info.setLatitude(latitude);
    info.setLongitude(longitude);
    return info;
}

class MapViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Quickens timers for the test. TearDown sets the scale back to 1.0.
        Timer::setTimeScale(0.01);
        Hud::clearShownTexts();
        LocalMapsApp::instance().reset();
        // With no URL schemes and an invalid coordinate, a test by default has no Baidu app and no
        // user position, and each test opts in to what it needs.
        Application::shared().setInstalledUrlSchemes({});
        GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate());
        window = std::make_unique<Window>();
        root = new BaseViewController;
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // The driver is built only after the window is exposed, so its taps and visibleRect work
        // on an on-screen window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override
    {
        // The window goes first, before the shared state is reset. root, nav and page are
        // QPointers, so they read null if their objects are destroyed along with it.
        window.reset();
        // Drops values a test wrote, such as the installed-map-apps setting, so they cannot reach
        // the next test.
        AppSettings::shared().reload();
        Timer::setTimeScale(1.0);
        Application::shared().setInstalledUrlSchemes({});
        GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate());
        LocalMapsApp::instance().reset();
    }

    // Pushes the map page of `info` and waits until it is on top.
    void open(const StoreInfoModel &info)
    {
        page = new MapViewController(info);
        nav->pushViewController(page, true);
        // Until the push has finished and the page stands in the window.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] {
            // The button's visible rect matches its full size only once the push animation has
            // ended and no part of the button is clipped by the window.
            return nav->topViewController() == page && page->naviBtn()
                && driver->visibleRect(page->naviBtn()).size() == page->naviBtn()->size();
        }));
        // Lets queued events run once more after the push, before a test measures or taps
        // anything.
        ScreenDriver::processEvents(20);
    }
    // Taps "导航" and waits for the sheet.
    ActionSheet *openSheet()
    {
        // Uses EXPECT rather than ASSERT because gtest's fatal assertions compile only in void
        // functions. On failure it returns null, and each caller asserts on that.
        EXPECT_TRUE(driver->tap(QStringLiteral("naviBtn")));
        EXPECT_TRUE(ScreenDriver::waitUntil([] { return ActionSheet::topSheet() != nullptr; }));
        return ActionSheet::topSheet();
    }

    // The fixture owns the window. The controllers are watched through QPointers so a test can
    // tell whether one has been destroyed.
    std::unique_ptr<Window> window;
    QPointer<BaseViewController> root;
    QPointer<NavigationController> nav;
    QPointer<MapViewController> page;
    std::unique_ptr<ScreenDriver> driver;
};

// The page titles itself with the store name and puts one annotation at the store's point
// converted from BD-09 to GCJ-02. It centres the region there with a 0.01 span in both directions,
// opens the callout with the address, and places the button directly below the map.
TEST_F(MapViewControllerTest, ShowsTheStoreAtItsConvertedPointWithTheAddressOpen)
{
    open(store(QStringLiteral("35.052068"), QStringLiteral("118.355907")));
    EXPECT_EQ(page->title(), QStringLiteral("老沂蒙火锅"));
    SystemMapView *map = page->mapView();
    ASSERT_TRUE(map);
    // The expected point comes from the same converter, so the test checks that the page converts
    // the point, not that it produces particular numbers.
    const LocationConverter::Coordinate gcj = LocationConverter::bd09ToGcj02({35.052068, 118.355907});
    ASSERT_EQ(map->annotations().size(), 1);
    EXPECT_NEAR(map->annotations().first()->coordinate().latitude(), gcj.latitude, 1e-9);
    EXPECT_NEAR(map->annotations().first()->coordinate().longitude(), gcj.longitude, 1e-9) << "never the raw BD-09 point";
    EXPECT_NEAR(map->region().center.latitude(), gcj.latitude, 1e-9);
    EXPECT_DOUBLE_EQ(map->region().span.latitudeDelta, 0.01);
    EXPECT_DOUBLE_EQ(map->region().span.longitudeDelta, 0.01);
    EXPECT_EQ(map->calloutText(), kAddress);
    EXPECT_EQ(page->naviBtn()->text(), QStringLiteral("导航"));
    EXPECT_EQ(page->naviBtn()->height(), MapViewController::kBtnHeight);
    // QRect::bottom() is y + height − 1, so bottom() + 1 means the button begins on the first row
    // after the map, with no gap and no overlap.
    EXPECT_EQ(page->naviBtn()->geometry().top(), map->geometry().bottom() + 1);
}

// installed lists the URL schemes the application reports as openable, and buttons lists the
// sheet's button titles in order.
struct SheetCase
{
    const char *name;
    QStringList installed;
    // The setting of the map apps taken as installed.
    const char *setting;
    QStringList buttons;
};

class MapSheetTest : public MapViewControllerTest, public ::testing::WithParamInterface<SheetCase>
{
};

// The Baidu button appears when its URL scheme is installed or when the stored setting names it,
// and only then. The sheet title is the prefix followed by the address.
TEST_P(MapSheetTest, OffersTheBaiduMapOnlyWhenItCanBeOpened)
{
    const SheetCase &c = GetParam();
    Application::shared().setInstalledUrlSchemes(c.installed);
    AppSettings::shared().setValue(AppSettings::kInstalledMapApps, QString::fromUtf8(c.setting));
    open(store(QStringLiteral("35.052068"), QStringLiteral("118.355907")));
    ActionSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("导航到 %1").arg(kAddress));
    EXPECT_EQ(sheet->buttonTitles(), c.buttons);
}

// The third case names Baidu after a comma and a space and still expects the button. The last case
// names only another app and expects no Baidu button. The lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(Sheets, MapSheetTest,
                         ::testing::Values(SheetCase{"WithoutTheBaiduApp", {}, "", {"苹果地图", "取消"}},
                                           SheetCase{"WithTheBaiduApp", {"baidumap"}, "", {"苹果地图", "百度地图", "取消"}},
                                           SheetCase{"NamedByTheSetting", {}, "amap, baidumap", {"苹果地图", "百度地图", "取消"}},
                                           SheetCase{"ASettingOfOtherApps", {}, "amap", {"苹果地图", "取消"}}),
                         [](const ::testing::TestParamInfo<SheetCase> &info) { return std::string(info.param.name); });

// position says whether a user location is set. hud holds the expected HUD text, or "" for none.
// handOffs counts routes given to the system maps, and urls counts external URLs opened by the
// tap.
struct ChoiceCase
{
    const char *name;
    bool position;
    const char *choice;
    const char *hud;
    int handOffs;
    int urls;
};

class MapChoiceTest : public MapViewControllerTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(MapChoiceTest, HandsTheRouteOverOrSaysWhy)
{
    const ChoiceCase &c = GetParam();
    // Baidu is installed in every case so its button exists. Which button gets tapped depends only
    // on choice.
    Application::shared().setInstalledUrlSchemes({QStringLiteral("baidumap")});
    if (c.position)
        GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.34));
    open(store(QStringLiteral("35.052068"), QStringLiteral("118.355907")));
    // Opened URLs accumulate over the whole run, so only those opened after this point are
    // compared.
    const int urlsBefore = int(Application::shared().openedExternalUrls().size());
    ASSERT_TRUE(openSheet());
    ASSERT_TRUE(driver->tapAlertButton(QString::fromUtf8(c.choice)));
    ScreenDriver::processEvents(30);
    // An empty hud string means no HUD text may appear at all. The failure message then lists
    // whatever texts did appear.
    if (*c.hud)
        EXPECT_TRUE(ScreenDriver::hudTexts().contains(QString::fromUtf8(c.hud)));
    else
        EXPECT_TRUE(ScreenDriver::hudTexts().isEmpty()) << ScreenDriver::hudTexts().join('|').toStdString();
    EXPECT_EQ(LocalMapsApp::instance().handOffs().size(), c.handOffs);
    EXPECT_EQ(Application::shared().openedExternalUrls().size() - urlsBefore, c.urls);
    // Every choice, Cancel included, leaves no sheet on top.
    EXPECT_FALSE(ActionSheet::topSheet());
}

// Without a user position neither app is started: the HUD explains why and there is no hand-off
// and no URL. Cancel does nothing.
INSTANTIATE_TEST_SUITE_P(Choices, MapChoiceTest,
                         ::testing::Values(ChoiceCase{"SystemMaps", true, "苹果地图", "", 1, 0},
                                           ChoiceCase{"BaiduMap", true, "百度地图", "", 0, 1},
                                           ChoiceCase{"SystemMapsWithoutAPosition", false, "苹果地图", "未获取到用户当前位置", 0, 0},
                                           ChoiceCase{"BaiduMapWithoutAPosition", false, "百度地图", "未获取到用户当前位置", 0, 0},
                                           ChoiceCase{"Cancel", true, "取消", "", 0, 0}),
                         [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

// The system maps receive two items: the current location first, then the store at its GCJ-02
// point, named by the address. The request asks for driving directions with traffic shown.
TEST_F(MapViewControllerTest, TheSystemMapsGetTheConvertedStoreNamedByItsAddressByCar)
{
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.34));
    open(store(QStringLiteral("35.052068"), QStringLiteral("118.355907")));
    ASSERT_TRUE(openSheet());
    ASSERT_TRUE(driver->tapAlertButton(MapViewController::kAppleMaps));
    ASSERT_EQ(LocalMapsApp::instance().handOffs().size(), 1);
    const MapsHandOff handOff = LocalMapsApp::instance().handOffs().first();
    ASSERT_EQ(handOff.items.size(), 2);
    EXPECT_TRUE(handOff.items.first().isCurrentLocation);
    const LocationConverter::Coordinate gcj = LocationConverter::bd09ToGcj02({35.052068, 118.355907});
    EXPECT_NEAR(handOff.items.last().coordinate.latitude(), gcj.latitude, 1e-9);
    EXPECT_NEAR(handOff.items.last().coordinate.longitude(), gcj.longitude, 1e-9);
    EXPECT_EQ(handOff.items.last().name, kAddress);
    EXPECT_EQ(handOff.directionsMode, QStringLiteral("driving"));
    EXPECT_TRUE(handOff.showsTraffic);
}

// The origin is the device position converted from WGS-84 to GCJ-02 and then to BD-09, printed
// with eight decimals. The destination is the stored BD-09 strings, unconverted but reprinted the
// same way, which gives 35.05206800,118.35590700.
TEST_F(MapViewControllerTest, TheBaiduUrlCarriesTheUserInBd09AndTheStoreAsStored)
{
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.34));
    Application::shared().setInstalledUrlSchemes({QStringLiteral("baidumap")});
    open(store(QStringLiteral("35.052068"), QStringLiteral("118.355907")));
    ASSERT_TRUE(openSheet());
    ASSERT_TRUE(driver->tapAlertButton(MapViewController::kBaiduMaps));
    ASSERT_FALSE(Application::shared().openedExternalUrls().isEmpty());
    const QString sent = Application::shared().openedExternalUrls().last().toString();
    const LocationConverter::Coordinate user = LocationConverter::gcj02ToBd09(LocationConverter::wgs84ToGcj02({35.06, 118.34}));
    EXPECT_EQ(sent, QString::asprintf("baidumap://map/direction?origin=%.8f,%.8f&destination=35.05206800,118.35590700"
                                      "&&mode=driving",
                                      user.latitude, user.longitude));
    // Makes sure the converted origin really differs from the device point, so the URL comparison
    // above cannot pass with an unconverted origin.
    EXPECT_NE(user.latitude, 35.06) << "the device's point is converted";
}

// The coordinate texts go to the model unparsed, so the page itself has to reject them.
struct RefusedCase
{
    const char *name;
    const char *latitude;
    const char *longitude;
};

class MapRefusedPointTest : public MapViewControllerTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// The page is pushed directly rather than through open(), because open() waits for a button this
// page never builds. The page shows an error HUD, pops itself exactly once and builds neither map
// nor button.
TEST_P(MapRefusedPointTest, APointTheMapRefusesSaysSoAndGoesBackBuildingNothing)
{
    const RefusedCase &c = GetParam();
    page = new MapViewController(store(QString::fromUtf8(c.latitude), QString::fromUtf8(c.longitude)));
    nav->pushViewController(page, true);
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("位置信息错误")));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nav->topViewController() == root && nav->viewControllers().size() == 1; }));
    // Extra events give a second pop time to show up before the stack is counted again.
    ScreenDriver::processEvents(50);
    EXPECT_EQ(nav->viewControllers().size(), 1) << "popped once";
    EXPECT_EQ(nav->topViewController(), root);
    // page may already be destroyed (a null QPointer), so each check passes if the page is gone or
    // if it never made that view.
    EXPECT_FALSE(page && page->mapView());
    EXPECT_FALSE(page && page->naviBtn());
}

// The four cases are a latitude above 90, a longitude above 180, the text "nan", and text with no
// number in it.
INSTANTIATE_TEST_SUITE_P(Points, MapRefusedPointTest,
                         ::testing::Values(RefusedCase{"LatitudeAboveNinety", "91", "118.355907"},
                                           RefusedCase{"LongitudeBeyondTheDateLine", "35.05", "181"},
                                           RefusedCase{"NotANumber", "nan", "118.35"}, RefusedCase{"NoNumberAtAll", "北纬", "东经"}),
                         [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(MapViewControllerTest, ScreenshotOfThePageWithItsSheet)
{
    Application::shared().setInstalledUrlSchemes({QStringLiteral("baidumap")});
    open(store(QStringLiteral("35.052068"), QStringLiteral("118.355907")));
    // Waits for the map to stop animating so the screenshot does not depend on timing.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !page->mapView()->isAnimating(); }));
    driver->screenshot(QStringLiteral("store_map"));
    ASSERT_TRUE(openSheet());
    ScreenDriver::processEvents(50);
    driver->screenshot(QStringLiteral("store_map_sheet"));
}

} // namespace

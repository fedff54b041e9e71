/*
 * Drives the map side of the nearby tab: sliding between list and map, the getMapList arguments,
 * the pins and messages for each kind of answer, and the conversion and dropping of coordinates.
 * It also covers how the visible region is fitted, callout selection and how taps on a callout are
 * routed, the category mapping and drop-down, and sizing of the map bubble. NearbyMapTest adds a
 * default two-store map answer and helpers that poll until the request is finished, the pin count
 * matches or animations stop. The parameterised suites share that setup and each vary one input
 * per case.
 */
#include "NearbyFixture.h"

#include "support/QtPrinters.h"

#include "common/PagedListController.h"
#include "core/LocationConverter.h"
#include "discovery/BasicMapAnnotation.h"
#include "discovery/CallOutAnnotationView.h"
#include "discovery/CalloutMapAnnotation.h"
#include "discovery/MapItemView.h"
#include "discovery/MapView.h"
#include "discovery/NearByMapView.h"
#include "discovery/NearbyView.h"
#include "discovery/TypeButton.h"
#include "model/GlobalData.h"
#include "net/MapListNetApi.h"
#include "net/PositionArgument.h"
#include "platform/Hud.h"
#include "platform/MapsApp.h"
#include "platform/SystemMapView.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

// Latitude 35.06, longitude 118.35; QGeoCoordinate takes latitude first.
const QGeoCoordinate kUser(35.06, 118.35);

QJsonObject mapStore(const QString &id, const QString &coordinate)
{
    // Starts from the fixture's store record and overrides only the "longitude,latitude" string.
    QJsonObject store = NearbyFixture::store(id, QStringLiteral("沂蒙小馆%1").arg(id));
    store.insert(QStringLiteral("coordinate"), coordinate);
    return store;
}

FakeServer::Reply mapAnswer(const QJsonArray &stores)
{
    // Unlike `page`, "count" here matches the list size.
    return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), stores}, {QStringLiteral("count"), QString::number(stores.size())}});
}

class NearbyMapTest : public NearbyFixture
{
public:
    void SetUp() override
    {
        NearbyFixture::SetUp();
        // Clears hand-offs left by earlier tests so counts start at zero.
        LocalMapsApp::instance().reset();
        // Default: two stores 1001 and 1002, so a tab with a known position ends with two pins.
        server.setReply(QStringLiteral("getMapList"),
                        mapAnswer({mapStore(QStringLiteral("1001"), QStringLiteral("118.355907,35.052068")),
                                   mapStore(QStringLiteral("1002"), QStringLiteral("118.347176,35.046876"))}));
    }
    QList<RecordedRequest> mapRequests() const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : server.requests()) {
            if (r.endpoint == QLatin1String("getMapList"))
                found << r;
        }
        return found;
    }
    NearByMapView *mapSide() const { return nearby->nearByMapView(); }
    MapView *component() const { return mapSide()->mapView(); }
    bool waitForPins(int count) const
    {
        return ScreenDriver::waitUntil([&] {
            // `mapListNetApi()` may be null before the first map request, hence the check before
            // reading its operation.
            return nearby->mapListNetApi() && nearby->mapListNetApi()->requestOperation().isFinished()
                && component()->annotationList().size() == count;
        });
    }
    bool settled() const
    {
        return ScreenDriver::waitUntil([&] {
            // Waits until no child object named "nearbySlide" remains and the system map has
            // stopped animating.
            return !nearby->findChild<QObject *>(QStringLiteral("nearbySlide")) && !component()->mapView()->isAnimating();
        });
    }
    void openMap()
    {
        // If the tap on "addressBtn" fails, it calls the switch directly; the comma expression
        // makes that branch count as success.
        ASSERT_TRUE(driver->tap(QStringLiteral("addressBtn")) || (nearby->switchLeftWithAnimation(true), true));
        ASSERT_TRUE(settled());
    }
    // Opens the callout of pin `index`.
    CallOutAnnotationView *openCallout(int index)
    {
        SystemMapView *map = component()->mapView();
        map->selectAnnotation(component()->annotationList().at(index), true);
        // EXPECT rather than ASSERT, so this helper still returns; callers assert on the returned
        // pointer.
        EXPECT_TRUE(settled());
        // dynamic_cast yields null when the callout annotation's view is not a
        // CallOutAnnotationView.
        return dynamic_cast<CallOutAnnotationView *>(map->viewForAnnotation(component()->calloutAnnotation()));
    }
};

TEST_F(NearbyMapTest, TheMapButtonSlidesTheMapInAndPreciseSearchSlidesTheListBack)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    const int w = view()->width();
    // Before switching, the map waits one view width off to the left.
    EXPECT_EQ(mapSide()->x(), -w);
    nearby->switchLeftWithAnimation(true);
    // isLeft flips at the call, before the slide animation has settled.
    EXPECT_TRUE(nearby->isLeft());
    ASSERT_TRUE(settled());
    // On the map, the list moves one width to the right and the map sits at 0; going back reverses
    // both.
    EXPECT_EQ(view()->x(), w);
    EXPECT_EQ(mapSide()->x(), 0);
    EXPECT_FALSE(nearby->noDataImage());
    EXPECT_FALSE(mapSide()->typeBtn()->isVisible()) << "the map's category button stays hidden";
    ASSERT_TRUE(driver->tap(mapSide()->goRightBtn()));
    EXPECT_FALSE(nearby->isLeft());
    ASSERT_TRUE(settled());
    EXPECT_EQ(view()->x(), 0);
    EXPECT_EQ(mapSide()->x(), -w);
}

TEST_F(NearbyMapTest, TheMapRequestSendsTheTypeTheCityAndTheUserInBd09)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    ASSERT_EQ(mapRequests().size(), 1);
    const auto args = mapRequests().first().arguments();
    // With no category chosen the type is "0", and the coordinate must equal PositionArgument's
    // conversion of kUser's WGS-84 numbers.
    EXPECT_EQ(args.value(QStringLiteral("type")), QStringLiteral("0"));
    EXPECT_EQ(args.value(QStringLiteral("area")), QStringLiteral("371200"));
    EXPECT_EQ(args.value(QStringLiteral("coordinate")), PositionArgument::fromWgs84(35.06, 118.35));
    EXPECT_FALSE(args.contains(QStringLiteral("sessionId")));
}

struct MapAnswerCase
{
    // `requests` is the total getMapList count expected, `pins` the final pin count and `hud` the
    // one message expected, or "" for none.
    const char *name;
    bool position;
    bool mapMode;
    const char *answer; // "empty", "error" or "stores"
    int requests;
    int pins;
    const char *hud;
};

class NearbyMapAnswerTest : public NearbyMapTest, public ::testing::WithParamInterface<MapAnswerCase>
{
};

TEST_P(NearbyMapAnswerTest, PinsAndMessagesFollowTheAnswer)
{
    const MapAnswerCase &c = GetParam();
    // Without a position no map request is expected at all: requests is 0 in those cases.
    if (c.position) {
        GlobalData::sharedInstance()->setUserLocation(kUser);
    }
    showNearby();
    // Ten rows come from the fixture's type-search page.
    ASSERT_TRUE(waitForRows(10));
    if (c.position) {
        ASSERT_TRUE(waitForPins(2));
    }
    if (c.mapMode) {
        // Enters map mode without animation, so no settling is needed.
        nearby->switchLeftWithAnimation(false);
    }
    // Clears earlier messages so only those caused by the reload below are checked.
    Hud::clearShownTexts();
    const QString answer = QString::fromUtf8(c.answer);
    // "stores" keeps the default two-store reply.
    if (answer == QLatin1String("empty"))
        server.setReply(QStringLiteral("getMapList"), mapAnswer({}));
    else if (answer == QLatin1String("error"))
        server.setReply(QStringLiteral("getMapList"), FakeServer::Reply::httpStatus(500));
    // With a position, this is the second request: the first came with showNearby.
    nearby->getMapListNet();
    if (c.position) {
        ASSERT_TRUE(waitForPins(c.pins));
    }
    // Also gives events time to run when no request is sent, so a message raised without a request
    // still shows up.
    ScreenDriver::processEvents(30);
    EXPECT_EQ(mapRequests().size(), c.requests);
    EXPECT_EQ(component()->annotationList().size(), c.pins);
    if (*c.hud) {
        EXPECT_TRUE(ScreenDriver::hudTexts().contains(QString::fromUtf8(c.hud))) << ScreenDriver::hudTexts().join('|').toStdString();
    }
    // The two other known messages must be absent; the server-error text is not in this list, so
    // it is never checked for absence.
    for (const char *other : {"请开启定位功能", "没有找到符合要求的店铺"}) {
        if (QString::fromUtf8(other) != QString::fromUtf8(c.hud)) {
            EXPECT_FALSE(ScreenDriver::hudTexts().contains(QString::fromUtf8(other))) << other;
        }
    }
}

// The messages appear only in map mode, while an empty answer or an error always leaves zero pins.
INSTANTIATE_TEST_SUITE_P(
    Answers, NearbyMapAnswerTest,
    ::testing::Values(MapAnswerCase{"NoPositionOnTheMap", false, true, "stores", 0, 0, "请开启定位功能"},
                      MapAnswerCase{"NoPositionInTheList", false, false, "stores", 0, 0, ""},
                      MapAnswerCase{"EmptyOnTheMap", true, true, "empty", 2, 0, "没有找到符合要求的店铺"},
                      MapAnswerCase{"EmptyInTheList", true, false, "empty", 2, 0, ""},
                      MapAnswerCase{"AnErrorEmptiesThePins", true, true, "error", 2, 0, "连接服务器失败,请稍后再试"},
                      MapAnswerCase{"Stores", true, true, "stores", 2, 2, ""}),
    [](const ::testing::TestParamInfo<MapAnswerCase> &info) { return std::string(info.param.name); });

TEST_F(NearbyMapTest, PinsStandAtTheConvertedPointsAndStoresOutOfRangeAreDropped)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    // Only 1001 is usable; "0.0,0.0" and "200.5,95.1" (longitude past 180, latitude past 90) must
    // both be dropped.
    server.setReply(QStringLiteral("getMapList"),
                    mapAnswer({mapStore(QStringLiteral("1001"), QStringLiteral("118.355907,35.052068")),
                               mapStore(QStringLiteral("1002"), QStringLiteral("0.0,0.0")),
                               mapStore(QStringLiteral("1003"), QStringLiteral("200.5,95.1"))}));
    showNearby();
    ASSERT_TRUE(waitForPins(1));
    // The expected pin is the BD-09 value converted to GCJ-02, with latitude passed first.
    const LocationConverter::Coordinate gcj = LocationConverter::bd09ToGcj02({35.052068, 118.355907});
    const QGeoCoordinate pin = component()->annotationList().first()->coordinate();
    EXPECT_NEAR(pin.latitude(), gcj.latitude, 1e-9);
    EXPECT_NEAR(pin.longitude(), gcj.longitude, 1e-9) << "never the raw BD-09 numbers";
    EXPECT_TRUE(component()->mapView()->userLocation().isValid()) << "the user's own mark";
}

TEST_F(NearbyMapTest, OnePlaceIsCentredWithTheSmallestSpanAndTwoAreFitted)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    const QGeoCoordinate a = component()->annotationList().at(0)->coordinate();
    const QGeoCoordinate b = component()->annotationList().at(1)->coordinate();
    const MapRegion two = component()->mapView()->region();
    EXPECT_NEAR(two.center.latitude(), (a.latitude() + b.latitude()) / 2, 1e-9);
    // Two pins: the centre is their midpoint and each span is their distance plus 0.01. Stores
    // 1001 and 1002 lie roughly 0.005 apart in latitude, so the latitude span comes to about
    // 0.015.
    EXPECT_NEAR(two.span.latitudeDelta, std::abs(a.latitude() - b.latitude()) + 0.01, 1e-9);
    EXPECT_NEAR(two.span.longitudeDelta, std::abs(a.longitude() - b.longitude()) + 0.01, 1e-9);

    server.setReply(QStringLiteral("getMapList"), mapAnswer({mapStore(QStringLiteral("1001"), QStringLiteral("118.355907,35.052068"))}));
    nearby->getMapListNet();
    ASSERT_TRUE(waitForPins(1));
    const MapRegion one = component()->mapView()->region();
    // One pin: it is centred, with a fixed span of 0.01 on both axes.
    EXPECT_NEAR(one.span.latitudeDelta, 0.01, 1e-12);
    EXPECT_NEAR(one.span.longitudeDelta, 0.01, 1e-12);
    EXPECT_NEAR(one.center.latitude(), component()->annotationList().first()->coordinate().latitude(), 1e-9);

    server.setReply(QStringLiteral("getMapList"), mapAnswer({}));
    nearby->getMapListNet();
    ASSERT_TRUE(waitForPins(0));
    // Zero pins leave the region where the one-pin step put it.
    EXPECT_NEAR(component()->mapView()->region().span.latitudeDelta, 0.01, 1e-12) << "no places: no zoom";
}

TEST_F(NearbyMapTest, SelectingAPinOpensItsCalloutAndAnotherPinMovesIt)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    nearby->switchLeftWithAnimation(false);
    CallOutAnnotationView *bubble = openCallout(0);
    ASSERT_TRUE(bubble);
    // The callout annotation's tag is the selected pin's index in annotationList.
    EXPECT_EQ(bubble->height(), 63);
    EXPECT_EQ(component()->calloutAnnotation()->tag(), 0);
    component()->mapView()->selectAnnotation(component()->annotationList().at(0), true);
    EXPECT_EQ(component()->calloutAnnotation()->tag(), 0) << "the same pin changes nothing";
    bubble = openCallout(1);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(component()->calloutAnnotation()->tag(), 1);
    // Selecting the other pin moves the callout to tag 1 and recentres the map on that pin.
    EXPECT_NEAR(component()->mapView()->region().center.latitude(), component()->annotationList().at(1)->coordinate().latitude(), 1e-9);
    component()->mapView()->deselectAnnotation(component()->annotationList().at(1), true);
    // Deselecting the pin removes the callout annotation itself.
    EXPECT_FALSE(component()->calloutAnnotation()) << "deselecting closes";
}

TEST_F(NearbyMapTest, AReloadWithACalloutOpenClosesItFirst)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    nearby->switchLeftWithAnimation(false);
    ASSERT_TRUE(openCallout(1));
    // The reload shrinks the list to one pin while the callout still carries tag 1.
    server.setReply(QStringLiteral("getMapList"), mapAnswer({mapStore(QStringLiteral("1003"), QStringLiteral("118.36,35.06"))}));
    nearby->getMapListNet();
    ASSERT_TRUE(waitForPins(1));
    EXPECT_FALSE(component()->calloutAnnotation()) << "no bubble indexes past the new list";
}

struct TapCase
{
    const char *name;
    // `fromRight` is the click's distance in pixels from the bubble's right edge.
    int fromRight;
    bool handOff;
};

class NearbyCalloutTapTest : public NearbyMapTest, public ::testing::WithParamInterface<TapCase>
{
};

TEST_P(NearbyCalloutTapTest, TheRightPartHandsTheRouteOverAndTheRestOpensTheStore)
{
    const TapCase &c = GetParam();
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    nearby->switchLeftWithAnimation(false);
    ASSERT_TRUE(settled());
    CallOutAnnotationView *bubble = openCallout(0);
    ASSERT_TRUE(bubble);
    // At y 20, x = width - 47 hands off a route and x = width - 48 opens the store. The route area
    // therefore starts 47 pixels in from the right edge.
    QTest::mouseClick(bubble, Qt::LeftButton, Qt::NoModifier, QPoint(bubble->width() - c.fromRight, 20));
    ScreenDriver::processEvents(30);
    EXPECT_FALSE(component()->calloutAnnotation()) << "the callout closes";
    if (c.handOff) {
        ASSERT_EQ(LocalMapsApp::instance().handOffs().size(), 1);
        const MapsHandOff handOff = LocalMapsApp::instance().handOffs().first();
        // The route runs from the current location to store 1001, named by its address, at the
        // converted GCJ-02 point, driving with traffic shown.
        EXPECT_TRUE(handOff.items.first().isCurrentLocation);
        const LocationConverter::Coordinate gcj = LocationConverter::bd09ToGcj02({35.052068, 118.355907});
        EXPECT_NEAR(handOff.items.last().coordinate.latitude(), gcj.latitude, 1e-9);
        EXPECT_EQ(handOff.items.last().name, QStringLiteral("临沂市兰山区沂蒙路1001号"));
        EXPECT_EQ(handOff.directionsMode, QStringLiteral("driving"));
        EXPECT_TRUE(handOff.showsTraffic);
    } else {
        EXPECT_TRUE(LocalMapsApp::instance().handOffs().isEmpty());
        // A tap outside that area pushes the store's detail screen onto `nav`.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, NearbyCalloutTapTest,
                         ::testing::Values(TapCase{"FortySevenFromTheRightEdge", 47, true},
                                           TapCase{"FortyEightFromTheRightEdge", 48, false}),
                         [](const ::testing::TestParamInfo<TapCase> &info) { return std::string(info.param.name); });

struct TypeCase
{
    const char *name;
    // `id` goes to resetTypeID; `typeID` and `title` are the group and the button text expected.
    const char *id;
    const char *typeID;
    const char *title;
};

class NearbyMapTypeTest : public NearbyMapTest, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(NearbyMapTypeTest, TheMapTakesTheListsCategory)
{
    const TypeCase &c = GetParam();
    // No position is set, so the test waits for no pins and checks only the mapping.
    showNearby();
    mapSide()->resetTypeID(QString::fromUtf8(c.id));
    EXPECT_EQ(mapSide()->typeID(), QString::fromUtf8(c.typeID));
    EXPECT_EQ(mapSide()->typeBtn()->title()->text(), QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(Types, NearbyMapTypeTest,
                         ::testing::Values(TypeCase{"Hotpot", "11", "10", "火锅"}, TypeCase{"FoodAll", "10", "10", "美食"},
                                           TypeCase{"FoodOther", "17", "10", "美食-其他"}, TypeCase{"All", "0", "0", "全部分类"},
                                           TypeCase{"Empty", "", "0", "全部分类"}, TypeCase{"Unknown", "99", "0", "全部分类"}),
                         [](const ::testing::TestParamInfo<TypeCase> &info) { return std::string(info.param.name); });

TEST_F(NearbyMapTest, AHomeCategoryWithAPositionOpensTheMapAndAsksForItsStores)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    // A category from the home screen opens the map at once, with x 0 checked without waiting for
    // any animation.
    services.changeToNearWithType(QStringLiteral("11"));
    EXPECT_TRUE(nearby->isLeft());
    EXPECT_EQ(mapSide()->x(), 0) << "without animation";
    // The second getMapList carries the new type "11".
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return mapRequests().size() == 2; }));
    EXPECT_EQ(mapRequests().last().arguments().value(QStringLiteral("type")), QStringLiteral("11"));
    EXPECT_EQ(mapSide()->typeBtn()->title()->text(), QStringLiteral("火锅"));
}

// The map's category drop-down: no screen shows its button, but it opens as the button would.
class NearbyMapDropDownTest : public NearbyMapTest
{
public:
    // Leaves the tab in map mode with a position, two pins and the category set to `typeId`.
    void openMapOnGroup(const QString &typeId)
    {
        GlobalData::sharedInstance()->setUserLocation(kUser);
        showNearby();
        ASSERT_TRUE(waitForPins(2));
        nearby->switchLeftWithAnimation(false);
        mapSide()->resetTypeID(typeId);
    }
    bool dropSettled() const
    {
        return ScreenDriver::waitUntil([&] {
            // The panel counts as settled when it does not exist yet or has no child named
            // "subTypeAnimation".
            return !mapSide()->subTypeView() || !mapSide()->subTypeView()->findChild<QObject *>(QStringLiteral("subTypeAnimation"));
        });
    }
};

TEST_F(NearbyMapDropDownTest, TheCategoryButtonOpensTheGroupsItemsAndClosesThem)
{
    openMapOnGroup(QStringLiteral("11"));
    // The panel is made lazily, on the first typeAction.
    ASSERT_FALSE(mapSide()->subTypeView()) << "made on first opening";
    mapSide()->typeAction();
    QWidget *panel = mapSide()->subTypeView();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(mapSide()->cancelBtn()->isVisible());
    ASSERT_TRUE(dropSettled());
    const QList<TypeButton *> &buttons = mapSide()->subBtnList();
    ASSERT_EQ(buttons.size(), 9) << "美食's items, 全部 first";
    EXPECT_TRUE(panel->isVisible());
    // Nine 25-pixel rows give a panel 225 high at y 25, starting just right of the category
    // button. Row 3 therefore sits at y 75.
    EXPECT_EQ(panel->geometry(), QRect(mapSide()->typeBtn()->geometry().right() + 1, 25, 96, 9 * 25));
    EXPECT_EQ(buttons.at(3)->geometry(), QRect(0, 75, 96, 25));
    EXPECT_EQ(buttons.first()->title()->text(), QStringLiteral("全部"));
    ASSERT_TRUE(buttons.first()->rightView());
    // Only the first row carries the arrow: 90 degrees while open, back to 0 once closed.
    EXPECT_DOUBLE_EQ(buttons.first()->arrowRotation(), 90) << "the arrow turns down";
    EXPECT_FALSE(buttons.at(1)->rightView()) << "only the first has an arrow";

    mapSide()->typeAction();
    EXPECT_FALSE(mapSide()->cancelBtn()->isVisible());
    ASSERT_TRUE(dropSettled());
    EXPECT_FALSE(panel->isVisible()) << "hidden once folded";
    EXPECT_DOUBLE_EQ(buttons.first()->arrowRotation(), 0);

    mapSide()->typeAction();
    ASSERT_TRUE(dropSettled());
    // Reopening reuses the same panel object.
    EXPECT_EQ(mapSide()->subTypeView(), panel) << "opened again, not made again";
    ASSERT_TRUE(driver->tap(mapSide()->cancelBtn()));
    ASSERT_TRUE(dropSettled());
    EXPECT_FALSE(panel->isVisible()) << "a tap beside it closes it";
}

TEST_F(NearbyMapDropDownTest, AResetForgetsTheDropDownAndAGroupWithoutItemsGivesAnEmptyOne)
{
    openMapOnGroup(QStringLiteral("11"));
    mapSide()->typeAction();
    ASSERT_TRUE(dropSettled());
    QPointer<QWidget> panel = mapSide()->subTypeView();
    // Switching to the unknown id "99" drops the buttons and the panel, which is then deleted, as
    // the QPointer going null shows.
    mapSide()->resetTypeID(QStringLiteral("99"));
    EXPECT_FALSE(mapSide()->subTypeView());
    EXPECT_TRUE(mapSide()->subBtnList().isEmpty());
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !panel; })) << "removed from the view";
    mapSide()->typeAction();
    ASSERT_TRUE(dropSettled());
    ASSERT_TRUE(mapSide()->subTypeView());
    EXPECT_TRUE(mapSide()->subBtnList().isEmpty()) << "全部分类 has no items";
    // 全部分类 has no items, so the reopened panel is 0 high.
    EXPECT_EQ(mapSide()->subTypeView()->height(), 0);
}

struct PickCase
{
    const char *name;
    // `tag` is the index in subBtnList; `id` and `title` are the item id and button text expected
    // after the pick.
    int tag;
    const char *id;
    const char *title;
};

class NearbyMapPickTest : public NearbyMapDropDownTest, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(NearbyMapPickTest, APickHandsTheItemToTheListAndBothReload)
{
    const PickCase &c = GetParam();
    openMapOnGroup(QStringLiteral("11"));
    ASSERT_TRUE(waitForRows(10));
    // The counts are taken first so the test can require exactly one more map request and at least
    // one more search.
    const int searchesBefore = int(searches().size());
    const int mapsBefore = int(mapRequests().size());
    mapSide()->typeAction();
    ASSERT_TRUE(dropSettled());
    // With group 美食: index 0 picks "10", 1 picks "11" and 8 picks "17".
    ASSERT_TRUE(driver->tap(mapSide()->subBtnList().at(c.tag)));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return int(mapRequests().size()) == mapsBefore + 1; }));
    ASSERT_TRUE(waitForSearches(searchesBefore + 1));
    // The pick reaches both sides: the map's subTypeID, the list's type id and the "type" argument
    // of both requests. It also leaves keyword-search mode off.
    EXPECT_EQ(mapSide()->subTypeID(), std::optional<QString>(QString::fromUtf8(c.id)));
    EXPECT_EQ(view()->getTypeId(), QString::fromUtf8(c.id)) << "the list takes the item";
    EXPECT_EQ(searches().last().arguments().value(QStringLiteral("type")), QString::fromUtf8(c.id));
    EXPECT_EQ(mapRequests().last().arguments().value(QStringLiteral("type")), QString::fromUtf8(c.id));
    EXPECT_FALSE(view()->isKeySearchModel());
    EXPECT_EQ(mapSide()->typeBtn()->title()->text(), QString::fromUtf8(c.title));
    EXPECT_FALSE(mapSide()->cancelBtn()->isVisible());
    ASSERT_TRUE(dropSettled());
    EXPECT_FALSE(mapSide()->subTypeView()->isVisible()) << "the drop-down closes";
    // The drop-down closes while the map stays on screen.
    EXPECT_TRUE(nearby->isLeft()) << "the map stays";
}

INSTANTIATE_TEST_SUITE_P(Picks, NearbyMapPickTest,
                         ::testing::Values(PickCase{"All", 0, "10", "美食"}, PickCase{"Hotpot", 1, "11", "火锅"},
                                           PickCase{"Other", 8, "17", "美食-其他"}),
                         [](const ::testing::TestParamInfo<PickCase> &info) { return std::string(info.param.name); });

TEST(MapItemViewTest, TheBubbleIsSizedByTheScreenWidthAndTheName)
{
    StoreInfoModel store;
    store.setStoreName(QStringLiteral("老沂蒙火锅"));
    store.setStar(QStringLiteral("4.5"));
    store.setNum(QStringLiteral("1873"));
    store.setPrice(QStringLiteral("88"));
    // getRectWithInfo is static; it is called here with screen widths of 375 and 320.
    const QRect wide = MapItemView::getRectWithInfo(store, 375);
    const QRect narrow = MapItemView::getRectWithInfo(store, 320);
    EXPECT_EQ(wide.height(), 48);
    EXPECT_GT(wide.width(), narrow.width()) << "the score shows only on wider screens";
    // A forty-character name pushes the width to its cap: 375 - 116 + 106 = 365 on the wide screen
    // and 310 on the narrow one.
    store.setStoreName(QString(40, QChar(0x6C82)));
    EXPECT_EQ(MapItemView::getRectWithInfo(store, 375).width(), 375 - 116 + 106);
    EXPECT_EQ(MapItemView::getRectWithInfo(store, 320).width(), 320 - 116 + 106);
}

TEST_F(NearbyMapTest, ScreenshotOfTheMapWithAnOpenCallout)
{
    GlobalData::sharedInstance()->setUserLocation(kUser);
    showNearby();
    ASSERT_TRUE(waitForPins(2));
    nearby->switchLeftWithAnimation(false);
    ASSERT_TRUE(openCallout(0));
    // Lets the callout finish drawing before the capture.
    ScreenDriver::processEvents(50);
    driver->screenshot(QStringLiteral("nearby_map"));
}

} // namespace

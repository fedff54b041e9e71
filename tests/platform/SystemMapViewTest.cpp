/*
 * Exercises SystemMapView on a 375 × 500 widget whose region starts centred at 35.05, 118.35 with
 * a span of 0.02 degrees. The tests check region validation, the placement of coordinates on
 * screen, selection and its callout, view reuse, the map's own user-location dot, the stacking of
 * marks and wheel zoom. RecordingDelegate supplies a pin for every place through the map's reuse
 * queue and counts what the map reports back. The Timer scale is lowered for each test so that
 * animated region changes finish quickly, and it is set back afterwards.
 */
#include "support/ScreenDriver.h"

#include "platform/MapAnnotation.h"
#include "platform/MapAnnotationView.h"
#include "platform/PinAnnotationView.h"
#include "platform/SystemMapView.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Records what the map tells its delegate and gives every place a reusable pin.
class RecordingDelegate : public QObject, public SystemMapViewDelegate
{
public:
    // Tries the reuse queue for identifier "p" first and creates a PinAnnotationView only when the
    // queue is empty. The asked and reused counters record how often each path ran.
    MapAnnotationView *mapViewViewForAnnotation(SystemMapView *map, const std::shared_ptr<MapAnnotation> &annotation) override
    {
        ++asked;
        MapAnnotationView *view = map->dequeueReusableAnnotationViewWithIdentifier(QStringLiteral("p"));
        if (view)
            ++reused;
        else
            view = new PinAnnotationView(annotation, QStringLiteral("p"), map);
        // Every view the delegate returns may show a callout, which the selection and callout
        // tests rely on.
        view->setCanShowCallout(true);
        return view;
    }
    void mapViewDidSelectAnnotationView(SystemMapView *, MapAnnotationView *) override { ++selected; }
    void mapViewDidDeselectAnnotationView(SystemMapView *, MapAnnotationView *) override { ++deselected; }

    int asked = 0;
    int reused = 0;
    int selected = 0;
    int deselected = 0;
};

class SystemMapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Timer scale is class-wide, so TearDown sets it back to 1.0 to keep it from carrying
        // into later tests.
        Timer::setTimeScale(0.01);
        map.resize(375, 500);
        map.setDelegate(&delegate);
        map.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
        // The starting region is set without animation and its result is ignored. Several tests
        // compare against this centre and span.
        static_cast<void>(map.setRegion(MapRegion{QGeoCoordinate(35.05, 118.35), MapSpan{0.02, 0.02}}, false));
    }
    void TearDown() override { Timer::setTimeScale(1.0); }

    void tap(QWidget *widget, const QPoint &at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        // Processing events after the click lets selection changes and callout updates finish
        // before the test checks them.
        ScreenDriver::processEvents(10);
    }

    RecordingDelegate delegate;
    SystemMapView map;
};

struct RegionCase
{
    const char *name;
    double latitude;
    double longitude;
    double latitudeDelta;
    double longitudeDelta;
};

class SystemMapRegionTest : public SystemMapViewTest, public ::testing::WithParamInterface<RegionCase>
{
};

TEST_P(SystemMapRegionTest, AnInvalidRegionIsRefusedAndTheRegionKept)
{
    const RegionCase &c = GetParam();
    const std::optional<QString> error =
        map.setRegion(MapRegion{QGeoCoordinate(c.latitude, c.longitude), MapSpan{c.latitudeDelta, c.longitudeDelta}}, true);
    // A refused region returns an error text beginning with "Invalid Region" and leaves the
    // previous region in place.
    EXPECT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QStringLiteral("Invalid Region"))) << error->toStdString();
    EXPECT_DOUBLE_EQ(map.region().center.latitude(), 35.05);
    EXPECT_DOUBLE_EQ(map.region().span.longitudeDelta, 0.02);
}

// Used as a latitude that compares false with every bound, so the region check must still refuse
// it.
const double kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Regions, SystemMapRegionTest,
                         ::testing::Values(RegionCase{"LatitudeAboveNinety", 91, 118, 0.01, 0.01},
                                           RegionCase{"LongitudeBeyond180", 35, 181, 0.01, 0.01},
                                           RegionCase{"NotANumber", kNan, 118, 0.01, 0.01},
                                           RegionCase{"NegativeSpan", 35, 118, -0.01, 0.01},
                                           RegionCase{"SpanWiderThanTheEarth", 35, 118, 0.01, 400}),
                         [](const ::testing::TestParamInfo<RegionCase> &info) { return std::string(info.param.name); });

TEST_F(SystemMapViewTest, AValidRegionIsTakenAndPlacesStandWhereTheRegionPutsThem)
{
    // An empty optional means the region was accepted. Because it is animated, the test waits for
    // the animation to end before reading screen points.
    EXPECT_FALSE(map.setRegion(MapRegion{QGeoCoordinate(35.06, 118.36), MapSpan{0.01, 0.01}}, true).has_value());
    EXPECT_DOUBLE_EQ(map.region().center.latitude(), 35.06);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !map.isAnimating(); }));
    auto centre = std::make_shared<MapAnnotation>(QGeoCoordinate(35.06, 118.36), QStringLiteral("沂蒙路"));
    auto north = std::make_shared<MapAnnotation>(QGeoCoordinate(35.062, 118.36));
    map.addAnnotation(centre);
    map.addAnnotation(north);
    const QPointF middle = map.pointForCoordinate(centre->coordinate());
    // The region's centre coordinate maps to the middle of the 375 × 500 widget, (187.5, 250).
    EXPECT_NEAR(middle.x(), 187.5, 0.01);
    EXPECT_NEAR(middle.y(), 250, 0.01);
    // A point 0.002 degrees further north gets a smaller y.
    EXPECT_LT(map.pointForCoordinate(north->coordinate()).y(), middle.y()) << "north is up";
    // A pin's needle tip stands on its point.
    MapAnnotationView *pin = map.viewForAnnotation(centre);
    ASSERT_TRUE(pin);
    // QRect::bottom() is top + height − 1, so adding 1 gives the pin's lower edge, which must lie
    // on the point's y of 250.
    EXPECT_EQ(pin->geometry().bottom() + 1, 250);
}

TEST_F(SystemMapViewTest, ATapSelectsAMarkWithItsCalloutAndTheBackdropDeselectsIt)
{
    auto place = std::make_shared<MapAnnotation>(QGeoCoordinate(35.05, 118.35), QStringLiteral("临沂市兰山区沂蒙路10号"));
    map.addAnnotation(place);
    MapAnnotationView *view = map.viewForAnnotation(place);
    ASSERT_TRUE(view);
    // The first tap selects the mark, tells the delegate once and shows the place's title in the
    // callout.
    tap(view, view->rect().center());
    EXPECT_EQ(map.selectedAnnotation(), place);
    EXPECT_EQ(delegate.selected, 1);
    EXPECT_EQ(map.calloutText(), QStringLiteral("临沂市兰山区沂蒙路10号"));
    // Tapping the already selected mark makes no second selection call.
    tap(view, view->rect().center());
    EXPECT_EQ(delegate.selected, 1) << "the selected mark again changes nothing";
    // A tap on empty map at (20, 20) deselects, tells the delegate once and clears the callout
    // text.
    tap(&map, QPoint(20, 20));
    EXPECT_FALSE(map.selectedAnnotation());
    EXPECT_EQ(delegate.deselected, 1);
    EXPECT_TRUE(map.calloutText().isEmpty());
}

// A callout beside a pin near the map's edge, or longer than the map is wide, stays whole inside it.
TEST_F(SystemMapViewTest, ACalloutStaysWholeInsideTheMap)
{
    const struct
    {
        const char *name;
        QGeoCoordinate point;
        QString title;
    } cases[] = {
        {"near the left edge", QGeoCoordinate(35.05, 118.3405), QStringLiteral("临沂市兰山区沂蒙路与金雀山路交汇处向北50米")},
        {"near the right edge", QGeoCoordinate(35.05, 118.3595), QStringLiteral("临沂市兰山区沂蒙路与金雀山路交汇处向北50米")},
        {"wider than the map", QGeoCoordinate(35.05, 118.35),
         QStringLiteral("临沂市兰山区沂蒙路与金雀山路交汇处向北50米路东临沂市兰山区沂蒙路与金雀山路交汇处向北50米路东")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto place = std::make_shared<MapAnnotation>(c.point, c.title);
        map.addAnnotation(place);
        MapAnnotationView *view = map.viewForAnnotation(place);
        ASSERT_TRUE(view);
        tap(view, view->rect().center());
        ASSERT_EQ(map.calloutText(), c.title);
        auto *callout = map.findChild<QLabel *>(QStringLiteral("mapCallout"));
        ASSERT_TRUE(callout);
        EXPECT_TRUE(map.rect().contains(callout->geometry())) << "callout at " << callout->geometry().x() << "," << callout->geometry().y() << " "
                                                               << callout->width() << "x" << callout->height();
        // A wrapping label needs heightForWidth at its actual width. A label that does not wrap
        // needs its size hint.
        const int needed = callout->wordWrap() ? callout->heightForWidth(callout->width()) : callout->sizeHint().height();
        // Only a label that does not wrap must be at least as wide as its size hint; a wrapping
        // label may be narrower.
        EXPECT_GE(callout->width(), callout->wordWrap() ? 0 : callout->sizeHint().width()) << "the whole title fits";
        EXPECT_GE(callout->height(), needed) << "every line of the title shows";
        // The place is removed so the next case starts with a single pin on the map.
        map.removeAnnotation(place);
    }
}

TEST_F(SystemMapViewTest, ViewsAreReusedByTheirIdentifier)
{
    auto first = std::make_shared<MapAnnotation>(QGeoCoordinate(35.05, 118.35));
    map.addAnnotation(first);
    MapAnnotationView *view = map.viewForAnnotation(first);
    // Removing the place puts its view into the reuse queue under "p".
    map.removeAnnotation(first);
    auto second = std::make_shared<MapAnnotation>(QGeoCoordinate(35.051, 118.351));
    map.addAnnotation(second);
    // The delegate's dequeue returns the same widget, now bound to the second place, and only the
    // second place remains on the map.
    EXPECT_EQ(delegate.reused, 1);
    EXPECT_EQ(map.viewForAnnotation(second), view);
    EXPECT_EQ(view->annotation(), second);
    EXPECT_EQ(map.annotations().size(), 1);
}

TEST_F(SystemMapViewTest, TheUserPositionIsTheMapsOwnDotAndNeverSelected)
{
    // The user's location becomes an annotation of the map's own. The delegate is never asked for
    // its view, and tapping it never selects it.
    map.setShowsUserLocation(true);
    map.setUserLocation(QGeoCoordinate(35.05, 118.35));
    ASSERT_EQ(map.annotations().size(), 1);
    EXPECT_EQ(delegate.asked, 0) << "the delegate is not asked for the user's dot";
    MapAnnotationView *dot = map.viewForAnnotation(map.annotations().first());
    ASSERT_TRUE(dot);
    tap(dot, dot->rect().center());
    EXPECT_FALSE(map.selectedAnnotation());
    // Moving the location keeps a single annotation for it instead of adding one for each
    // position.
    map.setUserLocation(QGeoCoordinate(35.051, 118.351));
    EXPECT_EQ(map.annotations().size(), 1) << "one dot, moved";
    // With places added after it, the dot of the old position goes and the places stay.
    auto store = std::make_shared<MapAnnotation>(QGeoCoordinate(35.049, 118.349));
    map.addAnnotation(store);
    map.setUserLocation(QGeoCoordinate(35.052, 118.352));
    int shown = 0;
    // Only the new user dot and the store stay visible. The old position's dot is either gone or
    // hidden.
    for (const MapAnnotationView *view : map.findChildren<MapAnnotationView *>()) {
        if (view->isVisibleTo(&map))
            ++shown;
    }
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(map.annotations().size(), 2);
    ASSERT_TRUE(map.viewForAnnotation(store));
    EXPECT_TRUE(map.viewForAnnotation(store)->isVisibleTo(&map));
    // The test does not assume an order in annotations(), so the user annotation is taken as
    // whichever one is not the store.
    const std::shared_ptr<MapAnnotation> user = map.annotations().first() == store ? map.annotations().last() : map.annotations().first();
    const QPoint at = map.viewForAnnotation(user)->geometry().center();
    const QPoint expected = map.pointForCoordinate(QGeoCoordinate(35.052, 118.352)).toPoint();
    // A distance of up to 2 pixels allows for rounding the dot's geometry to whole pixels.
    EXPECT_LE((at - expected).manhattanLength(), 2) << at.x() << "," << at.y() << " for " << expected.x() << "," << expected.y();
}

// Where a mark stands in the stacking of the map's children (higher: nearer the top).
int stackIndex(const SystemMapView &map, const QWidget *view)
{
    // Qt keeps children() in stacking order, with later entries drawn above earlier ones, so a
    // larger index means nearer the top. A widget that is not a child of the map gives -1.
    return int(map.children().indexOf(const_cast<QWidget *>(view)));
}

TEST_F(SystemMapViewTest, TheUserDotStandsAboveThePlacesAroundItAndACalloutViewAboveAll)
{
    map.setShowsUserLocation(true);
    map.setUserLocation(QGeoCoordinate(35.05, 118.35));
    auto near = std::make_shared<MapAnnotation>(QGeoCoordinate(35.0501, 118.3501));
    auto other = std::make_shared<MapAnnotation>(QGeoCoordinate(35.0502, 118.3502));
    map.addAnnotation(near);
    map.addAnnotation(other);
    const MapAnnotationView *dot = map.viewForAnnotation(map.annotations().first());
    MapAnnotationView *nearView = map.viewForAnnotation(near);
    MapAnnotationView *otherView = map.viewForAnnotation(other);
    // The user's dot stays above places even when they are added after it.
    EXPECT_GT(stackIndex(map, dot), stackIndex(map, nearView)) << "places added after it stay below the user's dot";
    EXPECT_GT(stackIndex(map, dot), stackIndex(map, otherView));
    EXPECT_GT(stackIndex(map, otherView), stackIndex(map, nearView)) << "the place added last on top of its equals";
    // Selecting a place lifts it above the other places, but it still stays below the user's dot.
    map.selectAnnotation(near, false);
    EXPECT_GT(stackIndex(map, nearView), stackIndex(map, otherView)) << "the selected mark on top of its equals";
    EXPECT_GT(stackIndex(map, dot), stackIndex(map, nearView));

    auto bubble = std::make_shared<MapAnnotation>(QGeoCoordinate(35.0501, 118.3501));
    // A delegate that gives each place a plain view with the highest z priority.
    struct BubbleDelegate : QObject, SystemMapViewDelegate
    {
        MapAnnotationView *mapViewViewForAnnotation(SystemMapView *m, const std::shared_ptr<MapAnnotation> &a) override
        {
            auto *view = new MapAnnotationView(a, QStringLiteral("bubble"), m);
            view->setZPriority(MapAnnotationView::kZPriorityMax);
            return view;
        }
    } bubbles;
    // The test delegate is restored at the end, so the map is not left pointing at this block's
    // local delegate.
    map.setDelegate(&bubbles);
    map.addAnnotation(bubble);
    // A view with kZPriorityMax goes above the user's dot.
    EXPECT_GT(stackIndex(map, map.viewForAnnotation(bubble)), stackIndex(map, dot)) << "a callout view over the user's dot";
    map.setDelegate(&delegate);
}

struct WheelCase
{
    const char *name;
    // Positive notches zoom in and negative notches zoom out. Span is the expected latitude and
    // longitude delta afterwards.
    int notches;
    double span;
};

class SystemMapWheelTest : public SystemMapViewTest, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(SystemMapWheelTest, TheWheelZoomsAboutTheCentreAsAPinchDoes)
{
    const WheelCase &c = GetParam();
    const QPointF at(100, 100);
    for (int i = 0; i < std::abs(c.notches); ++i) {
        // Each event carries 120 units of vertical angle delta, one standard wheel notch. It is
        // placed at (100, 100) rather than at the centre, which the centre checks below rely on.
        QWheelEvent wheel(at, map.mapToGlobal(at), QPoint(), QPoint(0, c.notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&map, &wheel);
    }
    EXPECT_NEAR(map.region().span.latitudeDelta, c.span, 1e-9);
    EXPECT_NEAR(map.region().span.longitudeDelta, c.span, 1e-9);
    // The zoom keeps the region's centre even though the wheel was off centre.
    EXPECT_DOUBLE_EQ(map.region().center.latitude(), 35.05);
    EXPECT_DOUBLE_EQ(map.region().center.longitude(), 118.35);
}

INSTANTIATE_TEST_SUITE_P(Wheel, SystemMapWheelTest,
                         ::testing::Values(WheelCase{"InOneNotch", 1, 0.016}, WheelCase{"OutOneNotch", -1, 0.025},
                                           WheelCase{"InToAStreetAtMost", 12, 0.002}, WheelCase{"OutToAProvinceAtMost", -40, 20.0}),
                         [](const ::testing::TestParamInfo<WheelCase> &info) { return std::string(info.param.name); });

} // namespace

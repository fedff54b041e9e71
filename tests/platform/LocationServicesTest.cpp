/*
 * Tests the simulated location manager and the offline reverse geocoder. A manager, started the
 * way the home page starts it, reports its permission answer to a recording delegate, then either
 * positions or failures. A settings value can move the simulated phone or turn location services
 * off. Tests can also inject positions and failures by script, and these reach only managers that
 * are updating. Geocoder::lookUp is checked against a table of places. The object form is checked
 * to answer later, to let a scripted answer win, and to stay silent once it is destroyed.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/AppSettings.h"
#include "platform/Geocoder.h"
#include "platform/LocationManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A delegate that writes down what its manager tells it.
class RecordingDelegate : public QObject, public LocationManagerDelegate
{
public:
    void locationManagerDidChangeAuthorizationStatus(LocationManager *, int status) override { statuses << status; }
    void locationManagerDidUpdateLocations(LocationManager *, const QList<QGeoCoordinate> &locations) override
    {
        updates << locations;
    }
    void locationManagerDidFailWithError(LocationManager *, const QString &error) override { failures << error; }

    QList<int> statuses;
    QList<QList<QGeoCoordinate>> updates;
    QStringList failures;
};

class LocationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings and simulation state are shared by every test, so both are reset before and
        // after each test to keep one test's setting or script out of the next.
        AppSettings::shared().reload();
        LocationManager::resetSimulation();
    }
    void TearDown() override
    {
        AppSettings::shared().reload();
        LocationManager::resetSimulation();
    }

    // A manager started as the home page starts it: permission asked, then updates.
    std::unique_ptr<LocationManager> started(RecordingDelegate &delegate)
    {
        auto manager = std::make_unique<LocationManager>();
        manager->setDelegate(&delegate);
        manager->setDesiredAccuracy(LocationManager::kDesiredAccuracyBest);
        manager->setDistanceFilter(10);
        // Permission is asked before updates start, which is the order the home page uses.
        manager->requestWhenInUseAuthorization();
        manager->startUpdatingLocation();
        return manager;
    }

    RecordingDelegate delegate;
};

TEST_F(LocationManagerTest, WithoutASettingThePhoneReportsAPointIn临沂市AfterThePermission)
{
    auto manager = started(delegate);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !delegate.updates.isEmpty(); }));
    // Exactly one status change is expected, with no other statuses recorded before or after it.
    EXPECT_EQ(delegate.statuses, QList<int>{LocationManager::AuthorizedWhenInUse});
    // Only the last coordinate of the first delivered batch is compared.
    EXPECT_EQ(delegate.updates.first().last(), LocationManager::defaultPosition());
    EXPECT_TRUE(delegate.failures.isEmpty());
    EXPECT_EQ(manager->distanceFilter(), 10);
    const Geocoder::Answer answer = Geocoder::lookUp(LocationManager::defaultPosition());
    ASSERT_EQ(answer.placemarks.size(), 1);
    EXPECT_EQ(answer.placemarks.first().locality, QStringLiteral("临沂市"));
}

TEST_F(LocationManagerTest, ThePositionSettingMovesThePhone)
{
    // The spaces around the numbers are expected to be trimmed away. resetSimulation follows so
    // the new setting is read before a manager starts.
    AppSettings::shared().setValue(LocationManager::kLocationSetting, QStringLiteral(" 36.65, 117.12 "));
    LocationManager::resetSimulation();
    auto manager = started(delegate);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !delegate.updates.isEmpty(); }));
    EXPECT_EQ(delegate.updates.first().last(), QGeoCoordinate(36.65, 117.12));
    EXPECT_EQ(manager->location(), QGeoCoordinate(36.65, 117.12));
}

TEST_F(LocationManagerTest, OffTurnsLocationServicesOffAndAStartFails)
{
    AppSettings::shared().setValue(LocationManager::kLocationSetting, QStringLiteral("off"));
    LocationManager::resetSimulation();
    // The switch is seen at once, before any manager is created.
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    auto manager = started(delegate);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !delegate.failures.isEmpty(); }));
    EXPECT_TRUE(delegate.updates.isEmpty());
}

TEST_F(LocationManagerTest, AMalformedSettingKeepsTheDefaultPosition)
{
    AppSettings::shared().setValue(LocationManager::kLocationSetting, QStringLiteral("north of here"));
    LocationManager::resetSimulation();
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
    // A value that does not parse leaves services on and the phone at the default position.
    EXPECT_EQ(LocationManager::simulatedPosition(), LocationManager::defaultPosition());
}

TEST_F(LocationManagerTest, ARefusedPermissionReportsAFailureAndNoPosition)
{
    LocationManager::setAuthorizationAnswer(LocationManager::Denied);
    auto manager = started(delegate);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !delegate.failures.isEmpty(); }));
    EXPECT_EQ(delegate.failures.first(), LocationManager::kErrorDenied);
    EXPECT_EQ(delegate.statuses, QList<int>{LocationManager::Denied});
    EXPECT_TRUE(delegate.updates.isEmpty());
}

TEST_F(LocationManagerTest, ScriptedFailuresAndPositionsReachOnlyUpdatingManagers)
{
    // With no simulated position, the started manager gets nothing by itself, so only the update
    // scripted below can arrive.
    LocationManager::setSimulatedPosition(std::nullopt);
    auto manager = started(delegate);
    RecordingDelegate stoppedDelegate;
    // This manager has a delegate but never starts updating, so it must receive neither the
    // scripted failure nor the scripted positions.
    LocationManager stopped;
    stopped.setDelegate(&stoppedDelegate);
    // Runs queued work from the start so the permission answer and the start have settled before
    // anything is scripted.
    ScreenDriver::processEvents();
    LocationManager::simulateFailure();
    LocationManager::simulateUpdate({QGeoCoordinate(35.1, 118.3), QGeoCoordinate(35.2, 118.4)});
    // Checked without waiting, so both scripted calls are expected to reach the delegate before
    // they return.
    EXPECT_EQ(delegate.failures, QStringList{LocationManager::kErrorLocationUnknown});
    ASSERT_EQ(delegate.updates.size(), 1);
    // With two coordinates in one update, location() is the last of them.
    EXPECT_EQ(manager->location(), QGeoCoordinate(35.2, 118.4));
    EXPECT_TRUE(stoppedDelegate.updates.isEmpty());
    EXPECT_TRUE(stoppedDelegate.failures.isEmpty());
}

TEST_F(LocationManagerTest, ADelegateThatWentAwayIsNotCalled)
{
    auto gone = std::make_unique<RecordingDelegate>();
    auto manager = started(*gone);
    gone.reset();
    ScreenDriver::processEvents(20);
    LocationManager::simulateUpdate({QGeoCoordinate(35.1, 118.3)});
    // The delegate is expected to be cleared once its object is destroyed, so the scripted update
    // has nobody to call.
    EXPECT_EQ(manager->delegate(), nullptr);
}

struct GeocodeCase
{
    const char *name;
    double latitude;
    double longitude;
    const char *locality;
    const char *province;
};

class GeocoderTableTest : public ::testing::TestWithParam<GeocodeCase>
{
};

TEST_P(GeocoderTableTest, AnswersTheCityWhoseCentreIsNearest)
{
    const GeocodeCase &c = GetParam();
    const Geocoder::Answer answer = Geocoder::lookUp(QGeoCoordinate(c.latitude, c.longitude));
    // An empty locality marks a place with no city, where the lookup must give no placemark and
    // the no-result error.
    if (!*c.locality) {
        EXPECT_TRUE(answer.placemarks.isEmpty());
        EXPECT_EQ(answer.error, Geocoder::kErrorNoResult);
        return;
    }
    ASSERT_EQ(answer.placemarks.size(), 1);
    EXPECT_EQ(answer.placemarks.first().locality, QString::fromUtf8(c.locality));
    EXPECT_EQ(answer.placemarks.first().administrativeArea, QString::fromUtf8(c.province));
    EXPECT_TRUE(answer.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, GeocoderTableTest,
    ::testing::Values(GeocodeCase{"LinyiCentre", 35.1041, 118.3564, "临沂市", "山东省"},
                      GeocodeCase{"LinyiSuburb", 35.30, 118.50, "临沂市", "山东省"},
                      GeocodeCase{"Jinan", 36.66, 117.05, "济南市", "山东省"},
                      GeocodeCase{"Beijing", 39.95, 116.30, "北京市", "北京市"},
                      GeocodeCase{"YellowSea", 35.0, 123.5, "", ""}, GeocodeCase{"Pacific", 0.0, -150.0, "", ""}),
    [](const ::testing::TestParamInfo<GeocodeCase> &info) { return std::string(info.param.name); });

TEST(GeocoderTest, AnswersLaterAndScriptedAnswersWin)
{
    Geocoder geocoder;
    QList<Placemark> places;
    bool answered = false;
    geocoder.reverseGeocodeLocation(QGeoCoordinate(36.65, 117.12), [&](const QList<Placemark> &found, const QString &) {
        places = found;
        answered = true;
    });
    // The callback has not run by the time the call returns; it arrives later from the event loop.
    EXPECT_FALSE(answered);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return answered; }));
    ASSERT_EQ(places.size(), 1);
    EXPECT_EQ(places.first().locality, QStringLiteral("济南市"));

    Geocoder::setScriptedAnswer(Geocoder::Answer{{Placemark{QString(), QStringLiteral("上海市"), QString()}}, QString()});
    answered = false;
    geocoder.reverseGeocodeLocation(QGeoCoordinate(36.65, 117.12), [&](const QList<Placemark> &found, const QString &) {
        places = found;
        answered = true;
    });
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return answered; }));
    // The scripted answer is cleared before the assertions, so one that fails cannot leave it in
    // force for later tests.
    Geocoder::setScriptedAnswer(std::nullopt);
    ASSERT_EQ(places.size(), 1);
    EXPECT_TRUE(places.first().locality.isEmpty());
    EXPECT_EQ(places.first().administrativeArea, QStringLiteral("上海市"));
}

TEST(GeocoderTest, NoAnswerArrivesAfterTheGeocoderWentAway)
{
    bool answered = false;
    {
        Geocoder geocoder;
        geocoder.reverseGeocodeLocation(QGeoCoordinate(35.1, 118.35),
                                        [&](const QList<Placemark> &, const QString &) { answered = true; });
    }
    // The lambda captures a flag that outlives the geocoder, so the check below can show that no
    // callback ran after the geocoder was destroyed.
    ScreenDriver::processEvents(20);
    EXPECT_FALSE(answered);
}

} // namespace

/*
 * Checks how a nearby-list row fills its labels and star images from a store model, and how the
 * nearby screen reacts to taps and scrolling. NearbyCellTest builds one bare cell and clears the
 * shared user location before and after each test, because the distance text reads that global.
 * Star, distance and tap checks are table-driven gtest value parameters, and each case's name
 * field becomes its test name. Tap and reuse tests go through NearbyFixture instead, which sets
 * server replies and shows the nearby screen inside a navigation stack.
 */
#include "NearbyFixture.h"

#include "support/QtPrinters.h"

#include "common/NearbyCell.h"
#include "core/LocationConverter.h"
#include "discovery/MapViewController.h"
#include "discovery/NearbyView.h"
#include "model/GlobalData.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QJsonArray>
#include <QLabel>

#include <memory>

namespace {

class NearbyCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An invalid QGeoCoordinate means no user position, so a position left by an earlier test
        // cannot put a distance into the label; TearDown repeats this so nothing leaks forward.
        GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate());
        cell = std::make_unique<NearbyCell>();
        // A fixed width and the cell's own row height give the elision and label-position checks
        // stable geometry.
        cell->resize(375, int(NearbyCell::kRowHeight));
    }
    void TearDown() override { GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate()); }

    static StoreInfoModel store()
    {
        // Store 1001 from the fixture; tests copy it and change single fields, and the assertions
        // rely on its fixture values such as 192 reviews, 1873 trades and a price of 58.
        return StoreInfoModel(NearbyFixture::store(QStringLiteral("1001"), QStringLiteral("老沂蒙火锅")));
    }
    // Counts the grade label's images with the given name; the filled "star" and empty "star_k"
    // counts must add up to five.
    int imagesNamed(const QString &name) const { return int(cell->gradeLable()->imageNames().count(name)); }

    std::unique_ptr<NearbyCell> cell;
};

// One rating case: star is the raw text put into the model, and full is how many of the five
// images should be filled.
struct StarCase
{
    const char *name;
    const char *star;
    int full;
};

class NearbyStarTest : public NearbyCellTest, public ::testing::WithParamInterface<StarCase>
{
};

TEST_P(NearbyStarTest, DrawsFiveStarsWithTheRoundedRatingFull)
{
    const StarCase &c = GetParam();
    StoreInfoModel shown = store();
    shown.setStar(QString::fromUtf8(c.star));
    // The second argument true asks the cell to show the distance, as the layout test below
    // contrasts with false.
    cell->setData(shown, true);
    EXPECT_EQ(cell->gradeLable()->imageNames().size(), 5);
    EXPECT_EQ(imagesNamed(QStringLiteral("star")), c.full);
    EXPECT_EQ(imagesNamed(QStringLiteral("star_k")), 5 - c.full);
    // The review count follows a leading space in the grade label's text whatever the rating is.
    EXPECT_EQ(cell->gradeLable()->text(), QStringLiteral(" 192评价"));
}

// The cases trace rounding and clamping: 4.6 gives 5, 4.5 gives 4 and 3.5 gives 4, 7 and 1e30
// clamp to 5, and -2, text without a number or an empty string give no filled star.
INSTANTIATE_TEST_SUITE_P(Ratings, NearbyStarTest,
                         ::testing::Values(StarCase{"FourPointSixIsFive", "4.6", 5}, StarCase{"ZeroIsNone", "0", 0},
                                           StarCase{"FourPointFiveIsFourHalvesToEven", "4.5", 4},
                                           StarCase{"ThreePointFiveIsFour", "3.5", 4}, StarCase{"AboveFiveIsFive", "7", 5},
                                           StarCase{"AHugeRatingIsFive", "1e30", 5}, StarCase{"ANegativeRatingIsNone", "-2", 0},
                                           StarCase{"NoNumberIsNone", "好评", 0}, StarCase{"EmptyIsNone", "", 0}),
                         [](const ::testing::TestParamInfo<StarCase> &info) { return std::string(info.param.name); });

struct DistanceCase
{
    const char *name;
    double metres; // from the store's point; negative: no user position
    // false clears the store's latitude and longitude to nullopt instead of setting them.
    bool hasPoint;
    const char *text;
};

class NearbyDistanceTest : public NearbyCellTest, public ::testing::WithParamInterface<DistanceCase>
{
};

TEST_P(NearbyDistanceTest, ShowsMetresKilometresOrNothing)
{
    const DistanceCase &c = GetParam();
    StoreInfoModel shown = store();
    // The store fields hold this point with six decimals, and the user is placed relative to its
    // bd09ToWgs84 conversion, so the cell has to convert back the same way for the distance to
    // come out as metres.
    const LocationConverter::Coordinate bd{35.065, 118.356};
    if (c.hasPoint) {
        shown.setLatitude(QString::number(bd.latitude, 'f', 6));
        shown.setLongitude(QString::number(bd.longitude, 'f', 6));
    } else {
        shown.setLatitude(std::nullopt);
        shown.setLongitude(std::nullopt);
    }
    const LocationConverter::Coordinate wgs = LocationConverter::bd09ToWgs84(bd);
    // Moving the converted point metres due east (azimuth 90) puts the user exactly that far away;
    // a negative metres value leaves the position invalid.
    GlobalData::sharedInstance()->setUserLocation(
        c.metres < 0 ? QGeoCoordinate() : QGeoCoordinate(wgs.latitude, wgs.longitude).atDistanceAndAzimuth(c.metres, 90));
    cell->setData(shown, true);
    EXPECT_FALSE(cell->distanceLable()->isHidden());
    EXPECT_EQ(cell->distanceLable()->text(), QString::fromUtf8(c.text));
}

// 999.994 m stays in metres with two decimals as 999.99m, 1000 switches to 1.00km, and 12346
// rounds to 12.35km; a missing user position and a missing store point both give --km.
INSTANTIATE_TEST_SUITE_P(Distances, NearbyDistanceTest,
                         ::testing::Values(DistanceCase{"JustUnderAKilometre", 999.994, true, "999.99m"},
                                           DistanceCase{"OneKilometre", 1000.0, true, "1.00km"},
                                           DistanceCase{"TwelveKilometres", 12346.0, true, "12.35km"},
                                           DistanceCase{"NoUserPosition", -1, true, "--km"},
                                           DistanceCase{"NoStorePoint", 500, false, "--km"}),
                         [](const ::testing::TestParamInfo<DistanceCase> &info) { return std::string(info.param.name); });

// A latitude that does not parse must not be taken as 0, which would give a valid-looking distance
// from the wrong place; --km is expected instead.
TEST_F(NearbyCellTest, AStoreWithAnUnreadablePointIsNotMeasuredFromZero)
{
    StoreInfoModel shown = store();
    shown.setLatitude(QStringLiteral("北纬"));
    shown.setLongitude(QStringLiteral("118.35"));
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.35));
    cell->setData(shown, true);
    EXPECT_EQ(cell->distanceLable()->text(), QStringLiteral("--km"));
}

// The second half reuses the same cell with an empty model, so it also proves old values are
// cleared while the fixed words around each number stay.
TEST_F(NearbyCellTest, ShowsTheStoreAndKeepsTheFixedWordsOfMissingValues)
{
    StoreInfoModel shown = store();
    shown.setImgURLList({QStringLiteral("http://127.0.0.1:9/static/stores/1001.jpg"), QStringLiteral("http://127.0.0.1:9/b.jpg")});
    cell->setData(shown, true);
    EXPECT_EQ(cell->storeNameLabel()->text(), QStringLiteral("老沂蒙火锅"));
    EXPECT_EQ(cell->storeNameLabel()->colorAt(0), QColor(51, 51, 51));
    EXPECT_EQ(cell->countLable()->text(), QStringLiteral("1873笔交易"));
    EXPECT_EQ(cell->priceLable()->text(), QStringLiteral("人均￥58"));
    // Only the first URL of the list is loaded, and the placeholder image name is kept until the
    // picture has arrived.
    EXPECT_EQ(cell->imgView()->imageUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/static/stores/1001.jpg")));
    EXPECT_EQ(cell->imgView()->imageName(), QStringLiteral("zhanweitu_200")) << "the placeholder until the picture arrives";

    StoreInfoModel bare;
    cell->setData(bare, true);
    EXPECT_EQ(cell->imgView()->imageName(), QStringLiteral("zhanweitu_200"));
    EXPECT_EQ(cell->storeNameLabel()->text(), QString());
    EXPECT_EQ(cell->countLable()->text(), QStringLiteral("笔交易"));
    EXPECT_EQ(cell->priceLable()->text(), QStringLiteral("人均￥"));
    EXPECT_EQ(cell->gradeLable()->text(), QStringLiteral(" 评价"));
}

// The name is elided in the middle, so the check looks for both ends and the … character rather
// than an exact string.
TEST_F(NearbyCellTest, ALongNameIsCutInTheMiddle)
{
    StoreInfoModel shown = store();
    shown.setStoreName(QStringLiteral("临沂市兰山区沂蒙路老沂蒙火锅旗舰店第一分店二楼大厅包间"));
    cell->setData(shown, true);
    const QString visible = cell->storeNameLabel()->visibleText();
    EXPECT_TRUE(visible.contains(QStringLiteral("…")));
    EXPECT_TRUE(visible.startsWith(QStringLiteral("临沂市")));
    EXPECT_TRUE(visible.endsWith(QStringLiteral("包间")));
}

// With the distance on, the price sits above the trade count and the distance shares the count's
// row; with it off, the distance hides, the price drops to the count's row, and the picture keeps
// its 8,8,101,76 frame.
TEST_F(NearbyCellTest, WithoutTheDistanceThePriceSitsBesideTheTrades)
{
    cell->setData(store(), true);
    EXPECT_LT(cell->priceLable()->y(), cell->countLable()->y()) << "with the distance the price sits by the stars";
    EXPECT_EQ(cell->distanceLable()->y(), cell->countLable()->y());
    cell->setData(store(), false);
    EXPECT_TRUE(cell->distanceLable()->isHidden());
    EXPECT_EQ(cell->priceLable()->y(), cell->countLable()->y());
    EXPECT_FALSE(cell->needDis());
    EXPECT_EQ(cell->imgView()->geometry(), QRect(8, 8, 101, 76));
}

struct TapCase
{
    const char *name;
    const char *address;
    const char *coordinate;
    // An empty string means the screen must stay on the nearby list and show a HUD text.
    const char *opens; // "map", "store" or "" (nothing, a HUD text)
};

class NearbyRowTapTest : public NearbyFixture, public ::testing::WithParamInterface<TapCase>
{
};

TEST_P(NearbyRowTapTest, ARowOpensTheMapTheStoreOrNothing)
{
    const TapCase &c = GetParam();
    QJsonObject shown = store(QStringLiteral("1029"), QStringLiteral("安心家政"));
    shown.insert(QStringLiteral("address"), QString::fromUtf8(c.address));
    shown.insert(QStringLiteral("coordinate"), QString::fromUtf8(c.coordinate));
    // The reply holds a single store, so tapping row 0 is sure to hit it.
    server.setReply(QStringLiteral("getTypeSearchList"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), QJsonArray{shown}}}));
    showNearby();
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 0)));
    // Lets the tap's queued handling run before the top of the navigation stack is inspected.
    ScreenDriver::processEvents(50);
    const QString opens = QString::fromUtf8(c.opens);
    if (opens == QLatin1String("map")) {
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<MapViewController *>(nav->topViewController()); }));
        auto *map = qobject_cast<MapViewController *>(nav->topViewController());
        EXPECT_EQ(map->storeInfo().storeId(), QStringLiteral("1029"));
        EXPECT_EQ(map->title(), QStringLiteral("安心家政"));
    } else if (opens == QLatin1String("store")) {
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
        EXPECT_EQ(qobject_cast<QVRStoreDetailViewController *>(nav->topViewController())->storeId(), QStringLiteral("1029"));
    } else {
        // No screen is pushed: the HUD shows and the nearby controller stays on top.
        EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("位置信息错误")));
        EXPECT_EQ(nav->topViewController(), nearby.data());
    }
}

// An address with a full point opens the map, and an address with an empty or half point shows the
// HUD; without an address the store page opens whatever the point holds.
INSTANTIATE_TEST_SUITE_P(Taps, NearbyRowTapTest,
                         ::testing::Values(TapCase{"AnAddressAndAPointOpenTheMap", "临沂市河东区蒙山大道8号", "118.397450,35.086549", "map"},
                                           TapCase{"AnAddressWithoutAPoint", "临沂市河东区蒙山大道8号", "", ""},
                                           TapCase{"AnAddressWithHalfAPoint", "临沂市河东区蒙山大道8号", "118.397450,", ""},
                                           TapCase{"NoAddressOpensTheStorePage", "", "118.397450,35.086549", "store"},
                                           TapCase{"NoAddressAndNoPointOpensTheStorePage", "", "", "store"}),
                         [](const ::testing::TestParamInfo<TapCase> &info) { return std::string(info.param.name); });

class NearbyRowReuseTest : public NearbyFixture
{
};

// Scrolling to the end of ten rows must leave at most nine row widgets, which shows cells are
// reused; row 9 must hold store 1010, the tenth of a page starting at 1001, with the 92 height and
// the distance flag set.
TEST_F(NearbyRowReuseTest, RowsAreReusedAsTheListScrolls)
{
    server.setReply(QStringLiteral("getTypeSearchList"), page(10));
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(9, 0)));
    EXPECT_LE(table()->cellWidgetCount(), 9);
    auto *last = qobject_cast<NearbyCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(9, 0)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->modal().storeId(), QStringLiteral("1010"));
    EXPECT_TRUE(last->needDis());
    EXPECT_EQ(last->height(), 92);
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table()).isEmpty());
}

} // namespace

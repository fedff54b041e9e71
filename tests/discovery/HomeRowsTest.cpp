/*
 * Tests the home page's rows against the fake server: row heights, the popular-store rows and
 * their distance text, the strip of recommended stores, the banners, the category items, the
 * search bar and the server switch. HomeRowsTest loads popular, recommended and banner answers
 * into the server before showHome builds the page. HomePagerTest places one pager row at the
 * bottom of the view and checks wheel and drag gestures over it. RecordingServices replaces the
 * shared app services for one test, so calls that switch to the nearby tab are recorded instead of
 * acted on. Parameterised suites cover distance formats, banner addresses and exclusive items.
 */
#include "HomeFixture.h"

#include "support/AllAnswered.h"
#include "support/QtPrinters.h"

#include "app/AppDelegate.h"
#include "common/AdCell.h"
#include "platform/PageControl.h"
#include "common/LastestActivityDetailedCell.h"
#include "core/AppServices.h"
#include "core/H5PageType.h"
#include "core/QVH5ViewController.h"
#include "core/LocationConverter.h"
#include "core/WebViewController.h"
#include "discovery/CategoryCell.h"
#include "discovery/MainNavView.h"
#include "discovery/MainView.h"
#include "discovery/NavLeftView.h"
#include "discovery/TodayActivityCell.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/PageView.h"
#include "platform/ScrollView.h"
#include "platform/SpeechRecognizerDialog.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyMsgViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Records what the screens hand to the nearby tab.
class RecordingServices : public AppServices
{
public:
    // Installing in the constructor and clearing in the destructor ties the replacement to the
    // local's scope. It must be created before the tap it should record.
    RecordingServices() { AppServices::setShared(this); }
    ~RecordingServices() override { AppServices::setShared(nullptr); }
    void changeToNearWithType(const QString &type) override { types << type; }
    void changeToNearWithKey(const QString &key) override { keys << key; }
    void postPaySuccessNotiDelay(const QString &) override {}
    QString successOrderID() const override { return {}; }
    void setSuccessOrderID(const QString &) override {}
    QStringList types;
    QStringList keys;
};

class HomeRowsTest : public HomeFixture
{
protected:
    // The home page with `count` popular stores and four recommended ones.
    void showHomeWithStores(int count)
    {
        // Popular stores get ids from 1001 upward, so popular index 1 is store "1002".
        QJsonArray popular;
        for (int i = 0; i < count; ++i)
            popular.append(store(QString::number(1001 + i), QStringLiteral("老沂蒙火锅%1").arg(i)));
        server.setReply(QStringLiteral("getPopularList"), listReply(popular));
        QJsonArray recommended;
        // Recommended stores get ids from 2001 upward, so the second one is "2002".
        for (int i = 0; i < 4; ++i)
            recommended.append(store(QString::number(2001 + i), QStringLiteral("名店%1").arg(i)));
        server.setReply(QStringLiteral("getRecommendStore"), listReply(recommended));
        showHome();
        // Waiting for both lists means their rows exist before the test reads them.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return home->mainView()->popularList().size() == count; }));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return home->mainView()->recommendList().size() == 4; }));
        // The categories' templates may come last and rebuild the category rows under the finger.
        ASSERT_TRUE(waitUntilAllAnswered());
    }
    TableView *table() const { return home->mainView()->tableView(); }
    // The server answers with three banners, each opening a web page.
    void answerThreeBanners()
    {
        QJsonArray banners;
        // All three banners point at the same https page, so tapping any of them opens a web page.
        for (const char *title : {"周末狂欢", "火锅节", "新店开业"})
            banners.append(QJsonObject{{QStringLiteral("title"), QString::fromUtf8(title)},
                                       {QStringLiteral("url"), QStringLiteral("https://pmq.example.com/static/banner/food")},
                                       {QStringLiteral("imageURL"), QString()}});
        server.setReply(QStringLiteral("getCarouselList"), listReply(banners));
    }
};

TEST_F(HomeRowsTest, RowHeightsOnA375PointScreen)
{
    // c is a third of the screen width after 16 points of margin: (375 - 16) / 3 ≈ 119.67.
    const qreal c = (375.0 - 16) / 3;
    // Row 0 is half the width: 375 / 2 = 187.5.
    EXPECT_DOUBLE_EQ(MainView::heightForRow(0, 375), 187.5);
    EXPECT_NEAR(MainView::heightForRow(1, 375), 146.7, 0.05);
    // Row 1 traced: 119.67 × 80 / 242 ≈ 39.56. Three of those make 118.68, and adding 8 and 20
    // gives about 146.68, which the line above rounds to 146.7.
    EXPECT_DOUBLE_EQ(MainView::heightForRow(1, 375), (c * 80 / 242) * 3 + 8 + 20);
    for (int row = 2; row <= 5; ++row)
        EXPECT_NEAR(MainView::heightForRow(row, 375), 103.1, 0.05) << row;
    EXPECT_NEAR(MainView::heightForRow(6, 375), 121.6, 0.05);
    EXPECT_EQ(MainView::heightForRow(7, 375), 105);
    EXPECT_EQ(MainView::heightForRow(8, 375), 85);
}

TEST_F(HomeRowsTest, AnEmptyListShowsOnePlaceholderRowThatOpensNothing)
{
    server.setReply(QStringLiteral("getPopularList"), listReply({}));
    showHome();
    ScreenDriver::processEvents(50);
    // An empty popular list still gives a row at index 7: seven fixed rows plus one placeholder.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 8);
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(7, 0)));
    auto *row = qobject_cast<LastestActivityDetailedCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(7, 0)));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->nodataImage()->isVisible());
    EXPECT_FALSE(row->storeNameLabel()->isVisible());
    driver->screenshot(QStringLiteral("home_empty"));
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(7, 0)));
    ScreenDriver::processEvents(20);
    // Tapping the placeholder leaves the home page on top of the stack.
    EXPECT_EQ(nav->topViewController(), home.data());
}

TEST_F(HomeRowsTest, PopularRowsShowTheStoreAndOpenItsPage)
{
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.35));
    showHomeWithStores(10);
    // Seven fixed rows plus ten popular stores make 17 rows. Popular index i sits at row 7 + i.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 17);
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(8, 0)));
    // Row 7 is read too, on the expectation that it is still in view once row 8 has been scrolled
    // to.
    auto *first = qobject_cast<LastestActivityDetailedCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(7, 0)));
    auto *second = qobject_cast<LastestActivityDetailedCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(8, 0)));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->titleLable()->isVisible());
    // Only the first popular row shows the title label.
    EXPECT_FALSE(second->titleLable()->isVisible());
    EXPECT_EQ(second->storeNameLabel()->text(), QStringLiteral("老沂蒙火锅1"));
    EXPECT_EQ(second->priceLabel()->text(), QStringLiteral("￥88"));
    EXPECT_EQ(second->shopPriceLabel()->text(), QStringLiteral("门市价:￥108"));
    EXPECT_TRUE(second->shopPriceLabel()->isStruckThrough(0));
    EXPECT_EQ(second->hasSoldLabel()->text(), QStringLiteral("已售1873份"));
    // An "m" ending means the distance is under 1000 m, following the distanceText cases below.
    EXPECT_TRUE(second->distanceLabel()->text().endsWith(QStringLiteral("m")));
    driver->screenshot(QStringLiteral("home_with_data"));
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(8, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
    // Row 8 is popular index 1, hence store id 1002.
    EXPECT_EQ(qobject_cast<QVRStoreDetailViewController *>(nav->topViewController())->storeId(), QStringLiteral("1002"));
}

// One distanceText case: the expected text when the user stands the given metres east of the
// store, or has no position.
struct DistanceCase
{
    const char *name;
    double metres;  // from the store's point; negative: no user position
    bool hasPoint;
    const char *text;
};

class DistanceTextTest : public ::testing::TestWithParam<DistanceCase>
{
};

TEST_P(DistanceTextTest, ShowsMetresKilometresOrNothing)
{
    const DistanceCase &c = GetParam();
    StoreInfoModel store;
    // The store's point is given in BD-09 coordinates and converted to WGS-84 before the user is
    // placed.
    const LocationConverter::Coordinate bd{35.065, 118.356};
    if (c.hasPoint) {
        store.setLatitude(QString::number(bd.latitude, 'f', 6));
        store.setLongitude(QString::number(bd.longitude, 'f', 6));
    }
    // Rounding to six decimals first matches the strings the store holds, so the user is measured
    // from the same point that distanceText reads.
    const LocationConverter::Coordinate wgs = LocationConverter::bd09ToWgs84(
        {QString::number(bd.latitude, 'f', 6).toDouble(), QString::number(bd.longitude, 'f', 6).toDouble()});
    // Azimuth 90 places the user due east. A negative distance leaves the position invalid.
    const QGeoCoordinate user = c.metres < 0 ? QGeoCoordinate() : QGeoCoordinate(wgs.latitude, wgs.longitude).atDistanceAndAzimuth(c.metres, 90);
    EXPECT_EQ(LastestActivityDetailedCell::distanceText(store, user), QString::fromUtf8(c.text));
}

// 999.994 m formats as "999.99m", while 1000 m switches to "1.00km". A missing user position or
// store point gives "--km".
INSTANTIATE_TEST_SUITE_P(Distances, DistanceTextTest,
                         ::testing::Values(DistanceCase{"JustUnderAKilometre", 999.994, true, "999.99m"},
                                           DistanceCase{"OneKilometre", 1000.0, true, "1.00km"},
                                           DistanceCase{"NoUserPosition", -1, true, "--km"},
                                           DistanceCase{"NoStorePoint", 500, false, "--km"}),
                         [](const ::testing::TestParamInfo<DistanceCase> &info) { return std::string(info.param.name); });

TEST(DistanceTextUnreadablePointTest, AStoreWithAnUnreadablePointIsNotMeasured)
{
    StoreInfoModel store;
    // A latitude that is not a number gives "--km" even though the longitude parses.
    store.setLatitude(QStringLiteral("北纬"));
    store.setLongitude(QStringLiteral("118.35"));
    EXPECT_EQ(LastestActivityDetailedCell::distanceText(store, QGeoCoordinate(35.06, 118.35)), QStringLiteral("--km"));
}

TEST_F(HomeRowsTest, TheStripTurnerCanAlwaysBeStopped)
{
    showHomeWithStores(1);
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(6, 0)));
    auto *strip = qobject_cast<TodayActivityCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(6, 0)));
    ASSERT_TRUE(strip);
    // The four recommended stores are expected to fill two pages of the strip.
    EXPECT_EQ(strip->pageCount(), 2);
    EXPECT_FALSE(strip->isTurning()) << "the strip waits for the list to come to rest";
    // Two addTimer posts followed by one removeTimer must leave the strip stopped. A single
    // removeTimer stops it however many starts came before.
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("addTimer"));
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("addTimer"));
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("removeTimer"));
    EXPECT_FALSE(strip->isTurning());
    // Three turn periods on the scaled clock. A timer left running would have moved the offset off
    // 0.
    QTest::qWait(Timer::scaledMilliseconds(TodayActivityCell::kTurnSeconds) * 3);
    EXPECT_EQ(strip->scrollView()->contentOffset().x(), 0.0) << "a turner left running moved the strip";

    // A direct addTimer call does start the turner. It goes to page 1 and wraps back to page 0.
    strip->addTimer();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return strip->currentPage() == 1; }, 2000));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return strip->currentPage() == 0; }, 2000)) << "back to the first page";
    // Stopping it here means no turn fires while TearDown destroys the window.
    strip->removeTimer();
}

TEST_F(HomeRowsTest, TheStripSlidesEachPageInHalfASecond)
{
    showHomeWithStores(1);
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(6, 0)));
    auto *strip = qobject_cast<TodayActivityCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(6, 0)));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->pageCount(), 2);
    // The first turn animates for 0.5 s. Once it rests, the offset is one page width and
    // animationSeconds is back to 0.
    strip->nextImage();
    EXPECT_DOUBLE_EQ(strip->scrollView()->animationSeconds(), 0.5);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return strip->currentPage() == 1 && !strip->scrollView()->isScrolling(); }));
    EXPECT_EQ(strip->scrollView()->contentOffset().x(), strip->scrollView()->width());
    EXPECT_EQ(strip->scrollView()->animationSeconds(), 0.0);
    // From the last page, nextImage resets the offset to 0 without animation, because the next
    // check reads it at once.
    strip->nextImage();
    EXPECT_EQ(strip->scrollView()->contentOffset().x(), 0.0) << "the last page jumps back at once";
}

TEST_F(HomeRowsTest, AStripPictureOpensItsStore)
{
    showHomeWithStores(1);
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(6, 0)));
    auto *strip = qobject_cast<TodayActivityCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(6, 0)));
    ASSERT_TRUE(strip);
    // Picture 1 belongs to the second recommended store, id 2002.
    ASSERT_TRUE(driver->tap(strip->imageList().at(1)));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
    EXPECT_EQ(qobject_cast<QVRStoreDetailViewController *>(nav->topViewController())->storeId(), QStringLiteral("2002"));
}

TEST_F(HomeRowsTest, TheFirstScrollOfTheShownPageStopsTheStripOnceAndItsRestStartsIt)
{
    showHomeWithStores(10);
    // Counting starts only once the list rests, so the settling after showHome is not counted.
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    QObject watcher;
    int removes = 0;
    int adds = 0;
    NotificationCenter::defaultCenter().addObserver(&watcher, QStringLiteral("removeTimer"), [&](const Notification &) { ++removes; });
    NotificationCenter::defaultCenter().addObserver(&watcher, QStringLiteral("addTimer"), [&](const Notification &) { ++adds; });
    // A short fling over the first category row, well clear of the end of the list.
    ASSERT_TRUE(driver->drag(table(), QPointF(187, 320), QPointF(187, 220), 8, true));
    // Right after the fling, the strip has been stopped once and not yet restarted.
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(adds, 0);
    // The restart comes only when the list comes to rest after the fling.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return adds == 1; }));
    EXPECT_EQ(removes, 1) << "the scrolls after the first one stop nothing more";
    // The fling carries the page past 100 points, further than the 100 points dragged.
    EXPECT_GT(table()->contentOffset().y(), 100);
    // The next fling, back up, stops the strip again once.
    ASSERT_TRUE(driver->drag(table(), QPointF(187, 220), QPointF(187, 320), 8, true));
    EXPECT_EQ(removes, 2);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return adds == 2; }));
    EXPECT_EQ(removes, 2);
}

// ---- scrolling the page over its sideways pagers

namespace {

// One pager row, and whether a sideways drag should move it off page 0.
struct HomePagerCase
{
    const char *name;
    int row;
    // Whether a sideways drag turns it (a category of at most four items has one page).
    bool turns;
};

// gtest prints a failing parameter with the case name instead of raw bytes.
void PrintTo(const HomePagerCase &row, std::ostream *os)
{
    *os << row.name;
}

// The home page with three banners, four recommended stores and ten popular ones, each row's
// pager in view for the finger or the wheel. Timers keep their real pace here, so a strip
// turned by hand is still on its page when it is looked at.
class HomePagerTest : public HomeRowsTest, public ::testing::WithParamInterface<HomePagerCase>
{
protected:
    void SetUp() override
    {
        HomeRowsTest::SetUp();
        // This undoes the 0.01 scale set by HomeFixture::SetUp before any page is shown.
        Timer::setTimeScale(1.0);
        answerThreeBanners();
        showHomeWithStores(10);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return home->mainView()->resourceList().size() == 3; }));
        // The row just wholly in view at the bottom of the page (the first rows are in view at the top).
        const qreal bottom = table()->rectForRowAtIndexPath(IndexPath::forRow(GetParam().row, 0)).bottom();
        // The offset puts the row's bottom edge at the viewport's bottom, e.g. bottom 900 with a
        // 667-high viewport gives 233. Rows already in view at the top give a negative value,
        // which clamps to 0.
        table()->setContentOffset(QPointF(0, std::max<qreal>(0, bottom - table()->viewport()->height())));
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
        TableViewCell *cell = table()->cellForRowAtIndexPath(IndexPath::forRow(GetParam().row, 0));
        ASSERT_TRUE(cell);
        // The cell's first ScrollView child is taken as the pager under test.
        pager = cell->findChild<ScrollView *>();
        ASSERT_TRUE(pager);
        ASSERT_FALSE(driver->visibleRect(pager).isEmpty());
        // Each case starts on page 0, so any later page number comes from the gesture under test.
        ASSERT_EQ(pageOf(pager), 0);
        // The banners stand still while the finger works.
        if (auto *banners = qobject_cast<PageView *>(pager.data()))
            banners->stopAutoTurn();
    }
    // The page a pager shows.
    static int pageOf(ScrollView *view)
    {
        if (auto *pages = qobject_cast<PageView *>(view))
            return pages->currentPage();
        // Plain pagers have no page index, so it comes from the offset: 370 over a 375-wide
        // viewport rounds to page 1.
        return int(std::lround(view->contentOffset().x() / view->viewport()->width()));
    }
    // A point on the first line of the pager's tiles or pictures (a quarter down its part in view
    // below the home bar), in the window and in the page table's viewport.
    QPoint onPagerInWindow() const
    {
        const QRect shown = driver->visibleRect(pager);
        const QRect bar = driver->visibleRect(home->mainView()->mainNavView());
        // When the home bar is in view, the point must lie below it so the gesture lands on the
        // pager. Example: pager shown from 100 to 300 with the bar ending at 149 gives top 150 and
        // y = 150 + 150 / 4 = 187.
        const int top = bar.isEmpty() ? shown.top() : std::max(shown.top(), bar.bottom() + 1);
        return QPoint(shown.center().x(), top + (shown.bottom() - top) / 4);
    }
    QPointF onPagerInTable() const
    {
        // The same point mapped into the table viewport's coordinates, which driver->drag takes
        // for the table.
        return QPointF(table()->viewport()->mapFrom(window.get(), onPagerInWindow()));
    }
    // How far down the page is scrolled.
    qreal pageY() const { return table()->contentOffset().y(); }

    QPointer<ScrollView> pager;
};

} // namespace

TEST_P(HomePagerTest, TheWheelOverItMovesThePageUntilThePopularStoresShow)
{
    // The point is fixed once. As the page scrolls, different rows pass under the pointer.
    const QPoint point = onPagerInWindow();
    EXPECT_FALSE(driver->isShown(QStringLiteral("热门活动")));
    // The pointer stays where it is: the rows below pass under it as the page moves.
    for (int notch = 0; notch < 20 && !driver->isShown(QStringLiteral("热门活动")); ++notch) {
        const qreal before = pageY();
        driver->wheelAt(point, -1);
        // Every notch must move the page by exactly one notch's points: the wheel over a pager
        // goes to the page.
        ASSERT_NEAR(pageY() - before, ScrollView::kWheelNotchPoints, 0.01) << "notch " << notch;
        if (notch == 0) {
            // Only the first notch is checked for the pager, since only then is the original pager
            // surely under the pointer.
            EXPECT_EQ(pageOf(pager), 0) << "the pager did not take the turn";
        }
    }
    // At most 20 notches are tried before the 热门活动 text must be on screen.
    EXPECT_TRUE(driver->isShown(QStringLiteral("热门活动")));
}

TEST_P(HomePagerTest, ADragFromItMovesThePageAndTapsNothing)
{
    // Records any category tap that the drag might set off.
    RecordingServices services;
    const qreal before = pageY();
    const QPointF from = onPagerInTable();
    // A 150-point upward drag in table coordinates. The page must follow it to within 0.01.
    ASSERT_TRUE(driver->drag(table(), from, from - QPointF(0, 150)));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    EXPECT_NEAR(pageY() - before, 150, 0.01);
    // pager is a QPointer, so a row rebuilt during the drag fails this check instead of being
    // dereferenced.
    ASSERT_TRUE(pager);
    EXPECT_EQ(pageOf(pager), 0);
    // Pending events are processed so that a late tap would show up in the checks below.
    ScreenDriver::processEvents(20);
    EXPECT_TRUE(services.types.isEmpty()) << "a category item was tapped";
    EXPECT_EQ(nav->topViewController(), home.data()) << "a page was opened";
}

TEST_P(HomePagerTest, ASidewaysDragTurnsThePagerAndLeavesThePage)
{
    const qreal before = pageY();
    // Starting 120 points right of centre and moving 240 left keeps the stroke on the pager and
    // horizontal.
    const QPointF from = onPagerInTable() + QPointF(120, 0);
    ASSERT_TRUE(driver->drag(table(), from, from - QPointF(240, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(pager));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    EXPECT_NEAR(pageY(), before, 0.01);
    // Pagers with one page, such as categories of at most four items, stay on page 0.
    EXPECT_EQ(pageOf(pager), GetParam().turns ? 1 : 0);
    EXPECT_EQ(nav->topViewController(), home.data());
}

// The categories follow kFirstCategoryRow in the order food, leisure, beauty, discoveries,
// exclusive.
INSTANTIATE_TEST_SUITE_P(Rows, HomePagerTest,
                         ::testing::Values(HomePagerCase{"banners", MainView::kBannerRow, true},
                                           HomePagerCase{"food", MainView::kFirstCategoryRow, false},
                                           HomePagerCase{"leisure", MainView::kFirstCategoryRow + 1, true},
                                           HomePagerCase{"beauty", MainView::kFirstCategoryRow + 2, false},
                                           HomePagerCase{"discoveries", MainView::kFirstCategoryRow + 3, false},
                                           HomePagerCase{"exclusive", MainView::kFirstCategoryRow + 4, false},
                                           HomePagerCase{"recommended", MainView::kRecommendRow, true}),
                         [](const ::testing::TestParamInfo<HomePagerCase> &info) { return std::string(info.param.name); });

// A banner address, and whether tapping that banner should push a web page.
struct BannerCase
{
    const char *name;
    const char *url;
    bool opens;
};

class BannerTapTest : public HomeFixture, public ::testing::WithParamInterface<BannerCase>
{
};

TEST_P(BannerTapTest, OnlyAWebAddressOpensAPage)
{
    const QJsonArray banners{QJsonObject{{QStringLiteral("title"), QStringLiteral("周末狂欢")},
                                         {QStringLiteral("url"), QString::fromUtf8(GetParam().url)},
                                         {QStringLiteral("imageURL"), QString()}}};
    server.setReply(QStringLiteral("getCarouselList"), listReply(banners));
    showHome();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return home->mainView()->resourceList().size() == 1; }));
    auto *cell = qobject_cast<AdCell *>(home->mainView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // A single banner does not slide on its own.
    EXPECT_FALSE(cell->isAutoSliding()) << "one banner does not slide";
    ASSERT_TRUE(driver->tap(cell->imageAt(0)));
    ScreenDriver::processEvents(20);
    auto *page = qobject_cast<WebViewController *>(nav->topViewController());
    // Only http and https addresses push a WebViewController. Any other scheme, or an empty URL,
    // leaves the home page on top.
    EXPECT_EQ(page != nullptr, GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Addresses, BannerTapTest,
                         ::testing::Values(BannerCase{"Https", "https://pmq.example.com/static/banner/food", true},
                                           BannerCase{"Http", "http://127.0.0.1/static/banner/food", true},
                                           BannerCase{"Empty", "", false},
                                           BannerCase{"Script", "javascript:alert(1)", false},
                                           BannerCase{"File", "file:///etc/passwd", false},
                                           BannerCase{"AppScheme", "pmq://pay?productId=1", false}),
                         [](const ::testing::TestParamInfo<BannerCase> &info) { return std::string(info.param.name); });

TEST_F(HomeRowsTest, SeveralBannersSlideRoundWithTheirDotsAndAreReplacedByANewAnswer)
{
    answerThreeBanners();
    showHome();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return home->mainView()->resourceList().size() == 3; }));
    auto *cell = qobject_cast<AdCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // With three banners the cell slides on its own and shows three dots.
    EXPECT_TRUE(cell->isAutoSliding());
    auto *dots = cell->findChild<PageControl *>();
    ASSERT_TRUE(dots);
    EXPECT_TRUE(dots->isVisible());
    EXPECT_EQ(dots->numberOfPages(), 3);
    // Centred, and wholly above the caption band along the banner's bottom quarter.
    EXPECT_EQ(dots->geometry().center().x(), cell->contentView()->width() / 2);
    EXPECT_LE(dots->geometry().bottom(), cell->contentView()->height() * 3 / 4) << "the dots cover no caption";
    // Together with the previous check, the dots must lie between half and three quarters of the
    // cell's height.
    EXPECT_GT(dots->geometry().top(), cell->contentView()->height() / 2);
    // 3 seconds are 30 ms on the test clock: the banners go 1, 2 and back to the first.
    for (int expected : {1, 2, 0}) {
        // The index is polled rather than timed, so each slide takes whatever time the scaled
        // clock gives it.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return cell->currentIndex() == expected; })) << "banner " << expected;
        EXPECT_EQ(dots->currentPage(), expected);
    }

    // Replacing the data with one banner drops the old images, stops the sliding and hides the
    // dots.
    cell->setData({cell->resourceList().first()});
    EXPECT_EQ(cell->imageAt(1), nullptr) << "the old banners are gone";
    EXPECT_FALSE(cell->isAutoSliding());
    EXPECT_FALSE(dots->isVisible()) << "one banner shows no dots";
}

TEST_F(HomeRowsTest, CategoryItemsRouteByTheirId)
{
    RecordingServices services;
    showHome();
    // Row 1 is the first category row. Its item 1 is expected to route to type "11".
    auto *drinks = qobject_cast<CategoryCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_TRUE(drinks);
    // btnAction is called directly, with no tap in between.
    drinks->btnAction(1);
    EXPECT_EQ(services.types, QStringList{QStringLiteral("11")});
    // Row 4's items do nothing here: types gains nothing and no page is pushed.
    auto *found = qobject_cast<CategoryCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(4, 0)));
    ASSERT_TRUE(found);
    found->btnAction(1); // "旅游", 1000: nothing
    found->btnAction(0); // the big picture: nothing
    EXPECT_EQ(services.types.size(), 1);
    EXPECT_EQ(nav->topViewController(), home.data());
}

// One exclusive-category item: the button index in btnList, whether a user is signed in, and the
// H5 page expected, or none when the login screen should be presented.
struct ExclusiveItemCase
{
    const char *name;
    bool signedIn;
    int tag;           // the button: item tag - 1 of the exclusive category
    std::optional<H5PageType> opened; // the page pushed; none: the login screen is presented instead
};

class ExclusiveItemTest : public HomeFixture, public ::testing::WithParamInterface<ExclusiveItemCase>
{
protected:
    // Clears the signed-in user and the login factory, then lets the base TearDown reset the rest.
    void TearDown() override
    {
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        BaseViewController::setLoginControllerFactory({});
        HomeFixture::TearDown();
    }
};

TEST_P(ExclusiveItemTest, OpensItsPageOnTheHomeStackOrTheLogin)
{
    int logins = 0;
    // The factory counts login requests and returns a bare ViewController in place of a login
    // screen.
    BaseViewController::setLoginControllerFactory([&logins] {
        ++logins;
        return new ViewController;
    });
    if (GetParam().signedIn) {
        UserInfoModel user;
        // A user with a session id is installed as the signed-in user.
        user.setSessionId(QStringLiteral("S-1"));
        GlobalData::sharedInstance()->setSelfInfo(user);
    }
    showHome();
    TableView *table = home->mainView()->tableView();
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(5, 0)));
    auto *exclusive = qobject_cast<CategoryCell *>(table->cellForRowAtIndexPath(IndexPath::forRow(5, 0)));
    ASSERT_TRUE(exclusive);
    // Checks the index before the tap, so a shorter row fails here instead of reading past the
    // list.
    ASSERT_GT(exclusive->btnList().size(), GetParam().tag);
    ASSERT_TRUE(driver->tap(exclusive->btnList().at(GetParam().tag)));
    // Signed out: exactly one login request and no page pushed.
    if (!GetParam().opened) {
        EXPECT_EQ(logins, 1);
        ScreenDriver::processEvents(20);
        EXPECT_EQ(nav->topViewController(), home.data());
        return;
    }
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<QVH5ViewController *>(nav->topViewController()); }));
    EXPECT_EQ(qobject_cast<QVH5ViewController *>(nav->topViewController())->h5Type(), qint64(*GetParam().opened));
    // Exactly two controllers: the home page and one H5 page.
    EXPECT_EQ(nav->viewControllers().size(), 2) << "one page, pushed once";
    EXPECT_EQ(logins, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ExclusiveItemTest,
    ::testing::Values(ExclusiveItemCase{"LuckyWheelSignedOutAsksToSignIn", false, 1, std::nullopt},
                      ExclusiveItemCase{"LuckyWheelSignedIn", true, 1, H5PageType::LuckyWheel},
                      // Today is past the templates' switch date: the second item is the treasure hunt.
                      ExclusiveItemCase{"TreasureHunt", false, 2, H5PageType::Treasure}),
    [](const ::testing::TestParamInfo<ExclusiveItemCase> &info) { return std::string(info.param.name); });

TEST_F(HomeRowsTest, TheReturnKeyAndAVoicePhraseSearchTheNearbyTab)
{
    RecordingServices services;
    showHome();
    QLineEdit *field = home->mainView()->mainNavView()->leftView()->searchField();
    // typeText finds the field by object name and starts editing, which shows the cancel button.
    ASSERT_TRUE(driver->typeText(QStringLiteral("searchField"), QStringLiteral("火锅")));
    EXPECT_TRUE(home->mainView()->cancelBtn()->isVisible());
    EXPECT_TRUE(home->mainView()->mainNavView()->isEditing());
    // Return hands the typed text to the nearby tab as a keyword and ends editing.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(services.keys, QStringList{QStringLiteral("火锅")});
    EXPECT_FALSE(home->mainView()->cancelBtn()->isVisible());

    // With several scripted results, only the first, "KTV", is handed on.
    SpeechRecognizerDialog::setScriptedResults(QStringList{QStringLiteral("KTV"), QStringLiteral("k歌")});
    ASSERT_TRUE(driver->tap(home->mainView()->mainNavView()->leftView()->voiceBtn()));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return services.keys.size() == 2; }));
    EXPECT_EQ(services.keys.last(), QStringLiteral("KTV"));
    EXPECT_EQ(SpeechRecognizerDialog::lastOrigin(), QPoint(35, 150));
    ASSERT_TRUE(SpeechRecognizerDialog::lastParameters());
    EXPECT_EQ(SpeechRecognizerDialog::lastParameters()->resultShowMode, 2);

    // With no results, an empty keyword is still handed on.
    SpeechRecognizerDialog::setScriptedResults(QStringList{});
    ASSERT_TRUE(driver->tap(home->mainView()->mainNavView()->leftView()->voiceBtn()));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return services.keys.size() == 3; }));
    EXPECT_EQ(services.keys.last(), QString()) << "an empty result hands an empty keyword";
}

TEST_F(HomeRowsTest, WhileEditingTheBarButtonsClearAndCancel)
{
    showHome();
    NavLeftView *left = home->mainView()->mainNavView()->leftView();
    ASSERT_TRUE(driver->typeText(QStringLiteral("searchField"), QStringLiteral("美甲")));
    // While editing, the voice button clears the field and keeps focus instead of starting speech.
    ASSERT_TRUE(driver->tap(left->voiceBtn()));
    EXPECT_EQ(left->searchField()->text(), QString());
    EXPECT_TRUE(left->searchField()->hasFocus());
    EXPECT_EQ(SpeechRecognizerDialog::startCount(), 0);
    driver->typeInto(left->searchField(), QStringLiteral("美发"));
    // While editing, the message button ends editing and clears the field instead of opening
    // messages.
    ASSERT_TRUE(driver->tap(left->msgBtn()));
    EXPECT_FALSE(home->mainView()->mainNavView()->isEditing());
    EXPECT_EQ(left->searchField()->text(), QString());
    EXPECT_EQ(nav->topViewController(), home.data()) << "cancelling opens no messages";
}

TEST_F(HomeRowsTest, MessagesOpenOnlyForASignedInUser)
{
    int logins = 0;
    // Counts login requests. The factory returns a bare controller, so no login screen is built.
    BaseViewController::setLoginControllerFactory([&logins] {
        ++logins;
        return new ViewController;
    });
    showHome();
    QPushButton *messages = home->mainView()->mainNavView()->leftView()->msgBtn();
    ASSERT_TRUE(driver->tap(messages));
    EXPECT_EQ(logins, 1);
    ScreenDriver::processEvents(50);
    // The controller presented for login is dismissed without animation, so the next tap acts on
    // the home page.
    if (ViewController *login = home->presentedViewController())
        login->dismissViewController(false);
    ScreenDriver::processEvents(50);
    UserInfoModel user;
    user.setSessionId(QStringLiteral("S-1"));
    GlobalData::sharedInstance()->setSelfInfo(user);
    ASSERT_TRUE(driver->tap(messages));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<MyMsgViewController *>(nav->topViewController()); }));
    EXPECT_EQ(nav->topViewController()->title(), QStringLiteral("我的消息"));
    // HomeFixture::TearDown clears neither the user nor the login factory, so the test resets them
    // itself.
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    BaseViewController::setLoginControllerFactory({});
}

TEST_F(HomeRowsTest, TheServerSwitchAcceptsOnlyAllowedAddresses)
{
    showHome();
    // The delegate receives the changeBaseUrl notifications that the server switch posts, through
    // listener's observer.
    AppDelegate delegate;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("changeBaseUrl"),
                                                    [&delegate](const Notification &n) { delegate.changeBaseUrl(n); });
    // Plain http is refused both by BaseNetApi and by the settings flag.
    BaseNetApi::setAllowInsecureHttp(false);
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("false"));
    // The current base URL is kept to show that the manual entry changed nothing.
    const QString before = BaseNetApi::baseUrl();
    home->mainView()->showAlert();
    ASSERT_TRUE(ActionSheet::topSheet());
    driver->screenshot(QStringLiteral("home_server_switch"));
    // Choosing manual entry from the action sheet raises an alert with a text field.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("手动输入")));
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() && Alert::topAlert()->textField(); }));
    ASSERT_TRUE(driver->typeInto(Alert::topAlert()->textField(), QStringLiteral("10.0.0.8")));
    driver->screenshot(QStringLiteral("home_server_manual"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("OK")));
    EXPECT_EQ(BaseNetApi::baseUrl(), before) << "plain http is refused while the settings do not allow it";

    home->mainView()->showAlert();
    // The production choice sets the base URL to kDefaultBaseUrl.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("正式环境")));
    EXPECT_EQ(BaseNetApi::baseUrl(), AppSettings::kDefaultBaseUrl);
    // Restores the fake server's address and plain http, both changed above.
    BaseNetApi::setBaseUrl(server.baseUrl());
    BaseNetApi::setAllowInsecureHttp(true);
}

} // namespace

/*
 * Drives QVRStoreDetailViewController, the store page. Its table has a header view for the store,
 * section 0 for its offers and section 1 for its ratings. The page asks getStoreDetailInfo with
 * the store id and any session. storeData is replaced or edited under the fixture's mutex and is
 * what the next such request returns, so tests change it and pull to refresh. Taps on rows and
 * header buttons are followed to the page they push, and the checks also cover map coordinates,
 * the phone URL, the fading bar, the payment return slot, teardown with an answer held and signing
 * in from the favourite button.
 */
#include "DetailAnswers.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "common/QVStoreYouHuiTableViewCell.h"
#include "discovery/MapViewController.h"
#include "model/GlobalData.h"
#include "net/StoreDetailNetApi.h"
#include "orders/QVYouHuiViewController.h"
#include "platform/Alert.h"
#include "platform/AttributedLabel.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Telephone.h"
#include "stores/DetailNavView.h"
#include "stores/ImageThumbailViewController.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "stores/QVStoreDetailView.h"
#include "stores/UserCommitViewController.h"

#include <QLabel>
#include <QPushButton>

#include <ostream>

namespace {

class StorePageTest : public DetailPageFixture
{
protected:
    // Opens the store page and waits for its first answer.
    void open(bool waitForAnswer = true)
    {
        // Only the store id "1001" matters to these tests; the second argument is never checked.
        page = new QVRStoreDetailViewController(QStringLiteral("1001"), QStringLiteral("ignored"));
        push(page);
        // With false the test gets the page while its first request may still be open, as the
        // teardown test needs.
        if (!waitForAnswer)
            return;
        ASSERT_TRUE(ScreenDriver::waitUntil([this] {
            // Waits for the page's own request to finish, not just for the server to record it, so
            // the header and table are filled.
            return count(QStringLiteral("getStoreDetailInfo")) >= 1 && page->storeDetailNetApi()
                && page->storeDetailNetApi()->requestOperation().isFinished();
        }));
    }
    QVStoreDetailView *header() const { return page->headerView(); }
    template <class T>
    T *topAs() const
    {
        // Null whenever the top page is of another type.
        return qobject_cast<T *>(host->topViewController());
    }
    template <class T>
    T *waitForTop() const
    {
        // The wait's result is ignored; on timeout this returns null, which callers then assert
        // against.
        ScreenDriver::waitUntil([this] { return topAs<T>() != nullptr; });
        return topAs<T>();
    }
    // Replaces the whole answer, even with a non-object such as an array.
    void setStore(const QJsonValue &data)
    {
        std::lock_guard<std::mutex> lock(mutex);
        storeData = data;
    }
    // Edits the answer as an object; QJsonValue::toObject gives an empty object for a non-object
    // answer, so the edit would start from nothing.
    void changeStore(const std::function<void(QJsonObject &)> &change)
    {
        std::lock_guard<std::mutex> lock(mutex);
        QJsonObject data = storeData.toObject();
        change(data);
        storeData = data;
    }

    QPointer<QVRStoreDetailViewController> page;
};

TEST_F(StorePageTest, AsksForTheStoreWithTheSessionWhenSignedIn)
{
    signIn(QStringLiteral("SID-7"));
    open();
    const RecordedRequest request = last(QStringLiteral("getStoreDetailInfo"));
    // The store is asked for by GET, with storeId and sessionId as arguments.
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.arguments().value(QStringLiteral("storeId")), QStringLiteral("1001"));
    EXPECT_EQ(request.arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-7"));
    // Loading the store page makes it the page a payment returns to.
    EXPECT_EQ(GlobalData::sharedInstance()->popToAfterPayVC(), page.data());
}

// The page is not the store request's session-expiry delegate: "2" only counts as failed.
TEST_F(StorePageTest, AnExpiredSessionAnswerNeitherSignsOutNorPresentsLogin)
{
    signIn();
    storeSuccess = QStringLiteral("2");
    open();
    // Stays signed in and nothing is presented; only the placeholder shows.
    EXPECT_TRUE(GlobalData::sharedInstance()->isSignedIn());
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_NE(page->noDataImage(), nullptr);
    screenshot(QStringLiteral("store_page_no_data"));
}

TEST_F(StorePageTest, HeaderShowsTheStoreAndTheListsItsOffersAndRatings)
{
    open();
    ASSERT_TRUE(page->storeInfo());
    // While a store is held, its header view is the table's header.
    EXPECT_EQ(page->tbView()->tableHeaderView(), header());
    EXPECT_EQ(header()->height(), 426) << "194 + 232 on a 375-point screen";
    EXPECT_EQ(header()->productNameLabel()->text(), QStringLiteral("老沂蒙火锅"));
    EXPECT_EQ(header()->openTimeLabel()->text(), QStringLiteral("营业时间: 09:00-22:00"));
    EXPECT_EQ(header()->perPriceLabel()->text(), QStringLiteral("人均¥88"));
    EXPECT_EQ(header()->imageNumBtn()->text(), QStringLiteral("3张"));
    EXPECT_EQ(header()->addressLabel()->text(), QStringLiteral("临沂市沂蒙路10号"));
    EXPECT_EQ(page->navView()->titleLable()->text(), QStringLiteral("老沂蒙火锅"));
    EXPECT_EQ(page->navView()->favoriteImageName(), QStringLiteral("shoucang_g"));
    EXPECT_EQ(page->noDataImage(), nullptr);

    TableView *table = page->tbView();
    // Two offers in section 0 and two ratings in section 1.
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    // Section headers are 40 high, an offer row 92 and a rating without a comment 80; only the
    // ratings section has a 40-point footer.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 40);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 92);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{1, 1}).height(), 80) << "a rating without a comment";
    EXPECT_EQ(table->rectForFooterInSection(1).height(), 40);
    EXPECT_EQ(table->rectForFooterInSection(0).height(), 0);
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath{0, 0}));
    auto *offer = qobject_cast<QVStoreYouHuiTableViewCell *>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->nowPriceLabel()->text(), QStringLiteral("¥5.0")) << "the store's first-order flag prices the offer";
    EXPECT_TRUE(offer->oldPriceLabel()->isStruckThrough(0));
    table->setContentOffset(QPointF(0, 0));
    screenshot(QStringLiteral("store_page_top"));
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath{1, 0}));
    EXPECT_TRUE(driver->isShown(QStringLiteral("65条评论")));
    EXPECT_TRUE(driver->isShown(QStringLiteral("查看更多评论")));
    // An empty list from checkTableConsistency is the pass.
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table).isEmpty());
    screenshot(QStringLiteral("store_page_scrolled"));
}

TEST_F(StorePageTest, WithoutOffersOrRatingsTheirHeadersCountAndFooterGo)
{
    changeStore([](QJsonObject &data) {
        // Empty offer and rating lists and an empty picture URL.
        data.insert(QStringLiteral("commodityList"), QJsonArray());
        data.insert(QStringLiteral("dataList"), QJsonArray());
        data.insert(QStringLiteral("imageURL"), QString());
    });
    open();
    TableView *table = page->tbView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    // With no rows, the section headers and the ratings footer take no height.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 0);
    EXPECT_EQ(table->rectForFooterInSection(1).height(), 0);
    EXPECT_FALSE(driver->isShown(QStringLiteral("优惠活动")));
    EXPECT_FALSE(driver->isShown(QStringLiteral("用户评论")));
    EXPECT_FALSE(driver->isShown(QStringLiteral("查看更多评论")));
    EXPECT_EQ(header()->imageNumBtn()->text(), QStringLiteral("1张")) << "an empty picture list holds one empty text";
    // Without a picture, the header falls back to a local placeholder image.
    EXPECT_EQ(header()->headerImageView()->imageName(), QStringLiteral("zhanweitu_750"));
}

TEST_F(StorePageTest, RowsAndHeaderOpenTheDealTheRatingsTheAlbumAndTheMap)
{
    open();
    // Row 1 of section 0 is the second offer, whose deal id is "10012".
    ASSERT_TRUE(driver->tapRow(page->tbView(), IndexPath{0, 1}));
    auto *deal = waitForTop<QVActivitiesViewController>();
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->activityId(), QStringLiteral("10012"));
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));

    ASSERT_TRUE(driver->scrollToRow(page->tbView(), IndexPath{1, 1}));
    // The footer text, tapped, opens all ratings for the same store.
    ASSERT_TRUE(driver->tap(QStringLiteral("查看更多评论")));
    auto *ratings = waitForTop<UserCommitViewController>();
    ASSERT_NE(ratings, nullptr);
    EXPECT_EQ(ratings->storeId(), QStringLiteral("1001"));
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));

    page->tbView()->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(driver->tap(header()->imageNumBtn()));
    auto *album = waitForTop<ImageThumbailViewController>();
    ASSERT_NE(album, nullptr);
    // The album gets the store's picture URL list.
    EXPECT_EQ(album->smallUrlArray(), page->storeInfo()->imgURLList());
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));

    ASSERT_TRUE(driver->tap(header()->addressBtn()));
    auto *map = waitForTop<MapViewController>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->storeInfo().storeId(), QStringLiteral("1001"));
    // The latitude is the part after the comma: "118.355907,35.052068" gives "35.052068".
    EXPECT_EQ(map->storeInfo().latitude().value_or(QString()), QStringLiteral("35.052068"));
}

// One row of the coordinate table: the coordinate text and whether tapping the address opens the
// map.
struct AddressCase
{
    const char *name;
    const char *coordinate;
    bool opensMap;
};

void PrintTo(const AddressCase &row, std::ostream *os)
{
    *os << row.name;
}

class StoreAddressTest : public StorePageTest, public ::testing::WithParamInterface<AddressCase>
{
};

TEST_P(StoreAddressTest, TheMapOpensOnlyWithBothCoordinates)
{
    changeStore([](QJsonObject &data) { data.insert(QStringLiteral("coordinate"), QString::fromUtf8(GetParam().coordinate)); });
    open();
    ASSERT_TRUE(driver->tap(header()->addressBtn()));
    if (GetParam().opensMap) {
        EXPECT_NE(waitForTop<MapViewController>(), nullptr);
    } else {
        EXPECT_TRUE(hudShown(QStringLiteral("位置信息错误")));
        EXPECT_EQ(host->topViewController(), page.data());
    }
}

// Only "Both" has two non-empty parts; a missing or empty latitude, or no coordinate at all, shows
// "位置信息错误" and stays on the store page.
INSTANTIATE_TEST_SUITE_P(Coordinates, StoreAddressTest,
                         ::testing::Values(AddressCase{"Both", "118.355907,35.052068", true},
                                           AddressCase{"LongitudeOnly", "118.355907", false},
                                           AddressCase{"EmptyLatitude", "118.355907,", false},
                                           AddressCase{"None", "", false}),
                         [](const ::testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });

TEST_F(StorePageTest, CallGoesToTheCallFacilityAsATelUrlOrSaysThereIsNoPhone)
{
    changeStore([](QJsonObject &data) { data.insert(QStringLiteral("phone"), QStringLiteral("0539 8100100#2")); });
    open();
    ASSERT_TRUE(driver->tap(header()->phoneBtn()));
    ASSERT_EQ(Telephone::shared().openedUrls().size(), 1);
    // The number goes into the URL percent-encoded: the space becomes %20 and '#' becomes %23.
    EXPECT_EQ(Telephone::shared().openedUrls().first().toEncoded(), QByteArray("tel:0539%208100100%232"));
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    // The alert's title shows the number as the store gave it.
    EXPECT_EQ(Alert::topAlert()->title(), QStringLiteral("0539 8100100#2"));
    Alert::topAlert()->dismiss();

    changeStore([](QJsonObject &data) { data.insert(QStringLiteral("phone"), QString()); });
    ASSERT_TRUE(driver->pullToRefresh(page->tbView()));
    // Waits until the refreshed store holds an empty phone before tapping.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return page->storeInfo() && page->storeInfo()->phone().isEmpty(); }));
    // Back to the top, and the table settles, so the header's phone button can be tapped.
    page->tbView()->setContentOffset(QPointF(0, 0));
    ScreenDriver::waitUntilAtRest(page->tbView());
    ASSERT_TRUE(driver->tap(header()->phoneBtn()));
    EXPECT_TRUE(hudShown(QStringLiteral("该商家暂未提供电话")));
    // Still the one URL from the first tap; no call is placed for an empty phone.
    EXPECT_EQ(Telephone::shared().openedUrls().size(), 1);
}

TEST_F(StorePageTest, PayAtStoreAsksSignedOutUsersToSignInAndOpensWithTheStore)
{
    open();
    ASSERT_TRUE(driver->tap(header()->youhuiPayBtn()));
    // Signed out, the pay button presents login instead of the pay page.
    EXPECT_TRUE(loginShown());
    host->dismissViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !host->presentedViewController(); }));

    signIn();
    ASSERT_TRUE(waitUntilTop(page));
    // After signing in, the same button pushes the pay page with this store.
    ASSERT_TRUE(driver->tap(header()->youhuiPayBtn()));
    auto *pay = waitForTop<QVYouHuiViewController>();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->storeInfo().storeId(), QStringLiteral("1001"));
}

// One bar row: a table offset, whether the bar shows and its expected opacity.
struct BarCase
{
    const char *name;
    qreal offset;
    bool visible;
    qreal alpha;
};

void PrintTo(const BarCase &row, std::ostream *os)
{
    *os << row.name;
}

class StoreBarTest : public StorePageTest, public ::testing::WithParamInterface<BarCase>
{
};

// On a 375-point screen the bar is opaque from 168 points on; pulled below the top it hides.
TEST_P(StoreBarTest, BarFadesInAsTheListScrolls)
{
    open();
    page->tbView()->setContentOffset(QPointF(0, GetParam().offset));
    DetailNavView *bar = page->navView();
    EXPECT_EQ(bar->isVisible(), GetParam().visible);
    if (GetParam().visible) {
        // Background and title fade together.
        EXPECT_NEAR(bar->backgroundAlpha(), GetParam().alpha, 1e-6);
        EXPECT_NEAR(bar->titleAlpha(), GetParam().alpha, 1e-6);
    }
    // Only the "Further" row, at 300, takes the screenshot.
    if (GetParam().offset > 200)
        screenshot(QStringLiteral("store_page_opaque_bar"));
}

// The rows fit offset / 168 capped at 1: 84 / 168 = 0.5, while 168 and 300 both give 1; −1 hides
// the bar.
INSTANTIATE_TEST_SUITE_P(Offsets, StoreBarTest,
                         ::testing::Values(BarCase{"PulledDown", -1, false, 0}, BarCase{"Top", 0, true, 0},
                                           BarCase{"Half", 84, true, 0.5}, BarCase{"Opaque", 168, true, 1},
                                           BarCase{"Further", 300, true, 1}),
                         [](const ::testing::TestParamInfo<BarCase> &info) { return std::string(info.param.name); });

TEST_F(StorePageTest, PullToRefreshAsksAgain)
{
    open();
    ASSERT_TRUE(driver->pullToRefresh(page->tbView()));
    // One request from opening and one from the pull.
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return count(QStringLiteral("getStoreDetailInfo")) == 2; }));
    // The refresh header must stop once the answer is in.
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return !page->tbView()->refreshHeader()->isRefreshing(); }));
}

TEST_F(StorePageTest, ThePageLoadedLastIsTheOneAPaymentReturnsTo)
{
    open();
    ASSERT_TRUE(driver->tapRow(page->tbView(), IndexPath{0, 0}));
    auto *deal = waitForTop<QVActivitiesViewController>();
    ASSERT_NE(deal, nullptr);
    // Opening the deal page takes the payment return slot from the store page.
    EXPECT_EQ(GlobalData::sharedInstance()->popToAfterPayVC(), deal);
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    // Once the deal page is popped, the slot is null rather than back at the store page.
    EXPECT_TRUE(ScreenDriver::waitUntil([] { return GlobalData::sharedInstance()->popToAfterPayVC() == nullptr; }))
        << "registered once, when the view loads: the store page does not take it back";
}

// Mend: the page stops its requests when it goes away, so an answer arriving later reaches nothing.
TEST_F(StorePageTest, APageDestroyedWithItsAnswersHeldStopsThem)
{
    held = QStringList{QStringLiteral("getStoreDetailInfo")};
    // Returns right after the push, so the held request can be seen open.
    open(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(QStringLiteral("getStoreDetailInfo")) == 1; }));
    QPointer<StoreDetailNetApi> request = page->storeDetailNetApi();
    // Still unfinished, since its answer is held.
    ASSERT_FALSE(request->requestOperation().isFinished());
    host->popViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return page.isNull(); }));
    // The request object is destroyed with the page; the answer released later must change
    // nothing.
    EXPECT_TRUE(request.isNull());
    server.release();
    ScreenDriver::processEvents(50);
    EXPECT_EQ(host->topViewController(), root.data());
}

// Mend: until a store is held, the header's actions do nothing; a correct answer without a store
// takes the header away and shows the placeholder.
TEST_F(StorePageTest, WithoutAStoreTheHeaderActionsDoNothing)
{
    signIn();
    open();
    // An array is a well-formed answer with no store in it.
    setStore(QJsonArray());
    ASSERT_TRUE(driver->pullToRefresh(page->tbView()));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !page->storeInfo(); }));
    // The header view leaves the table but stays reachable through headerView(), which lets the
    // actions be called directly below.
    EXPECT_EQ(page->tbView()->tableHeaderView(), nullptr);
    EXPECT_NE(page->noDataImage(), nullptr);
    EXPECT_EQ(page->tbView()->numberOfRowsInSection(0), 0);
    // Clears earlier HUD texts, so any message from the actions would show.
    ScreenDriver::clearHudTexts();
    header()->callTelAction();
    header()->addressAction();
    header()->youhuiPayAction();
    header()->imageNumAction();
    ScreenDriver::processEvents(50);
    EXPECT_TRUE(Telephone::shared().openedUrls().isEmpty());
    // No URL, no HUD message and no pushed page.
    EXPECT_TRUE(ScreenDriver::hudTexts().isEmpty());
    EXPECT_EQ(host->topViewController(), page.data());
}

// Mend: the flag shown belongs to the user the store was loaded for; signing in from the
// favourite button loads it again, so a removal says "取消收藏成功".
TEST_F(StorePageTest, SigningInFromTheFavouriteButtonLoadsTheStoreAgain)
{
    open();
    // Signed out, the favourite button presents login first.
    ASSERT_TRUE(driver->tap(page->navView()->rightBtn()));
    ASSERT_TRUE(loginShown());
    // Changed before signing in, so the reload after login picks up the new flag.
    changeStore([](QJsonObject &data) { data.insert(QStringLiteral("favorite"), QStringLiteral("0")); });
    signIn(QStringLiteral("SID-9"));
    host->dismissViewController(false);
    // Dismissing the login after signing in sends a second request, now with the new session.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(QStringLiteral("getStoreDetailInfo")) == 2; }));
    EXPECT_EQ(last(QStringLiteral("getStoreDetailInfo")).arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-9"));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return page->navView()->favoriteImageName() == QLatin1String("shoucang_h"); }));
    ASSERT_TRUE(driver->tap(page->navView()->rightBtn()));
    // The reload showed shoucang_h; tapping now removes the favourite and turns the icon back.
    EXPECT_TRUE(hudShown(QStringLiteral("取消收藏成功")));
    EXPECT_EQ(page->navView()->favoriteImageName(), QStringLiteral("shoucang_g"));

    // Coming back under the same user loads nothing again.
    ASSERT_TRUE(driver->tapRow(page->tbView(), IndexPath{0, 0}));
    ASSERT_NE(waitForTop<QVActivitiesViewController>(), nullptr);
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    // Still two: coming back under the same user sends no new request.
    EXPECT_EQ(count(QStringLiteral("getStoreDetailInfo")), 2);
}

} // namespace

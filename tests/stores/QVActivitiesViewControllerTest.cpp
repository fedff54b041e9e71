/*
 * Drives QVActivitiesViewController, the deal page, through a pushed host and the fixture's local
 * answering server, and checks what it shows and does. Each test opens the page, which asks
 * getCommodityDetailInfo for the deal. dealData is edited under the fixture's mutex and is what
 * the next such request gets back, so tests change it and then pull to refresh or reappear to see
 * the page follow. The checks cover prices and store text, the title fallback, the first-order
 * flag handed to the submit-order page, session expiry, calling the store, the fading bar and
 * teardown with an answer still held.
 */
#include "DetailAnswers.h"

#include "model/GlobalData.h"
#include "net/ActivityDetailNetApi.h"
#include "orders/QVSubmitOderViewController.h"
#include "platform/Alert.h"
#include "platform/AttributedLabel.h"
#include "platform/ScrollView.h"
#include "platform/Telephone.h"
#include "stores/DetailNavView.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVActivityView.h"

#include <QLabel>
#include <QPushButton>

namespace {

class DealPageTest : public DetailPageFixture
{
protected:
    // Opens the deal page as the store page does (the opener's flag has no effect).
    void open(const QString &openerFlag = QStringLiteral("1"))
    {
        // The deal id "10011" is what the request's commodityId and the page's activityInfo are
        // checked against later.
        page = new QVActivitiesViewController(QStringLiteral("10011"), QStringLiteral("老沂蒙火锅"), openerFlag);
        push(page);
        // Opening counts as done only after the first answer has been handled, so every test
        // starts from a filled page.
        waitForAnswers(1);
    }
    void waitForAnswers(int n)
    {
        // The count rises when the server records the request, before the page has its answer, so
        // the wait also needs the page's request object with a finished operation. n counts all
        // deal requests since the test began, e.g. 2 after one reappearance.
        ASSERT_TRUE(ScreenDriver::waitUntil([this, n] {
            return count(QStringLiteral("getCommodityDetailInfo")) >= n && page->activityDetailNetApi()
                && page->activityDetailNetApi()->requestOperation().isFinished();
        }));
    }
    void changeDeal(const std::function<void(QJsonObject &)> &change)
    {
        // dealData is shared with the answering side, hence the lock. An edit shows up on the next
        // request, not on the page already filled.
        std::lock_guard<std::mutex> lock(mutex);
        QJsonObject data = dealData.toObject();
        change(data);
        dealData = data;
    }
    QVActivityView *view() const { return page->activityView(); }

    // The QPointer turns null when the host destroys the page, which the teardown test waits for.
    QPointer<QVActivitiesViewController> page;
};

TEST_F(DealPageTest, ShowsTheDealWithItsPricesAndStore)
{
    signIn(QStringLiteral("SID-3"));
    open();
    const RecordedRequest request = last(QStringLiteral("getCommodityDetailInfo"));
    EXPECT_EQ(request.arguments().value(QStringLiteral("commodityId")), QStringLiteral("10011"));
    EXPECT_EQ(request.arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-3"));
    EXPECT_EQ(view()->nowPriceLabel()->text(), QStringLiteral("¥5.0"));
    EXPECT_EQ(view()->oldPriceLabel()->text(), QStringLiteral("原价:¥15.8"));
    // Both the first and the last character are struck, so the strike runs over the whole
    // old-price text, label and amount alike.
    EXPECT_TRUE(view()->oldPriceLabel()->isStruckThrough(0));
    EXPECT_TRUE(view()->oldPriceLabel()->isStruckThrough(view()->oldPriceLabel()->length() - 1));
    EXPECT_EQ(view()->hasSoldLabel()->text(), QStringLiteral("已售37份"));
    EXPECT_EQ(view()->storeNameLabel()->text(), QStringLiteral("老沂蒙火锅"));
    EXPECT_EQ(view()->addressLabel()->text(), QStringLiteral("临沂市沂蒙路10号"));
    EXPECT_EQ(page->navView()->titleLable()->text(), QStringLiteral("老沂蒙火锅"));
    EXPECT_FALSE(view()->coverView()->isVisible());
    EXPECT_EQ(page->activityInfo()->commodityID(), QStringLiteral("10011"));
    // Loading the deal page makes it the page a finished payment returns to.
    EXPECT_EQ(GlobalData::sharedInstance()->popToAfterPayVC(), page.data());
    EXPECT_EQ(page->noDataImage(), nullptr);
    screenshot(QStringLiteral("deal_page_text"));
}

TEST_F(DealPageTest, AnEmptyStoreNameLeavesTheTitleAndDataNotAnObjectShowsThePlaceholder)
{
    // An empty store name leaves the bar at its default title rather than an empty one.
    changeDeal([](QJsonObject &data) { data.insert(QStringLiteral("storeName"), QString()); });
    open();
    EXPECT_EQ(page->navView()->titleLable()->text(), QStringLiteral("活动详情"));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A JSON array is a well-formed answer with no deal object in it; the next refresh must
        // drop the held deal rather than keep the old one.
        dealData = QJsonArray();
    }
    ASSERT_TRUE(driver->pullToRefresh(view()->scrView()));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !page->activityInfo(); }));
    EXPECT_FALSE(page->hasData());
    EXPECT_NE(page->noDataImage(), nullptr);
    EXPECT_TRUE(view()->coverView()->isVisible()) << "nothing of the earlier deal stays in view";
    ScreenDriver::clearHudTexts();
    // Both actions are called directly with no deal held; neither opens a tel URL nor pushes a
    // page over the deal page.
    view()->callTelAction();
    page->payNowAcion();
    ScreenDriver::processEvents(30);
    EXPECT_TRUE(Telephone::shared().openedUrls().isEmpty());
    EXPECT_EQ(host->topViewController(), page.data());
}

// The price follows the flag of the latest answer, whatever the opener passed; coming back from
// the submit-order page asks again.
TEST_F(DealPageTest, EveryAppearanceAsksAgainAndThePriceFollowsTheLatestFlag)
{
    signIn();
    open(QStringLiteral("0"));
    // Changed after the first answer, so the page still holds that answer's "0", and the order
    // page below receives "0".
    changeDeal([](QJsonObject &data) { data.insert(QStringLiteral("isFirst"), QStringLiteral("1")); });
    ASSERT_TRUE(driver->tap(view()->buyNowBtn()));
    auto *submit = qobject_cast<QVSubmitOderViewController *>(host->topViewController());
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return (submit = qobject_cast<QVSubmitOderViewController *>(host->topViewController())); }));
    EXPECT_EQ(submit->isFirst(), QStringLiteral("0"));
    EXPECT_EQ(submit->activityInfo().commodityID(), QStringLiteral("10011"));
    // Popping back makes the page appear again, which sends a second request and picks up the "1"
    // set above.
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    waitForAnswers(2);
    EXPECT_EQ(page->isFirst(), QStringLiteral("1"));
    // With "1" the regular ¥9.9 shows, not the ¥5.0 of the unchanged answer.
    EXPECT_EQ(view()->nowPriceLabel()->text(), QStringLiteral("¥9.9"));

    changeDeal([](QJsonObject &data) { data.insert(QStringLiteral("isFirst"), QString()); });
    ASSERT_TRUE(driver->pullToRefresh(view()->scrView()));
    // Third request: opening, reappearing, refreshing.
    waitForAnswers(3);
    EXPECT_EQ(view()->nowPriceLabel()->text(), QStringLiteral("¥9.9")) << "an empty flag pays the regular price";
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(view()->scrView()));
    ASSERT_TRUE(driver->tap(view()->buyNowBtn()));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return (submit = qobject_cast<QVSubmitOderViewController *>(host->topViewController())); }));
    // The empty flag reaches the order page unchanged, not turned into "0" or "1".
    EXPECT_EQ(submit->isFirst(), QString());
}

TEST_F(DealPageTest, BuyingSignedOutPresentsLogin)
{
    open();
    ASSERT_TRUE(driver->tap(view()->buyNowBtn()));
    EXPECT_TRUE(loginShown());
}

TEST_F(DealPageTest, AnExpiredSessionSignsOutAndPresentsLogin)
{
    signIn();
    // "2" in the answer's success field marks an expired session; this page signs out and presents
    // login, unlike the store page.
    dealSuccess = QStringLiteral("2");
    open();
    EXPECT_TRUE(loginShown());
    EXPECT_FALSE(GlobalData::sharedInstance()->isSignedIn());
}

TEST_F(DealPageTest, CallsTheStoreOrSaysThereIsNoPhone)
{
    open();
    view()->scrView()->setContentOffset(QPointF(0, 200));
    ASSERT_TRUE(driver->tap(view()->phoneBtn()));
    // Exactly one tel URL per tap, built by Telephone::telUrl from the store's number, and an
    // alert follows.
    ASSERT_EQ(Telephone::shared().openedUrls().size(), 1);
    EXPECT_EQ(Telephone::shared().openedUrls().first(), Telephone::telUrl(QStringLiteral("0539-8100100")));
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    Alert::topAlert()->dismiss();
    // Without storePhone the same tap shows a HUD message instead.
    changeDeal([](QJsonObject &data) { data.remove(QStringLiteral("storePhone")); });
    ASSERT_TRUE(driver->pullToRefresh(view()->scrView()));
    waitForAnswers(2);
    ScreenDriver::waitUntilAtRest(view()->scrView());
    view()->scrView()->setContentOffset(QPointF(0, 200));
    ASSERT_TRUE(driver->tap(view()->phoneBtn()));
    EXPECT_TRUE(hudShown(QStringLiteral("该商家暂未提供电话")));
}

TEST_F(DealPageTest, BarFadesWithTheContentAndTheBackPictureGoesBack)
{
    open();
    view()->scrView()->setContentOffset(QPointF(0, 84));
    // 84 points down gives half opacity, the same rate as the store page's bar.
    EXPECT_NEAR(page->navView()->backgroundAlpha(), 0.5, 1e-6);
    // Pulled past the top by even one point, the bar is hidden.
    view()->scrView()->setContentOffset(QPointF(0, -1));
    EXPECT_FALSE(page->navView()->isVisible());
    ASSERT_TRUE(driver->tap(view()->backImageView()));
    // The picture acting as a back button pops to the root.
    EXPECT_TRUE(waitUntilTop(root));
}

// Mend: the page stops both its requests when it is destroyed.
TEST_F(DealPageTest, APageDestroyedWithAnAnswerHeldStopsIt)
{
    // Answers to getCommodityDetailInfo are held back until server.release(), so the page is
    // destroyed with its request still open.
    held = QStringList{QStringLiteral("getCommodityDetailInfo")};
    page = new QVActivitiesViewController(QStringLiteral("10011"), QString(), QString());
    push(page);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(QStringLiteral("getCommodityDetailInfo")) == 1; }));
    QPointer<ActivityDetailNetApi> request = page->activityDetailNetApi();
    host->popViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return page.isNull(); }));
    // The request object goes with the page; releasing the held answer afterwards must change
    // nothing on screen.
    EXPECT_TRUE(request.isNull());
    server.release();
    ScreenDriver::processEvents(50);
    EXPECT_EQ(host->topViewController(), root.data());
}

} // namespace

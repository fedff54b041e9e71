/*
 * Drives the favourite button in the bar of the store page and the deal page against the fixture's
 * fake server, with each test run once per page type. open sets the favourite flag that both
 * answers carry, pushes a new page, and waits until its detail request arrived, its bar exists and
 * it has data. Each test then taps the button and checks the request sent, the HUD text and the
 * icon name. toggleReply decides what the toggle endpoint answers, and `held` lets a test keep
 * that answer back until server.release().
 */
#include "DetailAnswers.h"

#include "model/GlobalData.h"
#include "platform/TableView.h"
#include "stores/DetailNavView.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QPushButton>

#include <ostream>

namespace {

// The favourite button works alike on both pages; each row runs on one of them.
struct PageCase
{
    const char *name;
    bool store;
};

void PrintTo(const PageCase &row, std::ostream *os)
{
    *os << row.name;
}

class FavouriteToggleTest : public DetailPageFixture, public ::testing::WithParamInterface<PageCase>
{
protected:
    // The store page toggles through postBookmark with storeId, and the deal page through
    // postCollectCommodity with commodityId, as the request checks below expect.
    QString endpoint() const { return GetParam().store ? QStringLiteral("postBookmark") : QStringLiteral("postCollectCommodity"); }
    QString detail() const { return detailEndpoint(GetParam().store); }
    // With the default "1" the page opens showing shoucang_g, and a tap collects. With "0" it
    // opens showing shoucang_h, and a tap removes.
    void open(const QString &favorite = QStringLiteral("1"))
    {
        setInBothAnswers(QStringLiteral("favorite"), favorite);
        page = newPage(GetParam().store);
        push(page);
        // The first wait sees the detail request and the bar. The second one waits until the
        // answer, with its favourite flag, has been applied, so no test taps a page still loading.
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(detail()) == 1 && bar(); }));
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return page->hasData(); }));
    }
    DetailNavView *bar() const { return barOf(page); }
    bool tapFavourite() { return driver->tap(bar()->rightBtn()); }

    QPointer<BaseViewController> page;
};

TEST_P(FavouriteToggleTest, SignedOutTheButtonPresentsLogin)
{
    open();
    ASSERT_TRUE(tapFavourite());
    EXPECT_TRUE(loginShown());
    // Signed out, the tap opens login and never reaches the toggle endpoint.
    EXPECT_EQ(count(endpoint()), 0);
}

TEST_P(FavouriteToggleTest, ACorrectAnswerFlipsTheFlagBothWays)
{
    signIn(QStringLiteral("SID-5"));
    open();
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_g"));
    ASSERT_TRUE(tapFavourite());
    EXPECT_TRUE(hudShown(QStringLiteral("收藏成功")));
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_h"));
    const RecordedRequest request = last(endpoint());
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // The id sent is the page's own: 1001 for the store page, 10011 for the deal page.
    EXPECT_EQ(request.arguments().value(GetParam().store ? QStringLiteral("storeId") : QStringLiteral("commodityId")),
              GetParam().store ? QStringLiteral("1001") : QStringLiteral("10011"));
    EXPECT_EQ(request.arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-5"));
    // Cleared so that what follows checks only texts shown after the second tap.
    ScreenDriver::clearHudTexts();
    ASSERT_TRUE(tapFavourite());
    EXPECT_TRUE(hudShown(QStringLiteral("取消收藏成功")));
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_g"));
}

TEST_P(FavouriteToggleTest, ACollectedOneIsRemoved)
{
    signIn();
    open(QStringLiteral("0"));
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_h"));
    ASSERT_TRUE(tapFavourite());
    EXPECT_TRUE(hudShown(QStringLiteral("取消收藏成功")));
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_g"));
}

TEST_P(FavouriteToggleTest, ARefusedToggleChangesNothing)
{
    signIn();
    // Success "1" with a message is a refusal. The page must show the message and keep the icon as
    // it was.
    toggleReply = FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("收藏失败"));
    open();
    ASSERT_TRUE(tapFavourite());
    EXPECT_TRUE(hudShown(QStringLiteral("收藏失败")));
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_g"));
    EXPECT_FALSE(ScreenDriver::hudTexts().contains(QStringLiteral("收藏成功")));
}

TEST_P(FavouriteToggleTest, AnExpiredSessionSignsOutAndPresentsLogin)
{
    signIn();
    // Success "2" is treated as an expired session: the page signs out, shows login and leaves the
    // icon unchanged.
    toggleReply = FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期"));
    open();
    ASSERT_TRUE(tapFavourite());
    EXPECT_TRUE(loginShown());
    EXPECT_FALSE(GlobalData::sharedInstance()->isSignedIn());
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_g"));
}

// Mend: a second tap while the toggle is on its way sends nothing, so the icon never
// contradicts what the server applied.
TEST_P(FavouriteToggleTest, ADoubleTapSendsOneRequest)
{
    signIn();
    open();
    // Holding the toggle answer keeps the first request in flight while the second tap happens.
    // The handler drops the endpoint from `held` when it matches, so only this one answer waits.
    held = QStringList{endpoint()};
    ASSERT_TRUE(tapFavourite());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(endpoint()) == 1; }));
    ASSERT_TRUE(tapFavourite());
    // Gives a second request, if one were sent, time to reach the server before the first answer
    // is let go.
    ScreenDriver::processEvents(50);
    server.release();
    EXPECT_TRUE(hudShown(QStringLiteral("收藏成功")));
    // Time for a request sent after the answer to arrive before the count is taken.
    ScreenDriver::processEvents(50);
    EXPECT_EQ(count(endpoint()), 1);
    EXPECT_EQ(bar()->favoriteImageName(), QStringLiteral("shoucang_h"));
}

// The naming lambda uses each row's name, so test names end in StorePage or DealPage.
INSTANTIATE_TEST_SUITE_P(Pages, FavouriteToggleTest, ::testing::Values(PageCase{"StorePage", true}, PageCase{"DealPage", false}),
                         [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

} // namespace

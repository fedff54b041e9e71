/*
 * Checks the nearby screen's searches: which endpoint and exact arguments each action sends, and
 * how answers, refusals and transport failures change the rows, page number, footer, placeholders
 * and HUD. NearbySearchTest adds two helpers to the fixture. One hands a keyword over through
 * services and waits for its answer, and the other covers the tab with another screen and uncovers
 * it. Request cases hold std::function fields, so each case can prepare globals before the first
 * showing and act after it. Arguments are compared as whole maps, so an extra or missing argument
 * fails a case.
 */
#include "NearbyFixture.h"

#include "support/QtPrinters.h"

#include "common/PagedListController.h"
#include "discovery/FilterButton.h"
#include "discovery/NearbyView.h"
#include "model/GlobalData.h"
#include "net/PositionArgument.h"
#include "net/SearchStoreNetApi.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using Arguments = QMap<QString, QString>;

// Area values expected in requests; the cases pair them with the city or district title stored
// before the search.
const QString kLinyi = QStringLiteral("371200");
const QString kLanshan = QStringLiteral("371201");
const QString kJinan = QStringLiteral("1572");

// Arguments of the filter search; type and sort stay "0" in every case here, so only area and page
// vary.
Arguments categoryArguments(const QString &area, const QString &page)
{
    return {{QStringLiteral("area"), area}, {QStringLiteral("type"), QStringLiteral("0")},
            {QStringLiteral("sort"), QStringLiteral("0")}, {QStringLiteral("page"), page}};
}

// The keyword search sends neither type nor sort, and the table cases expect the default city
// area.
Arguments keywordArguments(const QString &keyword, const QString &page)
{
    return {{QStringLiteral("keyword"), keyword}, {QStringLiteral("page"), page}, {QStringLiteral("area"), kLinyi}};
}

class NearbySearchTest : public NearbyFixture
{
public:
    // A keyword handed over as the home page does, answered.
    void searchKeyword(const QString &keyword)
    {
        // Counts the searches before the handover, so waiting for one more works however many
        // searches came earlier.
        const int before = int(searches().size());
        services.changeToNearWithKey(keyword);
        ASSERT_TRUE(waitForSearches(before + 1));
        // The keyword reply must yield three rows, or this wait fails.
        ASSERT_TRUE(waitForRows(3));
    }
    // The tab goes away behind another screen and comes back.
    void leaveAndComeBack()
    {
        // A non-animated push and pop, with events processed after each, hides the nearby screen
        // and shows it again; the city-change cases rely on this to trigger a reload.
        nav->pushViewController(new BaseViewController, false);
        ScreenDriver::processEvents(20);
        nav->popViewController(false);
        ScreenDriver::processEvents(20);
    }
};

struct RequestCase
{
    const char *name;
    // Before the tab is shown.
    std::function<void()> before;
    // After the first search was answered.
    std::function<void(NearbySearchTest &)> act;
    // Expected endpoint of the last recorded search, either getTypeSearchList or getSearchList in
    // the cases here.
    const char *endpoint;
    // The exact arguments of the last search.
    std::function<Arguments()> arguments;
    // Total searches expected, counting the one made by the first showing.
    int searches;
};

class NearbyRequestTest : public NearbySearchTest, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(NearbyRequestTest, SendsTheSearchTheListAsksFor)
{
    const RequestCase &c = GetParam();
    if (c.before)
        c.before();
    showNearby();
    // Acting only after the first page's ten rows keeps the first search from overlapping the
    // case's actions.
    ASSERT_TRUE(waitForRows(10));
    if (c.act)
        c.act(*this);
    ScreenDriver::processEvents(30);
    ASSERT_TRUE(waitForSearches(c.searches));
    // Events are processed again after the count is reached, so a surplus search can still arrive
    // and fail the size check.
    ScreenDriver::processEvents(30);
    const QList<RecordedRequest> sent = searches();
    ASSERT_EQ(sent.size(), c.searches);
    EXPECT_EQ(sent.last().endpoint, QString::fromUtf8(c.endpoint));
    EXPECT_EQ(sent.last().method, QStringLiteral("GET"));
    EXPECT_EQ(sent.last().arguments(), c.arguments());
}

void signIn()
{
    UserInfoModel user;
    user.setSessionId(QStringLiteral("S-1"));
    GlobalData::sharedInstance()->setSelfInfo(user);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, NearbyRequestTest,
    ::testing::Values(
        RequestCase{"FirstShowing", {}, {}, "getTypeSearchList", [] { return categoryArguments(kLinyi, "1"); }, 1},
        RequestCase{"FirstShowingWithAPosition",
                    [] { GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.35)); },
                    {},
                    "getTypeSearchList",
                    [] {
                        Arguments expected = categoryArguments(kLinyi, "1");
                        // A user position adds a coordinate argument made by
                        // PositionArgument::fromWgs84 from the same point; the keyword case with a
                        // position expects none.
                        expected.insert(QStringLiteral("coordinate"), PositionArgument::fromWgs84(35.06, 118.35));
                        return expected;
                    },
                    1},
        RequestCase{"FirstShowingSignedInSendsNoSession", signIn, {}, "getTypeSearchList",
                    [] { return categoryArguments(kLinyi, "1"); }, 1},
        RequestCase{"ADistrictTitleSendsTheDistrict",
                    [] { UserDefaults::standard().setObject(QStringLiteral("兰山区"), QStringLiteral("select_city_dis")); },
                    {},
                    "getTypeSearchList",
                    [] { return categoryArguments(kLanshan, "1"); },
                    1},
        RequestCase{"ACityTitleSendsTheCity",
                    [] { UserDefaults::standard().setObject(QStringLiteral("临沂市"), QStringLiteral("select_city_dis")); },
                    {},
                    "getTypeSearchList",
                    [] { return categoryArguments(kLinyi, "1"); },
                    1},
        RequestCase{"AHomeKeyword", {}, [](NearbySearchTest &t) { t.searchKeyword(QStringLiteral("火锅")); }, "getSearchList",
                    [] { return keywordArguments(QStringLiteral("火锅"), "1"); }, 2},
        RequestCase{"AKeywordWithAPositionSendsNone",
                    [] { GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.35)); },
                    [](NearbySearchTest &t) { t.searchKeyword(QStringLiteral("火锅")); }, "getSearchList",
                    [] { return keywordArguments(QStringLiteral("火锅"), "1"); }, 2},
        RequestCase{"AnEmptyReturnAfterAKeyword", {},
                    [](NearbySearchTest &t) {
                        t.searchKeyword(QStringLiteral("火锅"));
                        // Clearing the search field and pressing Return falls back to the filter
                        // search, the third request.
                        ASSERT_TRUE(t.driver->typeText(QStringLiteral("searchField"), QString()));
                        QTest::keyClick(t.field(), Qt::Key_Return);
                    },
                    "getTypeSearchList", [] { return categoryArguments(kLinyi, "1"); }, 3},
        RequestCase{"RefreshKeepsTheKeyword", {},
                    [](NearbySearchTest &t) {
                        t.searchKeyword(QStringLiteral("火锅"));
                        // A pull-to-refresh after a keyword repeats the keyword search at page 1.
                        ASSERT_TRUE(t.driver->pullToRefresh(t.table()));
                    },
                    "getSearchList", [] { return keywordArguments(QStringLiteral("火锅"), "1"); }, 3},
        RequestCase{"LoadMoreKeepsTheKeyword", {},
                    [](NearbySearchTest &t) {
                        t.searchKeyword(QStringLiteral("火锅"));
                        // Load-more after a keyword asks page 2 of the keyword search, not of the
                        // filter search.
                        ASSERT_TRUE(t.driver->pullUpToLoadMore(t.table()));
                    },
                    "getSearchList", [] { return keywordArguments(QStringLiteral("火锅"), "2"); }, 3},
        RequestCase{"LoadMoreKeepsTheFilters", {},
                    [](NearbySearchTest &t) { ASSERT_TRUE(t.driver->pullUpToLoadMore(t.table())); }, "getTypeSearchList",
                    [] { return categoryArguments(kLinyi, "2"); }, 2},
        RequestCase{"AChangedCityOnAppearance", {},
                    [](NearbySearchTest &t) {
                        ASSERT_TRUE(t.driver->pullUpToLoadMore(t.table()));
                        // Two pages are loaded first, so the reload after the city change must
                        // also reset the page to 1.
                        ASSERT_TRUE(t.waitForRows(20));
                        UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
                        t.leaveAndComeBack();
                    },
                    "getTypeSearchList", [] { return categoryArguments(kJinan, "1"); }, 3},
        RequestCase{"AChangedCityAfterAKeywordSearchesByTheFilters", {},
                    [](NearbySearchTest &t) {
                        t.searchKeyword(QStringLiteral("火锅"));
                        UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
                        // A changed city drops the keyword: the reload on reappearance is a filter
                        // search in the new city.
                        t.leaveAndComeBack();
                    },
                    "getTypeSearchList", [] { return categoryArguments(kJinan, "1"); }, 3},
        RequestCase{"TheSameCityOnAppearance", {}, [](NearbySearchTest &t) { t.leaveAndComeBack(); }, "getTypeSearchList",
                    [] { return categoryArguments(kLinyi, "1"); }, 1}),
    [](const ::testing::TestParamInfo<RequestCase> &info) { return std::string(info.param.name); });

// After that filter reload the view still counts as keyword mode, so a later refresh searches the
// keyword again, now with the new city's area.
TEST_F(NearbySearchTest, AfterTheCityReloadARefreshOfAKeywordListSearchesTheKeywordAgain)
{
    showNearby();
    searchKeyword(QStringLiteral("火锅"));
    UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
    leaveAndComeBack();
    ASSERT_TRUE(waitForSearches(3));
    ASSERT_TRUE(waitForRows(10));
    EXPECT_TRUE(view()->isKeySearchModel());
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(waitForSearches(4));
    EXPECT_EQ(searches().last().endpoint, QStringLiteral("getSearchList"));
    EXPECT_EQ(searches().last().arguments().value(QStringLiteral("area")), kJinan);
}

// The city notification resets the area filter's title and list to the new city at once, with the
// whole-area entry first, yet sends no search; only the first showing's request is recorded.
TEST_F(NearbySearchTest, ACityChangeSetsTheAreaToTheWholeCityAtOnceWithoutASearch)
{
    UserDefaults::standard().setObject(QStringLiteral("兰山区"), QStringLiteral("select_city_dis"));
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    EXPECT_EQ(view()->getAreaName(), QStringLiteral("兰山区"));
    UserDefaults::standard().setObject(QStringLiteral("济南市"), QStringLiteral("select_city"));
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("city_changed_noti"));
    EXPECT_EQ(view()->areaFilterBtn()->getTitle(), QStringLiteral("全部"));
    EXPECT_EQ(view()->areaList().first(), QStringLiteral("全部"));
    EXPECT_TRUE(view()->areaList().contains(QStringLiteral("历下区")));
    ScreenDriver::processEvents(30);
    EXPECT_EQ(searches().size(), 1) << "the list reloads only when the tab is next shown";
}

TEST_F(NearbySearchTest, ANewSearchStopsTheOneOnItsWay)
{
    // The first filter search is held unanswered, so the keyword search made meanwhile is answered
    // first.
    server.setReply(QStringLiteral("getTypeSearchList"), page(10).heldUntilReleased());
    showNearby();
    QPointer<SearchStoreNetApi> first = nearby->searchStoreNetApi();
    ASSERT_TRUE(first);
    server.setReply(QStringLiteral("getSearchList"), page(3, 2001));
    services.changeToNearWithKey(QStringLiteral("火锅"));
    ASSERT_TRUE(waitForRows(3));
    // Releasing the held answer afterwards must not replace the three keyword rows that start at
    // 2001.
    server.release();
    ScreenDriver::processEvents(100);
    EXPECT_EQ(view()->storeList().size(), 3) << "the stopped search's answer is not taken";
    EXPECT_EQ(view()->storeList().first().storeId(), QStringLiteral("2001"));
}

struct AnswerCase
{
    const char *name;
    // The answers of page 1 (the first showing) and of the loads after it.
    std::vector<FakeServer::Answer> replies;
    // Whether the last load is a pull-to-refresh rather than a load-more.
    bool lastIsRefresh;
    // Forced onto Reachability before showing; for a failed first page it picks the no-network
    // placeholder over the no-data one.
    bool reachable;
    int rows;
    // The page the view counts as loaded after the last answer.
    qint64 pageNum;
    bool footerShown;
    // Each placeholder is checked both ways, so an empty string asserts that neither image exists.
    const char *placeholder; // "noDataImage", "noNetWorkingImage" or ""
    const char *hud;
};

class NearbyAnswerTest : public NearbySearchTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(NearbyAnswerTest, TakesTheAnswerIntoTheList)
{
    const AnswerCase &c = GetParam();
    Reachability::shared().setReachableOverride(c.reachable);
    for (const FakeServer::Answer &answer : c.replies)
        server.queueAnswer(QStringLiteral("getTypeSearchList"), answer);
    showNearby();
    // Waits for both the list's loading flag and the spinner to clear, so each pull starts from an
    // idle list.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !nearby->storeList()->isLoading() && !nearby->loadingView(); }));
    for (std::size_t i = 1; i < c.replies.size(); ++i) {
        // Only the final load can be a refresh: with two replies, i = 1 is both the first and the
        // last load.
        const bool refresh = c.lastIsRefresh && i + 1 == c.replies.size();
        ASSERT_TRUE(refresh ? driver->pullToRefresh(table()) : driver->pullUpToLoadMore(table())) << i;
        ASSERT_TRUE(waitForSearches(int(i) + 1));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !nearby->storeList()->isLoading() && !nearby->loadingView(); }));
    }
    ScreenDriver::processEvents(30);
    QStringList pages;
    for (const RecordedRequest &sent : searches())
        pages << sent.arguments().value(QStringLiteral("page"));
    EXPECT_EQ(searches().size(), int(c.replies.size())) << pages.join(',').toStdString();
    EXPECT_EQ(view()->storeList().size(), c.rows);
    EXPECT_EQ(table()->numberOfRowsInSection(0), c.rows);
    EXPECT_EQ(view()->pageNum(), c.pageNum);
    EXPECT_EQ(table()->loadMoreFooter()->isVisible(), c.footerShown);
    EXPECT_EQ(nearby->noDataImage() != nullptr, QLatin1String(c.placeholder) == QLatin1String("noDataImage"));
    EXPECT_EQ(nearby->noNetWorkingImage() != nullptr, QLatin1String(c.placeholder) == QLatin1String("noNetWorkingImage"));
    if (*c.hud) {
        EXPECT_TRUE(ScreenDriver::hudTexts().contains(QString::fromUtf8(c.hud))) << ScreenDriver::hudTexts().join('|').toStdString();
    }
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table()).isEmpty());
    EXPECT_FALSE(nearby->loadingView()) << "the spinner stops with the answer";
}

// A well-formed reply that refuses, whose message is also expected as HUD text when it answers the
// first page; kFailed fails at the transport level instead.
const FakeServer::Reply kRefused = FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("暂无数据"), QJsonObject());
const FakeServer::Answer kFailed = FakeServer::Answer::transport();

INSTANTIATE_TEST_SUITE_P(
    Answers, NearbyAnswerTest,
    ::testing::Values(
        AnswerCase{"PageOneReplaces", {NearbyFixture::page(10), NearbyFixture::page(3, 3001)}, true, true, 3, 1, true, "", ""},
        AnswerCase{"PageTwoAppends", {NearbyFixture::page(10), NearbyFixture::page(5, 1011)}, false, true, 15, 2, true, "", ""},
        AnswerCase{"AnEmptyPageHidesTheFooter", {NearbyFixture::page(10), NearbyFixture::page(0)}, false, true, 10, 2, false, "", ""},
        AnswerCase{"ARefusedPageOneEmptiesTheList", {kRefused}, false, true, 0, 1, false, "noDataImage", "暂无数据"},
        AnswerCase{"ARefusedRefreshEmptiesTheList", {NearbyFixture::page(10), kRefused}, true, true, 0, 1, false, "noDataImage", ""},
        AnswerCase{"ARefusedPageThreeStepsBack", {NearbyFixture::page(10), NearbyFixture::page(10, 1011), kRefused}, false, true, 20,
                   2, true, "", ""},
        AnswerCase{"AFailedPageThreeStepsBack", {NearbyFixture::page(10), NearbyFixture::page(10, 1011), kFailed}, false, true, 20, 2,
                   true, "", "连接服务器失败,请稍后再试"},
        AnswerCase{"AFailedRefreshKeepsTheList", {NearbyFixture::page(10), kFailed}, true, false, 10, 1, true, "",
                   "连接服务器失败,请稍后再试"},
        AnswerCase{"AFailedFirstPageWithoutNetworkShowsNoNetwork", {kFailed}, false, false, 0, 1, false, "noNetWorkingImage",
                   "连接服务器失败,请稍后再试"},
        AnswerCase{"AFailedFirstPageOnANetworkShowsNoData", {kFailed}, false, true, 0, 1, false, "noDataImage",
                   "连接服务器失败,请稍后再试"}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

TEST_F(NearbySearchTest, TheSpinnerShowsWhileTheListLoads)
{
    // Holding the reply keeps the request open long enough to see the spinner, which must be gone
    // once the rows arrive.
    server.setReply(QStringLiteral("getTypeSearchList"), page(10).heldUntilReleased());
    showNearby();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nearby->loadingView() != nullptr; }));
    EXPECT_TRUE(nearby->loadingView()->isVisible());
    server.release();
    ASSERT_TRUE(waitForRows(10));
    EXPECT_FALSE(nearby->loadingView());
}

// One run takes three pictures: the results, an empty refresh with the no-data image, and an HTTP
// 500 while unreachable giving the no-network image.
TEST_F(NearbySearchTest, ScreenshotsOfTheListEmptyAndWithoutNetwork)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    ScreenDriver::processEvents(50);
    driver->screenshot(QStringLiteral("nearby_results"));

    server.setReply(QStringLiteral("getTypeSearchList"), page(0));
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(waitForRows(0));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nearby->noDataImage() != nullptr; }));
    // Waiting until the table is at rest keeps the refresh motion out of the pictures.
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    driver->screenshot(QStringLiteral("nearby_empty"));

    Reachability::shared().setReachableOverride(false);
    server.setReply(QStringLiteral("getTypeSearchList"), FakeServer::Reply::httpStatus(500));
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return nearby->noNetWorkingImage() != nullptr; }));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    driver->screenshot(QStringLiteral("nearby_no_network"));
}

} // namespace

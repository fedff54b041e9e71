/*
 * Tests the store ratings screen against a fake server whose handler answers each request from a
 * RatingBook. For the star class asked ("3" good, "2" medium, anything else bad), the handler
 * builds that page's rows and always reports all three totals. It can hold, refuse or fail one
 * later request. Tests set up the book or a trouble, open the screen, tap tabs or ask for more,
 * and use settled() to wait for an exact request count with every list idle. They then check rows,
 * footers, tab counts and the recorded requests. The last test runs the screen against the sample
 * server instead.
 */
#include "StoreScreenFixture.h"

#include "support/FreshClient.h"

#include "SampleServer.h"

#include "common/QVStoreCommentTableViewCell.h"
#include "core/CommitBtn.h"
#include "net/BaseNetApi.h"
#include "platform/LoadMoreFooter.h"
#include "platform/TableView.h"
#include "stores/UserCommitView.h"
#include "stores/UserCommitViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <mutex>

namespace {

// The id the screen is opened with and the value each request's storeId argument must carry.
const QString kStore = QStringLiteral("1001");

// A store's ratings as the server keeps them: how many of each class, and what to do with the
// next requests (hold one, refuse one, fail one).
struct RatingBook
{
    // With these defaults the tab counts read 25, 3 and 0, and the good class fills pages of 10,
    // 10 and 5.
    int good = 25;
    int mid = 3;
    int bad = 0;
    // Good ratings answered per page.
    int pageSize = 10;
    // The first page of the good class comes back empty though its total says otherwise.
    bool emptyGoodPages = false;
    // What the next request of a page gets instead of its ratings: "" none, "hold", "refuse", "fail".
    QString nextTrouble;
    // Empty means the next request of any page takes the trouble; otherwise only a request for
    // this page does, and others pass untouched.
    QString troublePage;
};

class UserCommitFixture : public StoreScreenFixture
{
protected:
    void SetUp() override
    {
        StoreScreenFixture::SetUp();
        // The handler captures this fixture; the base TearDown replaces it with an empty one, and
        // that call waits for running calls to end.
        server.setHandler([this](const RecordedRequest &request) { return answer(request); });
    }

    FakeServer::Reply answer(const RecordedRequest &request)
    {
        // The handler runs on the server's thread while the test thread changes the book through
        // trouble(), so both take this mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        const QString star = request.arguments().value(QStringLiteral("star"));
        const QString page = request.arguments().value(QStringLiteral("page"));
        QString trouble;
        // A trouble is taken once and then cleared, so only a single request gets it.
        if (!book.nextTrouble.isEmpty() && (book.troublePage.isEmpty() || book.troublePage == page)) {
            trouble = book.nextTrouble;
            book.nextTrouble.clear();
        }
        if (trouble == QLatin1String("refuse"))
            return FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("查询失败"));
        if (trouble == QLatin1String("fail"))
            return FakeServer::Reply::httpStatus(500);
        // Example: page "3" with size 10 gives first 20, so a total of 25 yields rows 21 to 25,
        // five in all.
        const int total = star == QLatin1String("3") ? book.good : star == QLatin1String("2") ? book.mid : book.bad;
        const int size = star == QLatin1String("3") ? book.pageSize : 10;
        const int first = (page.toInt() - 1) * size;
        QJsonArray list;
        // With emptyGoodPages the loop adds nothing for star "3", yet the total sent below still
        // says 25.
        for (int i = first; i < total && i < first + size && !(book.emptyGoodPages && star == QLatin1String("3")); ++i) {
            // Good rows carry star "5" and others "3", so a good row in the medium tab would show.
            // Every row with i % 3 == 0, such as the first, has empty content.
            list.append(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("拼友%1-%2").arg(star).arg(i + 1)},
                                    {QStringLiteral("star"), star == QLatin1String("3") ? QStringLiteral("5") : QStringLiteral("3")},
                                    {QStringLiteral("content"), i % 3 == 0 ? QString() : QStringLiteral("第%1条评价，味道不错").arg(i + 1)},
                                    {QStringLiteral("time"), QStringLiteral("2016-07-30 19:12")}});
        }
        // The totals do not depend on star or page, so any successful answer reports the same
        // counts for all three tabs.
        QJsonObject data{{QStringLiteral("dataList"), list},
                         {QStringLiteral("three"), QString::number(book.good)},
                         {QStringLiteral("two"), QString::number(book.mid)},
                         {QStringLiteral("One"), QString::number(book.bad)}};
        FakeServer::Reply reply = FakeServer::Reply::ok(data);
        // A held answer is built whole first, so once released it still carries its page's rows.
        return trouble == QLatin1String("hold") ? reply.heldUntilReleased() : reply;
    }
    void trouble(const QString &what, const QString &page = QString())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        book.nextTrouble = what;
        book.troublePage = page;
    }

    void open()
    {
        screen = new UserCommitViewController(kStore);
        push(screen);
        content = screen->userCommitView();
        // If this fails, only open() returns; tests that use content after open() still run.
        ASSERT_NE(content, nullptr);
    }
    // Tab 0 asks with star "3", tab 1 with "2" and tab 2 with "1", as the requests checked below
    // show.
    UserCommitView::GradeList *list(int tab) const { return content->listAt(tab); }
    // Waits until every request sent so far has its answer taken by its list.
    bool settled(int requests) const
    {
        // The count must match exactly, so a request beyond the expected one keeps this false
        // until it times out.
        return ScreenDriver::waitUntil([this, requests] {
            if (server.requestCount() != requests)
                return false;
            for (int tab = 0; tab < UserCommitView::kTabCount; ++tab) {
                if (list(tab)->isLoading())
                    return false;
            }
            return true;
        });
    }
    bool footerShown(int tab) const { return !content->tableAt(tab)->loadMoreFooter()->isHidden(); }
    QStringList counts() const
    {
        QStringList texts;
        for (int tab = 0; tab < UserCommitView::kTabCount; ++tab)
            texts << content->buttonAt(tab)->countLabel()->text();
        return texts;
    }
    bool tapTab(int tab) { return driver->tap(content->buttonAt(tab)); }
    bool loadMore(int tab) { return driver->pullUpToLoadMore(content->tableAt(tab)); }
    // Asks for more as the footer does once the list is at rest (a failure answered while the
    // list still bounces would let the footer ask again at once).
    void loadMoreAtRest(int tab)
    {
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(content->tableAt(tab)));
        content->tableAt(tab)->loadMoreFooter()->beginRefreshing();
    }
    // value() gives an empty RecordedRequest for an index never reached, so a missing request
    // fails its comparison instead of reading out of range.
    RecordedRequest request(int index) const { return server.requests().value(index); }

    RatingBook book;
    std::mutex m_mutex;
    QPointer<UserCommitViewController> screen;
    QPointer<UserCommitView> content;
};

} // namespace

TEST_F(UserCommitFixture, TheFirstRequestAsksForTheGoodRatingsPageOneWithoutASession)
{
    signIn(QStringLiteral("SID-9"));
    open();
    // settled(1) also shows that opening asks for the good tab alone and not for the other two.
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(screen->title(), QStringLiteral("用户评价"));
    const RecordedRequest first = request(0);
    EXPECT_EQ(first.endpoint, QStringLiteral("getRemarkMeByUser"));
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    const QMap<QString, QString> expected{{QStringLiteral("storeId"), kStore},
                                          {QStringLiteral("page"), QStringLiteral("1")},
                                          {QStringLiteral("star"), QStringLiteral("3")}};
    // The map must equal the three keys exactly, so a session id sent by the signed-in user would
    // fail this.
    EXPECT_EQ(first.arguments(), expected) << "no session id, even signed in";
    EXPECT_EQ(counts(), (QStringList{"25", "3", "0"}));
    EXPECT_EQ(list(0)->rowCount(), 10);
    EXPECT_TRUE(content->goodTableview()->isVisible());
    EXPECT_FALSE(content->midTableview()->isVisible());
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(content->goodTableview()).isEmpty());
    screenshot(QStringLiteral("comments-good"));
}

// 25 good ratings at 10 a page: page 1 gives 10 rows, page 2 gives 20 and page 3 gives 25, the
// total, so the footer hides only then.
TEST_F(UserCommitFixture, TwentyFiveGoodRatingsTakeThreePagesAndTheFooterHidesAtTheTotal)
{
    open();
    ASSERT_TRUE(settled(1));
    EXPECT_TRUE(footerShown(0));
    ASSERT_TRUE(loadMore(0));
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(request(1).arguments().value(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(list(0)->rowCount(), 20);
    EXPECT_TRUE(footerShown(0));
    ASSERT_TRUE(loadMore(0));
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(request(2).arguments().value(QStringLiteral("page")), QStringLiteral("3"));
    EXPECT_EQ(list(0)->rowCount(), 25);
    EXPECT_FALSE(footerShown(0)) << "25 of 25";
    EXPECT_EQ(content->goodTableview()->numberOfRowsInSection(0), 25);
}

TEST_F(UserCommitFixture, RowsAreTheCommentsHeightPlusEighty)
{
    open();
    ASSERT_TRUE(settled(1));
    TableView *table = content->goodTableview();
    for (int row = 0; row < 3; ++row) {
        const GradeInfoModel &grade = list(0)->rowAt(row);
        // A row's height is checked against the model's contentHeight plus 80.
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(), grade.contentHeight() + 80) << row;
    }
    // Row 0 comes from i = 0, and 0 % 3 == 0 gives it empty content, so its height is 80 alone.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 80) << "an empty comment";
    const QList<QStringList> rows = driver->visibleRowTexts(table);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().contains(QStringLiteral("拼友3-1")));
    // The first row's star "5" is expected as "5分", and its name as built for star "3" and i = 0.
    EXPECT_TRUE(rows.first().contains(QStringLiteral("5分")));
}

// Tab 2 asks with star "1"; the book has no bad ratings, so its list stays empty and a total of 0
// hides the footer after one answer.
TEST_F(UserCommitFixture, ATabWithATotalOfNoneHidesItsFooterAfterItsFirstAnswer)
{
    open();
    ASSERT_TRUE(settled(1));
    ASSERT_TRUE(tapTab(2));
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(request(1).arguments().value(QStringLiteral("star")), QStringLiteral("1"));
    EXPECT_EQ(list(2)->rowCount(), 0);
    EXPECT_FALSE(footerShown(2));
    EXPECT_FALSE(screen->noDataImage()) << "the comments run no no-data check";
    screenshot(QStringLiteral("comments-bad"));
}

TEST_F(UserCommitFixture, AnEmptyFirstPageWithATotalKeepsTheFooterAndMoreAsksForPageOneAgain)
{
    book.emptyGoodPages = true;
    open();
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(list(0)->rowCount(), 0);
    // The footer stays because 0 rows is below the reported total of 25.
    EXPECT_TRUE(footerShown(0));
    ASSERT_TRUE(loadMore(0));
    ASSERT_TRUE(settled(2));
    // No rows arrived, so the next request asks for page 1 again rather than page 2.
    EXPECT_EQ(request(1).arguments().value(QStringLiteral("page")), QStringLiteral("1"));
}

TEST_F(UserCommitFixture, ATabLoadsWhenFirstShownAndKeepsItsRowsWhenShownAgain)
{
    open();
    ASSERT_TRUE(settled(1));
    ASSERT_TRUE(tapTab(1));
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(request(1).arguments().value(QStringLiteral("star")), QStringLiteral("2"));
    EXPECT_EQ(request(1).arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(content->selectedIndex(), 1);
    EXPECT_TRUE(content->midTableview()->isVisible());
    EXPECT_FALSE(content->goodTableview()->isVisible());
    EXPECT_EQ(list(1)->rowCount(), 3);
    // Three medium ratings fit on one page of 10 and reach their total, so the footer is hidden.
    EXPECT_FALSE(footerShown(1));
    screenshot(QStringLiteral("comments-medium"));

    ASSERT_TRUE(tapTab(0));
    // The pause gives any stray request time to reach the server before the count is read.
    ScreenDriver::processEvents(50);
    EXPECT_EQ(server.requestCount(), 2) << "a tab that holds ratings is shown without a request";
    EXPECT_EQ(list(0)->rowCount(), 10);
    ASSERT_TRUE(tapTab(0));
    ScreenDriver::processEvents(20);
    EXPECT_EQ(server.requestCount(), 2) << "tapping the tab shown does nothing";
}

// Mended: an answer went into the tab selected when it arrived, so good ratings asked for
// before a switch landed in "中评".
TEST_F(UserCommitFixture, AnAnswerHeldPastASwitchLandsInTheTabItWasAskedFor)
{
    open();
    ASSERT_TRUE(settled(1));
    ASSERT_TRUE(tapTab(1));
    ASSERT_TRUE(settled(2));
    ASSERT_TRUE(tapTab(0));
    trouble(QStringLiteral("hold"));
    ASSERT_TRUE(loadMore(0));
    // Waiting until the server holds the request makes sure its answer arrives after the switch
    // below, not before it.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    ASSERT_TRUE(tapTab(1));
    server.release();
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(list(0)->rowCount(), 20);
    // Good page 2 adds 10 rows to make 20, still below 25, so the footer stays shown.
    EXPECT_EQ(list(0)->page(), 2);
    EXPECT_TRUE(footerShown(0));
    EXPECT_EQ(list(1)->rowCount(), 3);
    EXPECT_EQ(list(1)->page(), 1);
    EXPECT_FALSE(footerShown(1));
    // Medium rows carry star "3" and good rows "5", so any good row in this list fails the check.
    for (const GradeInfoModel &grade : list(1)->rows())
        EXPECT_EQ(grade.star(), QStringLiteral("3")) << "only medium ratings in 中评";
}

TEST_F(UserCommitFixture, AFailedPageThreeStepsBackToTwoAndMoreAsksForThreeAgain)
{
    open();
    ASSERT_TRUE(settled(1));
    ASSERT_TRUE(loadMore(0));
    ASSERT_TRUE(settled(2));
    // The trouble is set only after page 2 has settled, so the 500 falls on the page 3 request.
    trouble(QStringLiteral("fail"));
    loadMoreAtRest(0);
    ASSERT_TRUE(settled(3));
    // The failed request leaves the list at page 2 with 20 rows, so asking again repeats page 3,
    // which adds the last 5.
    EXPECT_EQ(list(0)->page(), 2);
    EXPECT_EQ(list(0)->rowCount(), 20);
    loadMoreAtRest(0);
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(request(3).arguments().value(QStringLiteral("page")), QStringLiteral("3"));
    EXPECT_EQ(list(0)->rowCount(), 25);
}

TEST_F(UserCommitFixture, ARefusedPageKeepsTheListAndStepsALaterPageBack)
{
    open();
    ASSERT_TRUE(settled(1));
    trouble(QStringLiteral("refuse"));
    ASSERT_TRUE(driver->pullToRefresh(content->goodTableview()));
    ASSERT_TRUE(settled(2));
    // A refused answer is the envelope with success "1"; its message is expected in the HUD.
    EXPECT_TRUE(hudShown(QStringLiteral("查询失败")));
    EXPECT_EQ(list(0)->rowCount(), 10) << "the list stays";
    trouble(QStringLiteral("refuse"));
    loadMoreAtRest(0);
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(list(0)->page(), 1);
    EXPECT_EQ(list(0)->rowCount(), 10);
    // A refusal carries no data, so the counts keep the first answer's totals.
    EXPECT_EQ(counts(), (QStringList{"25", "3", "0"})) << "a refusal leaves the counts";
}

TEST_F(UserCommitFixture, ATransportFailureOnAnEmptyTabShowsThePlaceholder)
{
    // The trouble is set before open(), so the very first request gets the 500.
    trouble(QStringLiteral("fail"));
    open();
    EXPECT_TRUE(hudShown(BaseNetApi::kConnectFailedText));
    // Either placeholder is accepted here.
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return screen->noDataImage() || screen->noNetWorkingImage(); }));
    // No answer carried totals, so the counts stay at 0 for all three tabs.
    EXPECT_EQ(counts(), (QStringList{"0", "0", "0"}));
}

TEST_F(UserCommitFixture, AThreeHundredRatingTabScrolledThroughKeepsFewRowsAlive)
{
    book.good = 300;
    // At 100 a page, three pages fill all 300 rows, and the footer's last ask reaches the total.
    book.pageSize = 100;
    open();
    ASSERT_TRUE(settled(1));
    ASSERT_TRUE(loadMore(0));
    ASSERT_TRUE(settled(2));
    ASSERT_TRUE(loadMore(0));
    ASSERT_TRUE(settled(3));
    TableView *table = content->goodTableview();
    ASSERT_EQ(table->numberOfRowsInSection(0), 300);
    int most = 0;
    for (int row = 0; row < 300; row += 7) {
        ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(row, 0)));
        // Cells alive beyond the visible ones are measured at every seventh row; a high figure
        // would mean cells are kept rather than reused.
        most = std::max(most, table->cellWidgetCount() - int(table->visibleCells().size()));
    }
    EXPECT_LE(most, 2) << "rows alive beyond the visible ones";
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table).isEmpty());
}

TEST_F(UserCommitFixture, LeavingThePageStopsItsRequests)
{
    trouble(QStringLiteral("hold"));
    open();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    // The screen is popped while its first request is still held at the server.
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(root));
    EXPECT_FALSE(list(0) && list(0)->isLoading());
    // The held answer is let go only after the screen has left, and the events that follow give it
    // time to come back within this test.
    server.release();
    ScreenDriver::processEvents(50);
}

// The page against the sample server: store 1001's 25 good, 3 medium and no bad ratings.
TEST_F(UserCommitFixture, TheSampleStoreShowsItsRatingsInEachTab)
{
    SampleServer sample;
    ASSERT_TRUE(sample.start());
    // The client is aimed at the sample server, so the fake server records nothing here and the
    // waits below check the lists instead of request counts.
    FreshClient::pointAt(QString::fromStdString(sample.apiBaseUrl()));
    open();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return list(0)->rowCount() == 10 && !list(0)->isLoading(); }));
    EXPECT_EQ(counts(), (QStringList{"25", "3", "0"}));
    // The avatars are the server's pictures, not the placeholder.
    EXPECT_TRUE(ScreenDriver::waitUntil([this] {
        for (TableViewCell *cell : content->goodTableview()->visibleCells()) {
            auto *row = qobject_cast<QVStoreCommentTableViewCell *>(cell);
            if (!row || !row->headerImageView()->hasLoadedUrlImage())
                return false;
        }
        return true;
    }));
    screenshot(QStringLiteral("comments-sample-good"));
    ASSERT_TRUE(tapTab(1));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return list(1)->rowCount() == 3 && !list(1)->isLoading(); }));
    ASSERT_TRUE(tapTab(2));
    // An idle list is also one that has never asked, so having a request tells that the bad tab
    // has asked and had its answer.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !list(2)->isLoading() && list(2)->request(); }));
    EXPECT_EQ(list(2)->rowCount(), 0);
    sample.stop();
}

/*
 * Tests a paged order list against a fake server. The fixture points a fresh client at the server,
 * shows an OrderListScreen in a window and answers each request from answers queued in order,
 * naming orders by a counter that runs across pages. Parameterized cases run refresh and load-more
 * sequences, then check the page numbers sent, the rows kept, the footer, the list's page and the
 * page the next load-more asks for. Other tests cover keeping rows on refusal, a new page stopping
 * an unfinished one, teardown with the screen, no-data checks, request roles, real gestures,
 * separate tabs and where the table rests after a new question.
 */
#include "support/FakeServer.h"
#include "support/FreshClient.h"
#include "support/ScreenDriver.h"

#include "common/PagedListController.h"
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "net/MyOrderNetApi.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using OrderList = PagedList<MyOrderNetApi, OrderInfoModel>;

// A list screen of orders: one table filled from one paged list (or one per tab).
class OrderListScreen : public BaseViewController, public TableViewDataSource
{
public:
    // The factory captures this and reads type each time it builds a request, so setting type
    // before a load changes the question the next request asks.
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        table = new TableView(view());
        table->setGeometry(view()->rect());
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setDataSource(this);
        // The list gets two functions: one builds a new MyOrderNetApi for each page number (given
        // as a string), and one pulls the orders out of a finished request.
        list = new OrderList(
            table, this, [this](const QString &page) { return new MyOrderNetApi(page, type); },
            [](const MyOrderNetApi &request) { return request.getOrderList(); });
    }
    // setDataSource runs before list is assigned, so a row query in between must see 0 rows
    // instead of a null list.
    int tableViewNumberOfRowsInSection(TableView *, int) override { return list ? list->rowCount() : 0; }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &path) override
    {
        auto *cell = tableView->dequeueReusableCell<TableViewCell>(QStringLiteral("OrderRow"));
        // Assumes path.row is below list->rowCount(), which the row count above reports to the
        // table.
        cell->textLabel()->setText(list->rowAt(path.row).orderName());
        return cell;
    }
    // A missing or empty list counts as no data; noDataChecks below counts how often
    // showNoDataView is called.
    bool hasData() const override { return list && !list->isEmpty(); }
    void showNoDataView() override
    {
        ++noDataChecks;
        BaseViewController::showNoDataView();
    }

    TableView *table = nullptr;
    OrderList *list = nullptr;
    // Passed into every MyOrderNetApi the factory builds; tests change it to ask another tab's
    // question.
    qint64 type = 0;
    int noDataChecks = 0;
};

using Answer = FakeServer::Answer;

// Requests under this key are answered from the answers queued under it, in order.
const QString kOrders = QStringLiteral("getMyPosts");

// A page of `rows` orders that says the whole list holds `total`.
Answer counted(int rows, qint64 total)
{
    // The count goes in as a string field next to dataList, because nextReply copies the answer's
    // fields into the data object it sends.
    return Answer::page(rows).with({{QStringLiteral("count"), QString::number(total)}});
}

// A correct answer whose "data" is no object.
Answer notAnObject()
{
    // Because this answer carries its own reply, nextReply sends it unchanged instead of building
    // a dataList around it.
    return Answer(FakeServer::Reply::ok(QStringLiteral("none")));
}

struct Step
{
    enum Action { Refresh, LoadMore } action;
    Answer answer;
};

// pagesSent lists each request's page argument in order; rowsAfter, footerShownAfter and pageAfter
// are checked after the last step; a nextLoadMorePage of 0 skips the extra load-more check.
struct PagingCase
{
    const char *name;
    std::vector<Step> steps;
    bool readsTotal = false;
    QList<int> pagesSent;
    int rowsAfter = 0;
    bool footerShownAfter = true;
    qint64 pageAfter = 1;
    // The page the next load-more asks for.
    int nextLoadMorePage = 0;
};

class ListControllerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scales timers down so the table's timed behaviour finishes within the waits.
        Timer::setTimeScale(0.01);
        FreshClient::startAt(server.baseUrl());
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        screen = new OrderListScreen;
        window->setRootViewController(screen);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Forces the view to load so viewDidLoad has created screen->table and screen->list before
        // any test touches them.
        screen->view();
        driver = std::make_unique<ScreenDriver>(window.get());
        // Restarts order naming at 0 for every test.
        nextCounter = 0;
        server.setHandler([this](const RecordedRequest &) { return nextReply(); });
    }
    void TearDown() override
    {
        // The handler captures this, so it is cleared before anything is torn down; the self info
        // is reset because GlobalData is shared across tests.
        server.setHandler({});
        window.reset();
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel());
        Timer::setTimeScale(1.0);
    }

    // Replies come from the queued answers in order; each page's orders are named after their
    // place in the whole list.
    FakeServer::Reply nextReply()
    {
        const std::optional<Answer> a = server.takeAnswer(kOrders);
        if (!a)
            return FakeServer::Reply::ok(QJsonObject());
        // Only a plain success answer gets orders built for it; a refusal, a failure or an answer
        // with its own reply is sent as that answer says.
        if (a->kind != Answer::Success || a->reply)
            return a->answered(FakeServer::Reply());
        QJsonArray orders;
        // Names continue across pages: a first page of 10 holds orders 0 to 9, and a following
        // page of 10 holds 10 to 19.
        for (int i = 0; i < a->rows; ++i)
            orders.append(QJsonObject{{QStringLiteral("orderId"), QString::number(nextCounter + i)},
                                      {QStringLiteral("orderName"), QStringLiteral("订单%1").arg(nextCounter + i)}});
        nextCounter += a->rows;
        // Extra fields such as count come first, then dataList is set on top.
        QJsonObject data = a->fields;
        data.insert(QStringLiteral("dataList"), orders);
        return a->answered(FakeServer::Reply::ok(data));
    }
    // Waits until the list's request has its answer (or failure) and the list took it.
    bool settle()
    {
        // Returns false after 5 s without a finished request; tests assert on it, so a lost answer
        // stops the test instead of checking stale state.
        return ScreenDriver::waitUntil(
            [this] { return screen->list->request() && screen->list->request()->requestOperation().isFinished(); }, 5000);
    }
    QList<int> pagesSent() const
    {
        QList<int> pages;
        // A request without a page argument counts as page 0.
        for (const RecordedRequest &r : server.requests())
            pages << r.arguments().value(QStringLiteral("page")).toInt();
        return pages;
    }
    bool footerShown() const { return !screen->table->loadMoreFooter()->isHidden(); }

    FakeServer server;
    std::unique_ptr<Window> window;
    OrderListScreen *screen = nullptr;
    std::unique_ptr<ScreenDriver> driver;
    int nextCounter = 0;
};

class PagingRulesTest : public ListControllerFixture, public ::testing::WithParamInterface<PagingCase>
{
};

} // namespace

// Example: AWrongLaterPageStepsBack asks for pages 1, 2 and 3; page 3 is refused, so the list
// keeps 20 rows with page 2, and the extra load-more asks for page 3 again.
TEST_P(PagingRulesTest, PagesSentRowsKeptAndFooterFollowTheRules)
{
    const PagingCase &c = GetParam();
    // Only with a total reader can the footer hide once the rows reach the reported count; without
    // one, other rules decide.
    if (c.readsTotal)
        screen->list->setTotalReader([](const MyOrderNetApi &r) { return r.getTotleCount(); });
    for (const Step &step : c.steps) {
        // Queued before the load starts so nextReply finds it when the request arrives.
        server.queueAnswer(kOrders, step.answer);
        if (step.action == Step::Refresh)
            screen->list->refresh();
        else
            screen->list->loadMore();
        ASSERT_TRUE(settle());
        // After every answer, including a failure, neither the header nor the footer may keep
        // spinning.
        EXPECT_FALSE(screen->table->refreshHeader()->isRefreshing());
        EXPECT_FALSE(screen->table->loadMoreFooter()->isRefreshing());
    }
    EXPECT_EQ(pagesSent(), c.pagesSent);
    EXPECT_EQ(screen->list->rowCount(), c.rowsAfter);
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), c.rowsAfter) << "the table shows what the list holds";
    EXPECT_EQ(footerShown(), c.footerShownAfter);
    EXPECT_EQ(screen->list->page(), c.pageAfter);
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(screen->table).isEmpty());
    // An extra load-more shows which page the list will ask for next.
    if (c.nextLoadMorePage > 0) {
        server.queueAnswer(kOrders, Answer::page(1));
        screen->list->loadMore();
        ASSERT_TRUE(settle());
        EXPECT_EQ(pagesSent().last(), c.nextLoadMorePage);
    }
}

// Worked cases: LaterPagesAppend keeps 10 + 10 + 3 = 23 rows on page 3, and its footer stays
// without a total. An empty list asks for page 1 again on load-more. An empty later page still
// advances the page but hides the footer. A refused page 1 empties the list, while a transport
// failure of page 1 keeps all 10 rows, and a transport failure of page 2 steps back to page 1.
// With a total of 25, rows 10 + 10 + 5 reach it and the footer hides. A total of 0 hides it at
// once, while a total of 5 with no rows keeps it.
INSTANTIATE_TEST_SUITE_P(
    Rules, PagingRulesTest,
    ::testing::Values(
        PagingCase{"RefreshAsksForPageOneAndReplaces",
                   {{Step::Refresh, Answer::page(10)}, {Step::LoadMore, Answer::page(10)}, {Step::Refresh, Answer::page(4)}},
                   false, {1, 2, 1}, 4, true, 1, 2},
        PagingCase{"LaterPagesAppend",
                   {{Step::Refresh, Answer::page(10)}, {Step::LoadMore, Answer::page(10)}, {Step::LoadMore, Answer::page(3)}},
                   false, {1, 2, 3}, 23, true, 3, 4},
        PagingCase{"LoadMoreWhileEmptyAsksForPageOneAgain",
                   {{Step::Refresh, Answer::page(0)}, {Step::LoadMore, Answer::page(0)}},
                   false, {1, 1}, 0, false, 1, 1},
        PagingCase{"AnEmptyLaterPageHidesTheFooter",
                   {{Step::Refresh, Answer::page(10)}, {Step::LoadMore, Answer::page(0)}},
                   false, {1, 2}, 10, false, 2, 3},
        PagingCase{"AWrongFirstPageEmptiesTheList",
                   {{Step::Refresh, Answer::page(10)}, {Step::Refresh, Answer::refused()}},
                   false, {1, 1}, 0, false, 1, 1},
        PagingCase{"AWrongLaterPageStepsBack",
                   {{Step::Refresh, Answer::page(10)}, {Step::LoadMore, Answer::page(10)}, {Step::LoadMore, Answer::refused()}},
                   false, {1, 2, 3}, 20, true, 2, 3},
        PagingCase{"ATransportFailureOfALaterPageStepsBack",
                   {{Step::Refresh, Answer::page(10)}, {Step::LoadMore, Answer::transport()}},
                   false, {1, 2}, 10, true, 1, 2},
        PagingCase{"ATransportFailureOfPageOneKeepsTheRows",
                   {{Step::Refresh, Answer::page(10)}, {Step::Refresh, Answer::transport()}},
                   false, {1, 1}, 10, true, 1, 2},
        PagingCase{"ACorrectFirstPageWithoutDataObjectLeavesNoRows",
                   {{Step::Refresh, Answer::page(10)}, {Step::Refresh, notAnObject()}},
                   false, {1, 1}, 0, false, 1, 1},
        PagingCase{"WithATotalTheFooterHidesAtTheTotal",
                   {{Step::Refresh, counted(10, 25)}, {Step::LoadMore, counted(10, 25)},
                    {Step::LoadMore, counted(5, 25)}},
                   true, {1, 2, 3}, 25, false, 3, 0},
        PagingCase{"WithATotalOfNoneTheFooterHidesOnTheFirstAnswer",
                   {{Step::Refresh, counted(0, 0)}}, true, {1}, 0, false, 1, 0},
        PagingCase{"WithATotalAnEmptyFirstPageKeepsTheFooter",
                   {{Step::Refresh, counted(0, 5)}}, true, {1}, 0, true, 1, 1}),
    [](const ::testing::TestParamInfo<PagingCase> &info) { return std::string(info.param.name); });

TEST_F(ListControllerFixture, AListThatKeepsItsRowsOnRefusalKeepsThemWhenPageOneIsRefused)
{
    // The same steps as AWrongFirstPageEmptiesTheList, but with this switch on the 10 rows stay.
    screen->list->setKeepsRowsOnRefusal(true);
    server.queueAnswer(kOrders, Answer::page(10));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    server.queueAnswer(kOrders, Answer::refused());
    screen->list->refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->list->rowCount(), 10);
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 10);
    EXPECT_EQ(screen->list->page(), 1);
}

TEST_F(ListControllerFixture, ANewPageStopsTheUnfinishedOneAndOnlyTheNewAnswerCounts)
{
    server.queueAnswer(kOrders, Answer::page(10));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    // Kept to show that the next page gets a new request object.
    BaseNetApi *first = screen->list->request();
    // Page 2 hangs; a refresh takes its place.
    server.setHandler([this](const RecordedRequest &r) {
        if (r.arguments().value(QStringLiteral("page")) == QStringLiteral("2"))
            return nextReply().heldUntilReleased();
        return nextReply();
    });
    server.queueAnswer(kOrders, Answer::page(10));
    // The held page 2 takes the 10-row answer, so the refresh after it gets the 3-row one.
    server.queueAnswer(kOrders, Answer::page(3));
    screen->list->loadMore();
    // One active request means page 2 is at the server and waiting.
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.activeCount() == 1; }));
    BaseNetApi *second = screen->list->request();
    EXPECT_NE(second, first) << "a new request object for every page";
    screen->list->refresh();
    // The refresh must finish the old request before sending its own, which is checked before the
    // new answer can arrive.
    ASSERT_TRUE(second->requestOperation().isFinished()) << "stopped before the next one went";
    ASSERT_TRUE(settle());
    // The late page 2 reply is let go only after page 1 has settled; the list must ignore it,
    // keeping 3 rows on page 1.
    server.release();
    ScreenDriver::processEvents(50);
    EXPECT_EQ(screen->list->rowCount(), 3) << "the stopped page 2 added nothing";
    EXPECT_EQ(screen->list->page(), 1);
    EXPECT_EQ(pagesSent(), QList<int>({1, 2, 1}));
}

TEST_F(ListControllerFixture, TheRequestStopsWhenTheScreenGoes)
{
    // Every reply is held, so the request is still open when the screen goes.
    server.setHandler([this](const RecordedRequest &) { return nextReply().heldUntilReleased(); });
    server.queueAnswer(kOrders, Answer::page(10));
    screen->list->refresh();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.activeCount() == 1; }));
    // Each QPointer turns null once its object is deleted, which is how the wait below sees both
    // go.
    QPointer<BaseNetApi> request = screen->list->request();
    QPointer<PagedListController> list = screen->list;
    // Replacing the root view controller takes down the old screen, and with it the list and its
    // open request.
    window->setRootViewController(new BaseViewController);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !list && !request; }));
    // Releases the held reply so it does not linger past the test.
    server.release();
    ScreenDriver::processEvents(50);
}

TEST_F(ListControllerFixture, TheNoDataCheckRunsAfterEveryAnswerOnlyWhereTheScreenWantsIt)
{
    server.queueAnswer(kOrders, Answer::page(0));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    // One empty answer gives exactly one no-data check and shows the placeholder.
    EXPECT_EQ(screen->noDataChecks, 1);
    EXPECT_TRUE(screen->noDataImage()) << "an empty list shows the no-data picture";
    server.queueAnswer(kOrders, Answer::refused());
    screen->list->refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->noDataChecks, 2) << "also after an answer that is not correct";

    screen->list->setChecksNoData(false);
    // Clears the earlier placeholder, so its absence afterwards shows that this answer added none.
    screen->removeAllWarning();
    server.queueAnswer(kOrders, Answer::page(0));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->noDataChecks, 2);
    EXPECT_FALSE(screen->noDataImage()) << "the home list and the store comments show no placeholder after an answer";
}

TEST_F(ListControllerFixture, TheScreenPlaysTheRolesItAsksFor)
{
    QJsonObject user{{QStringLiteral("userName"), QStringLiteral("linyi")}, {QStringLiteral("sessionId"), QStringLiteral("S-9")}};
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
    server.queueAnswer(kOrders, Answer::page(1));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    // With the default roles, no session id is sent even though a user with one is set.
    EXPECT_FALSE(server.lastRequest().arguments().contains(QStringLiteral("sessionId")));
    screen->list->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
                                  | PagedListController::NoNetworkRole);
    server.queueAnswer(kOrders, Answer::page(1));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    // Once these roles are set, the request carries the session id of the user stored in
    // GlobalData.
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("sessionId")), QStringLiteral("S-9"));
}

TEST_F(ListControllerFixture, PullingAndScrollingToTheEndLoadTheListAsAUserSeesIt)
{
    server.queueAnswer(kOrders, Answer::page(20));
    // Goes through a real pull gesture instead of calling refresh, so the table's header and
    // scrolling are exercised.
    ASSERT_TRUE(driver->pullToRefresh(screen->table));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(screen->table));
    // The first visible row holds the first order's name, order 0.
    EXPECT_EQ(driver->visibleRowTexts(screen->table).first(), QStringList({QStringLiteral("订单0")}));
    EXPECT_FALSE(screen->table->refreshHeader()->isRefreshing());

    server.queueAnswer(kOrders, Answer::page(20));
    ASSERT_TRUE(driver->pullUpToLoadMore(screen->table));
    ASSERT_TRUE(settle());
    EXPECT_EQ(pagesSent(), QList<int>({1, 2}));
    EXPECT_EQ(screen->list->rowCount(), 40);
    // Row 39 is the last of 20 + 20 rows; scrolling there must show its order.
    ASSERT_TRUE(driver->scrollToRow(screen->table, IndexPath::forRow(39, 0)));
    EXPECT_TRUE(driver->isShown(QStringLiteral("订单39")));
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(screen->table).isEmpty());
    driver->screenshot(QStringLiteral("PagedList_orders"));
}

TEST_F(ListControllerFixture, EachTabKeepsItsOwnPageAndRows)
{
    // A second list on the same screen, as the store comments keep one per star class.
    auto *second = new TableView(screen->view());
    second->setGeometry(screen->view()->rect());
    second->hide();
    // A stack object with its own factory asking for type 2; it is destroyed at the end of the
    // test, before the fixture's TearDown.
    OrderList other(second, screen, [](const QString &page) { return new MyOrderNetApi(page, 2); },
                    [](const MyOrderNetApi &r) { return r.getOrderList(); });
    server.queueAnswer(kOrders, Answer::page(10));
    screen->list->refresh();
    ASSERT_TRUE(settle());
    server.queueAnswer(kOrders, Answer::page(10));
    screen->list->loadMore();
    ASSERT_TRUE(settle());
    server.queueAnswer(kOrders, Answer::page(4));
    // A list that was never loaded asks for page 1 on load-more, so it ends on page 1 with 4 rows
    // while the main list stays on page 2 with 20.
    other.loadMore();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return other.request() && other.request()->requestOperation().isFinished(); }));
    EXPECT_EQ(screen->list->page(), 2);
    EXPECT_EQ(screen->list->rowCount(), 20);
    EXPECT_EQ(other.page(), 1);
    EXPECT_EQ(other.rowCount(), 4);
    // The last request came from the second list's factory, so it carries type 2.
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("type")), QStringLiteral("2"));
}

namespace {

// One load after the list was scrolled down: which tab's question it asks and what it meets.
struct PlaceStep
{
    Step::Action action;
    qint64 type;
    Answer answer;
};

struct PlaceCase
{
    const char *name;
    std::vector<PlaceStep> steps;
    // Whether the list then shows its first row at the top, else the place it was scrolled to.
    bool atTop;
};

// A list of orders that the user scrolled down.
class ScrolledListTest : public ListControllerFixture
{
protected:
    // Thirty orders of tab 0, scrolled down as a finger does; the offset they rest at.
    QPointF scrolledDown()
    {
        // Thirty rows give enough height to scroll; the drag moves 350 px up and the table must
        // come to rest before the offset is read.
        server.queueAnswer(kOrders, Answer::page(30));
        screen->list->refresh();
        EXPECT_TRUE(settle());
        const qreal x = screen->table->width() / 2.0;
        EXPECT_TRUE(driver->drag(screen->table, QPointF(x, 500), QPointF(x, 150)));
        EXPECT_TRUE(ScreenDriver::waitUntilAtRest(screen->table));
        return screen->table->contentOffset();
    }
    void load(const PlaceStep &step)
    {
        // Set before the load because the factory reads type when it builds the request.
        screen->type = step.type;
        server.queueAnswer(kOrders, step.answer);
        if (step.action == Step::Refresh)
            screen->list->refresh();
        else
            screen->list->loadMore();
    }
    QString firstRowShown() const
    {
        const QList<QStringList> rows = driver->visibleRowTexts(screen->table);
        // Returns an empty string when no row or no text is visible, so a comparison fails instead
        // of indexing an empty list.
        return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
    }
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const PlaceCase &row, std::ostream *os)
{
    *os << row.name;
}

class ListPlaceTest : public ScrolledListTest, public ::testing::WithParamInterface<PlaceCase>
{
};

} // namespace

TEST_P(ListPlaceTest, AnotherQuestionStartsAtTheTopTheSameOneKeepsThePlace)
{
    const PlaceCase &c = GetParam();
    const QPointF scrolled = scrolledDown();
    // The start must be clearly scrolled, or at-top and kept-place results could not be told
    // apart.
    ASSERT_GT(scrolled.y(), 100);
    for (const PlaceStep &step : c.steps) {
        load(step);
        ASSERT_TRUE(settle());
    }
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(screen->table));
    if (c.atTop) {
        EXPECT_EQ(screen->table->contentOffset().y(), 0);
        EXPECT_EQ(firstRowShown(), screen->list->rowAt(0).orderName());
    } else {
        EXPECT_EQ(screen->table->contentOffset().y(), scrolled.y());
    }
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(screen->table).isEmpty());
}

// A different type puts the list back at the top once an answer arrives, even after a failed first
// try; the same type, a failed new question or a later page keeps the scrolled place.
INSTANTIATE_TEST_SUITE_P(
    Questions, ListPlaceTest,
    ::testing::Values(
        PlaceCase{"AnotherTab", {{Step::Refresh, 2, Answer::page(30)}}, true},
        PlaceCase{"AnotherTabFailedThenAnswered",
                  {{Step::Refresh, 2, Answer::transport()}, {Step::Refresh, 2, Answer::page(30)}}, true},
        PlaceCase{"TheSameTabAgain", {{Step::Refresh, 0, Answer::page(30)}}, false},
        PlaceCase{"AFailedNewQuestionLeavesTheRowsShown", {{Step::Refresh, 2, Answer::transport()}}, false},
        PlaceCase{"ALaterPage", {{Step::LoadMore, 0, Answer::page(30)}}, false}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST_F(ScrolledListTest, TheOldRowsStayWhereTheyAreUntilTheNewQuestionIsAnswered)
{
    const QPointF scrolled = scrolledDown();
    ASSERT_GT(scrolled.y(), 100);
    const QList<QStringList> rowsBefore = driver->visibleRowTexts(screen->table);
    // The answer is held at the server, so the new question stays unanswered during the checks
    // below.
    load({Step::Refresh, 1, Answer::held(30)});
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.heldCount() == 1; }));
    ScreenDriver::processEvents(30);
    // While the question is pending, the offset and the rows shown stay as they were.
    EXPECT_EQ(screen->table->contentOffset().y(), scrolled.y());
    EXPECT_EQ(driver->visibleRowTexts(screen->table), rowsBefore);

    server.release();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->table->contentOffset().y(), 0);
    // The first 30 orders took names 0 to 29, so the new answer's first row is order 30, now at
    // the top.
    EXPECT_EQ(firstRowShown(), QStringLiteral("订单30"));
}

/*
 * Exercises the order-list screen through the fixture's recording server and screen driver. Each
 * test opens a QVMyOrderViewController on a tab type and waits with settled until the list has
 * taken in a given running count of list requests. It then checks the recorded requests, the tab
 * buttons and the table. Parameterised tables cover paging outcomes, the label and button a row
 * shows for each status, and which detail screen a row tap pushes. Other tests cover refund
 * confirmation and reload, the rate button, row reuse over 500 orders, and requests stopping when
 * the screen is popped.
 */
#include "OrderListFixture.h"

#include "core/BaseViewController.h"
#include "net/BaseNetApi.h"
#include "net/RefundNetApi.h"
#include "orders/QVMyActivityOrderDetailViewController.h"
#include "orders/QVMyOrderTableViewCell.h"
#include "orders/QVMyOrderViewController.h"
#include "orders/QVMyStoreOrderDetailViewController.h"
#include "platform/Alert.h"
#include "platform/LoadMoreFooter.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/GradeStoreViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Endpoint names as the server records them; requestsTo filters on these, so typeSent and the
// refund checks rely on them matching.
const QString kList = QStringLiteral("getMyPosts");
const QString kRefund = QStringLiteral("postRefund");

// Helpers reach the screen through a QPointer, so list() and table() return null once the screen
// has been destroyed instead of touching freed memory.
class OrderListTest : public OrderListFixture
{
protected:
    // The type is set before the push because the first list request, sent on appearing, already
    // carries it; 0 is the type the all tab sends.
    void open(qint64 type = 0)
    {
        screen = new QVMyOrderViewController;
        screen->setType(type);
        push(screen);
    }
    QVMyOrderViewController::OrderList *list() const { return screen ? screen->orderList() : nullptr; }
    TableView *table() const { return screen ? screen->tbView() : nullptr; }
    QVMyOrderTableViewCell *cellAt(int row) const
    {
        // qobject_cast yields null when the row's cell is not a QVMyOrderTableViewCell, which is
        // what callers assert against.
        return qobject_cast<QVMyOrderTableViewCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    bool placeholderShown() const
    {
        // Either image counts as the placeholder: the no-data image or the no-network image, each
        // only if it exists and is visible.
        return screen && ((screen->noDataImage() && screen->noDataImage()->isVisible())
                          || (screen->noNetWorkingImage() && screen->noNetWorkingImage()->isVisible()));
    }
    // QList::value returns a default request for an index past the end, so a request that was
    // never sent compares as an empty type instead of crashing.
    QString typeSent(int request) const { return requestsTo(kList).value(request).arguments().value(QStringLiteral("type")); }

    // Kept as a QPointer so TheRequestsStopWithTheScreen can see the screen deleted after the pop.
    QPointer<QVMyOrderViewController> screen;
};

TEST_F(OrderListTest, TheFirstPageOfTheChosenTabIsAskedWithTheSessionOnAppearing)
{
    open(2);
    // The count passed to settled is the running total of list requests; later tests pass 2, 3,
    // ... as each tap, load-more or return adds one.
    ASSERT_TRUE(settled(1, list()));
    EXPECT_EQ(screen->title(), QStringLiteral("我的订单"));
    const RecordedRequest first = requestsTo(kList).value(0);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    // The whole argument map is compared, so any extra parameter sent would fail; type 2 is the
    // tab whose button waitCommentBtn must be the only one checked.
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")},
                                          {QStringLiteral("page"), QStringLiteral("1")},
                                          {QStringLiteral("type"), QStringLiteral("2")}};
    EXPECT_EQ(first.arguments(), expected);
    EXPECT_TRUE(screen->waitCommentBtn()->isChecked());
    EXPECT_FALSE(screen->allBtn()->isChecked() || screen->waitUseBtn()->isChecked() || screen->doneBtn()->isChecked());
    // The table starts 70 points down and is 134 points shorter than the screen; each row is 181
    // high.
    EXPECT_EQ(table()->geometry(), QRect(0, 70, Screen::width(), Screen::height() - 134));
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 181);
    screenshot(QStringLiteral("orders-to-rate"));
}

TEST_F(OrderListTest, ATypeOutsideTheTabsSelectsNoneAndIsStillSent)
{
    // 7 matches none of the four tabs: no button is checked, yet the value is still sent
    // unchanged.
    open(7);
    ASSERT_TRUE(settled(1, list()));
    EXPECT_EQ(typeSent(0), QStringLiteral("7"));
    for (QToolButton *tab : {screen->allBtn(), screen->waitUseBtn(), screen->waitCommentBtn(), screen->doneBtn()})
        EXPECT_FALSE(tab->isChecked()) << tab->text().toStdString();
}

TEST_F(OrderListTest, EachTabAndEveryReturnReloadsPageOneOfTheTabShown)
{
    open();
    ASSERT_TRUE(settled(1, list()));
    screenshot(QStringLiteral("orders-all"));
    // allBtn appears twice, so tapping the tab already shown must still send a fresh page-1
    // request; the strings are the type each tab sends.
    const QList<std::pair<QToolButton *, QString>> tabs{{screen->waitUseBtn(), "1"}, {screen->doneBtn(), "3"}, {screen->allBtn(), "0"},
                                                         {screen->allBtn(), "0"}};
    // One list request was sent on opening; each tap adds one, and the loop's index into typeSent
    // is the zero-based number of that request.
    int sent = 1;
    for (const auto &[tab, type] : tabs) {
        tap(tab);
        ASSERT_TRUE(settled(++sent, list()));
        EXPECT_EQ(typeSent(sent - 1), type);
        EXPECT_EQ(pagesAsked().last(), 1);
        EXPECT_TRUE(tab->isChecked());
        if (type == QLatin1String("1"))
            screenshot(QStringLiteral("orders-to-use"));
        if (type == QLatin1String("3"))
            screenshot(QStringLiteral("orders-done"));
    }
    // After the taps the all tab is shown, so load-more asks page 2 of it; tapping row 1 then
    // pushes a detail screen.
    ASSERT_TRUE(loadMore(table()));
    ASSERT_TRUE(settled(++sent, list()));
    EXPECT_EQ(pagesAsked().last(), 2);
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(1, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return nav->topViewController() != screen; }));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    // sent was not incremented for the return, so the reload is request sent + 1, found at
    // zero-based index sent.
    ASSERT_TRUE(settled(sent + 1, list()));
    EXPECT_EQ(pagesAsked().last(), 1) << "coming back reloads page 1";
    EXPECT_EQ(typeSent(sent), QStringLiteral("0"));
}

TEST_F(OrderListTest, ATabSwitchStopsTheRunningRequest)
{
    // The opening answer is queued as 10 rows, while the wait-for-use request is held open, so it
    // is still running (activeCount 1) when the done tab is tapped.
    server.queueAnswer(kList, Answer::page(10));
    server.queueAnswer(kList, Answer::held());
    open();
    ASSERT_TRUE(settled(1, list()));
    tap(screen->waitUseBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    tap(screen->doneBtn());
    ASSERT_TRUE(settled(3, list()));
    // The held answer is released only after the done tab's reload settled; the done tab must stay
    // checked with its 10 rows, so the late answer is not taken in.
    server.release();
    ScreenDriver::processEvents(100);
    EXPECT_EQ(typeSent(2), QStringLiteral("3"));
    ASSERT_EQ(list()->rowCount(), 10);
    EXPECT_TRUE(screen->doneBtn()->isChecked());
}

TEST_F(OrderListTest, AnotherTabIsShownFromItsTopAReturnKeepsThePlace)
{
    open();
    ASSERT_TRUE(settled(1, list()));
    // Drags from y 450 up to y 100 and returns the resting offset; each use asserts more than 200
    // points so a reset to 0 is visible.
    const auto scrollDown = [this] {
        const qreal x = table()->width() / 2.0;
        EXPECT_TRUE(driver->drag(table(), QPointF(x, 450), QPointF(x, 100)));
        EXPECT_TRUE(ScreenDriver::waitUntilAtRest(table()));
        return table()->contentOffset();
    };
    ASSERT_GT(scrollDown().y(), 200);
    tap(screen->waitUseBtn());
    ASSERT_TRUE(settled(2, list()));
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
    // A different tab always starts from offset 0, even though the previous tab was scrolled.
    EXPECT_EQ(table()->contentOffset().y(), 0) << "the tab's orders from the first";

    ASSERT_GT(scrollDown().y(), 200);
    // The second visible row is tapped and the offset read before the push, so the reload on
    // return (type "1", the same tab) must land at that offset.
    const IndexPath seen = table()->indexPathsForVisibleRows().value(1);
    ASSERT_TRUE(driver->tapRow(table(), seen));
    const QPointF left = table()->contentOffset();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return nav->topViewController() != screen; }));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    ASSERT_TRUE(settled(3, list()));
    EXPECT_EQ(typeSent(2), QStringLiteral("1"));
    EXPECT_EQ(table()->contentOffset().y(), left.y()) << "the same tab reloaded where the user left it";
}

// One paging scenario: the answers queued for the list endpoint, how many load-mores follow the
// first page, and the rows, pages asked, footer and placeholder expected at the end.
struct PagingCase
{
    const char *name;
    QList<OrderListFixture::Answer> answers; // pages 1, 2, ... in order of asking
    int loadMores;
    int rows;
    QList<int> pages;
    bool footerHidden;
    bool placeholder;
    // The loads after page 1 come from code rather than the footer (hidden over an empty list).
    bool loadsByCode = false;
};

class OrderPagingTest : public OrderListTest, public ::testing::WithParamInterface<PagingCase>
{
};

TEST_P(OrderPagingTest, FollowsThePagingRules)
{
    const PagingCase &c = GetParam();
    for (const Answer &answer : c.answers)
        server.queueAnswer(kList, answer);
    open();
    ASSERT_TRUE(settled(1, list()));
    // Each load-more is one more list request, so after the i-th one the running count is 2 + i.
    for (int i = 0; i < c.loadMores; ++i) {
        if (c.loadsByCode)
            list()->loadMore();
        else
            ASSERT_TRUE(loadMore(table())) << "load-more " << i;
        ASSERT_TRUE(settled(2 + i, list())) << "load-more " << i;
    }
    EXPECT_EQ(list()->rowCount(), c.rows);
    EXPECT_EQ(table()->numberOfRowsInSection(0), c.rows);
    EXPECT_EQ(pagesAsked(), c.pages);
    EXPECT_EQ(table()->loadMoreFooter()->isHidden(), c.footerHidden);
    EXPECT_EQ(placeholderShown(), c.placeholder);
    // The consistency check returns the problems it finds; an empty list means the table agrees
    // with its data.
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table()).isEmpty());
}

// Worked cases: 10 then 4 rows give 14, and the third ask answers empty and hides the footer; a
// transport failure on page 3 keeps 20 rows and the next load-more asks page 3 again, ending at 30
// with pages 1, 2, 3, 3; after a refused first page the footer is hidden, so a load-more from code
// asks page 1 again and gets 3 rows.
INSTANTIATE_TEST_SUITE_P(
    Table, OrderPagingTest,
    ::testing::Values(
        PagingCase{"emptyFirstPage", {OrderListFixture::Answer::empty()}, 0, 0, {1}, true, true},
        PagingCase{"shortLastPage", {OrderListFixture::Answer::page(10), OrderListFixture::Answer::page(4), OrderListFixture::Answer::empty()},
                   2, 14, {1, 2, 3}, true, false},
        PagingCase{"pageThreeLostThenAskedAgain",
                   {OrderListFixture::Answer::page(10), OrderListFixture::Answer::page(10), OrderListFixture::Answer::transport(),
                    OrderListFixture::Answer::page(10)},
                   3, 30, {1, 2, 3, 3}, false, false},
        PagingCase{"loadMoreOnAnEmptyListAsksPageOne",
                   {OrderListFixture::Answer::refused(), OrderListFixture::Answer::page(3)}, 1, 3, {1, 1}, false, false, true},
        PagingCase{"refusedFirstPageEmpties", {OrderListFixture::Answer::refused()}, 0, 0, {1}, true, true}),
    [](const ::testing::TestParamInfo<PagingCase> &info) { return std::string(info.param.name); });

// Unanswered list requests get 10 rows, so the list starts full; a refused pull-to-refresh must
// then drop those rows and show the placeholder rather than keep stale orders.
TEST_F(OrderListTest, ARefusedFirstPageAfterRowsEmptiesTheList)
{
    open();
    ASSERT_TRUE(settled(1, list()));
    ASSERT_EQ(list()->rowCount(), 10);
    server.queueAnswer(kList, Answer::refused());
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(settled(2, list()));
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_TRUE(placeholderShown());
}

// One row status, with the status label, the right button's text, whether its style is the red or
// the grey colour, and whether it can be tapped.
struct RowCase
{
    const char *name;
    QString status;
    QString label;
    QString button;
    bool red;
    bool enabled;
};

class OrderRowTest : public OrderListTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(OrderRowTest, TheStateSetsTheLabelAndTheButton)
{
    const RowCase &c = GetParam();
    // The cell is built on its own outside any table, from the fixture's first order with only the
    // status replaced, and deleted at the end.
    QJsonObject shown = order(0);
    shown.insert(QStringLiteral("status"), c.status);
    auto *cell = new QVMyOrderTableViewCell;
    cell->setData(OrderInfoModel(shown));
    EXPECT_EQ(cell->statusLabel()->text(), c.label);
    EXPECT_EQ(cell->rightBtn()->text(), c.button);
    EXPECT_EQ(cell->rightBtn()->isEnabled(), c.enabled);
    // The colour is checked as a substring of the style sheet: #ff0000 for the two actionable
    // states, #aaaaaa for the rest.
    EXPECT_TRUE(cell->rightBtn()->styleSheet().contains(c.red ? QStringLiteral("#ff0000") : QStringLiteral("#aaaaaa")))
        << cell->rightBtn()->styleSheet().toStdString();
    EXPECT_EQ(cell->orderIdLabel()->text(), QStringLiteral("订单号:2016100100000001"));
    EXPECT_EQ(cell->totalFeeLabel()->text(), QStringLiteral("总价:¥9.90"));
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("数量:1"));
    delete cell;
}

// Statuses 1 and 2 give enabled red buttons; 3 keeps its own button text under the done label, and
// 4 or an empty status fall to the done label and button.
INSTANTIATE_TEST_SUITE_P(Table, OrderRowTest,
                         ::testing::Values(RowCase{"toUse", "1", "待使用", "退款", true, true},
                                           RowCase{"toRate", "2", "待评价", "评价", true, true},
                                           RowCase{"refunded", "3", "已完成", "已退款", false, false},
                                           RowCase{"done", "4", "已完成", "已完成", false, false},
                                           RowCase{"empty", "", "已完成", "已完成", false, false}),
                         [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

// The quantity "0" hides the number label, and setting "2" on the same cell shows it again, so
// setData has to reset the visibility each time.
TEST_F(OrderListTest, AQuantityOfNoneIsHiddenAndServerTextsStayPlain)
{
    QJsonObject shown = order(0);
    shown.insert(QStringLiteral("number"), QStringLiteral("0"));
    shown.insert(QStringLiteral("orderName"), QStringLiteral("<b>老沂蒙</b>火锅"));
    QVMyOrderTableViewCell cell;
    cell.setData(OrderInfoModel(shown));
    EXPECT_TRUE(cell.numberLabel()->isHidden());
    EXPECT_EQ(cell.productNameLabel()->textFormat(), Qt::PlainText) << "a name that looks like markup shows as sent";
    EXPECT_EQ(cell.productNameLabel()->text(), QStringLiteral("<b>老沂蒙</b>火锅"));
    shown.insert(QStringLiteral("number"), QStringLiteral("2"));
    cell.setData(OrderInfoModel(shown));
    EXPECT_FALSE(cell.numberLabel()->isHidden());
}

// orderType "1" must push the activity detail; "2" and an empty type push the store detail.
struct KindCase
{
    const char *name;
    QString orderType;
    bool dealDetail;
};

class OrderKindTest : public OrderListTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(OrderKindTest, ARowTapOpensTheDetailOfItsKind)
{
    const KindCase &c = GetParam();
    // Every request is answered by this handler: the list endpoint gets a dataList holding the one
    // order, and any other request, such as the detail's, gets that order alone.
    server.setHandler([c](const RecordedRequest &request) {
        QJsonObject one = OrderListFixture::order(0);
        one.insert(QStringLiteral("orderType"), c.orderType);
        if (request.endpoint == QLatin1String("getMyPosts"))
            return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), QJsonArray{one}}});
        return FakeServer::Reply::ok(one);
    });
    open();
    ASSERT_TRUE(settled(1, list()));
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return nav->topViewController() != screen; }));
    if (c.dealDetail) {
        auto *detail = qobject_cast<QVMyActivityOrderDetailViewController *>(nav->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->orderId(), QStringLiteral("2016100100000001"));
    } else {
        auto *detail = qobject_cast<QVMyStoreOrderDetailViewController *>(nav->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->orderId(), QStringLiteral("2016100100000001"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OrderKindTest,
                         ::testing::Values(KindCase{"deal", "1", true}, KindCase{"store", "2", false}, KindCase{"empty", "", false}),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

TEST_F(OrderListTest, RefundCancelSendsNothingAndConfirmSendsTheOrderAndReloads)
{
    // Type 1 is the tab whose first row shows the refund button.
    open(1);
    ASSERT_TRUE(settled(1, list()));
    QVMyOrderTableViewCell *cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->rightBtn()->text(), QStringLiteral("退款"));
    tap(cell->rightBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    EXPECT_EQ(Alert::topAlert()->title(), QStringLiteral("提示"));
    EXPECT_EQ(Alert::topAlert()->message(), QStringLiteral("请确定是否退款，退款后优惠码失效！"));
    screenshot(QStringLiteral("orders-refund-alert"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("取消")));
    ScreenDriver::processEvents(100);
    // After the cancel, 100 ms are let pass so a refund sent late would already be recorded.
    EXPECT_TRUE(requestsTo(kRefund).isEmpty());

    tap(cell->rightBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([] { return Alert::topAlert() != nullptr; }));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return requestsTo(kRefund).size() == 1; }));
    const RecordedRequest refund = requestsTo(kRefund).first();
    EXPECT_EQ(refund.method, QStringLiteral("POST"));
    EXPECT_EQ(refund.arguments().value(QStringLiteral("orderId")), QStringLiteral("2016100100000001"));
    EXPECT_EQ(refund.arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    // The refund is followed by a reload of page 1 of the tab shown, request index 1 with type
    // "1".
    ASSERT_TRUE(settled(2, list()));
    EXPECT_EQ(pagesAsked().last(), 1);
    EXPECT_EQ(typeSent(1), QStringLiteral("1")) << "page 1 of the tab shown";
    // The money went back to the balance: the held user is read again for every page that shows it.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return requestsTo(QStringLiteral("getUserInfo")).size() == 1; }));
    EXPECT_EQ(requestsTo(QStringLiteral("getUserInfo")).first().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
}

TEST_F(OrderListTest, ASecondConfirmationWhileTheRefundRunsIsIgnored)
{
    // The refund answer is held, so the first call is still running when refundNet is called a
    // second time directly.
    server.queueAnswer(kRefund, Answer::held());
    open(1);
    ASSERT_TRUE(settled(1, list()));
    screen->refundNet(QStringLiteral("2016100100000001"));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    screen->refundNet(QStringLiteral("2016100100000001"));
    ScreenDriver::processEvents(100);
    server.release();
    // The release lets the first refund finish, which triggers the list reload counted as request
    // 2; isCorrectResult shows it completed rather than being dropped.
    ASSERT_TRUE(settled(2, list()));
    EXPECT_EQ(requestsTo(kRefund).size(), 1) << "one refund asked for";
    ASSERT_NE(screen->refundNetApi(), nullptr);
    EXPECT_TRUE(screen->refundNetApi()->isCorrectResult()) << "the first refund ran to its answer";
}

TEST_F(OrderListTest, TheRateButtonOpensTheRatingFormOfTheOrder)
{
    open(2);
    ASSERT_TRUE(settled(1, list()));
    // The fake server's second order is the used one.
    QVMyOrderTableViewCell *cell = cellAt(1);
    ASSERT_NE(cell, nullptr);
    // Status "2" is the rated-later state, whose button must open the rating form.
    ASSERT_EQ(cell->orderInfo().status(), QStringLiteral("2"));
    tap(cell->rightBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<GradeStoreViewController *>(nav->topViewController()) != nullptr; }));
}

TEST_F(OrderListTest, ScreenshotsOfEveryRowState)
{
    open();
    ASSERT_TRUE(settled(1, list()));
    // The screenshot is only meaningful with at least three cells in view.
    ASSERT_GE(table()->visibleCells().size(), 3);
    screenshot(QStringLiteral("orders-row-states"));
    ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(3, 0)));
    screenshot(QStringLiteral("orders-row-states-scrolled"));
}

// 500 orders scrolled from top to bottom keep only the rows in view as widgets: measured
// 5 rows in view on a 667-point screen, and never more than 3 more alive.
TEST_F(OrderListTest, ScrollingFiveHundredOrdersReusesTheRows)
{
    open();
    ASSERT_TRUE(settled(1, list()));
    // Each unanswered page returns 10 rows, so pages 1 to 50 give 500; each page is one list
    // request, so settled takes the page number as its count.
    for (int page = 2; page <= 50; ++page) {
        ASSERT_TRUE(loadMore(table())) << "page " << page;
        ASSERT_TRUE(settled(page, list())) << "page " << page;
    }
    ASSERT_EQ(list()->rowCount(), 500);
    int most = 0;
    // Every 25th row is scrolled into view and the highest count of live cell widgets is kept.
    for (int row = 0; row < 500; row += 25) {
        ASSERT_TRUE(driver->scrollToRow(table(), IndexPath::forRow(row, 0)));
        most = std::max(most, table()->cellWidgetCount());
    }
    EXPECT_LE(most, table()->visibleCells().size() + 3) << "rows are reused as they scroll";
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table()).isEmpty());
}

TEST_F(OrderListTest, TheRequestsStopWithTheScreen)
{
    // The first list request is held, so it is still running when the screen is popped and
    // destroyed.
    server.queueAnswer(kList, Answer::held());
    open();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    nav->popViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return screen.isNull(); }));
    // All requests must stop with the screen, and the held answer, released afterwards, must leave
    // the session signed in.
    EXPECT_TRUE(ScreenDriver::waitUntil([] { return BaseNetApi::runningCount() == 0; }));
    server.release();
    ScreenDriver::processEvents(100);
    EXPECT_TRUE(BaseViewController::isSignedIn());
}

} // namespace

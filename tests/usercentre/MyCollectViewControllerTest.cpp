/*
 * Tests the favourites screen, whose view holds a stores tab and a deals tab, each a paged list
 * filled from its own endpoint. Swiping a row and tapping its delete button sends a toggle
 * request. The fake server from OwnListsFixture records requests and can queue, hold and release
 * answers. The helpers open the screen and wait for the first stores page, show the deals tab,
 * page a tab forward and remove a row. Together the tests check lazy loading of the deals, when
 * tabs reload, the placeholder, immediate row removal, failed removals, answers that arrive after
 * a sign-out or another user's sign-in, expired sessions, reloads after visiting a detail screen,
 * and a removal that outlives the screen.
 */
#include "OwnListsFixture.h"

#include "support/AllAnswered.h"
#include "support/QtPrinters.h"

#include "account/LoginViewController.h"
#include "core/BaseViewController.h"
#include "common/NearbyCell.h"
#include "common/QVStoreYouHuiTableViewCell.h"
#include "core/CommitBtn.h"
#include "net/BaseNetApi.h"
#include "platform/AttributedLabel.h"
#include "platform/Hud.h"
#include "platform/LoadMoreFooter.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyCollectView.h"
#include "usercentre/MyCollectViewController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <ostream>
#include <string>

namespace {

// Endpoint names as the fake server records them: the stores list, the deals list and the two
// toggles a removal sends. kRemoved is the text shown after a successful removal.
const QString kStores = QStringLiteral("getMyFavorite");
const QString kDeals = QStringLiteral("getMyCommodityFavorite");
const QString kStoreToggle = QStringLiteral("postBookmark");
const QString kDealToggle = QStringLiteral("postCollectCommodity");
const QString kRemoved = QStringLiteral("取消收藏成功");

using Answer = OwnListsFixture::Answer;

class MyCollectTest : public OwnListsFixture
{
protected:
    // Returns only after the first stores request has settled into the left list, so every test
    // begins with the first page of stores shown.
    void open()
    {
        screen = new MyCollectViewController;
        push(screen);
        view = screen->myCollectView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(settled(kStores, 1, view->leftList()));
    }
    // The deals request count is taken before the tap, so the helper waits for exactly one more.
    // This works both for a first load and for a reload.
    void showDeals()
    {
        const int before = requestsTo(kDeals);
        tap(view->rightBtn());
        ASSERT_TRUE(settled(kDeals, before + 1, view->rightList()));
    }
    TableView *table(qint64 tab) const { return view->tableAt(tab); }
    PagedListController *list(qint64 tab) const { return view->listAt(tab); }
    // Any tab other than kStoresTab maps to the deals endpoint.
    const QString &endpoint(qint64 tab) const { return tab == MyCollectView::kStoresTab ? kStores : kDeals; }
    // Pages the tab's list from page 1 up to `page`.
    void pageTo(qint64 tab, int page)
    {
        // Page 1 is already loaded, so paging starts at 2. Each load-more must add one request and
        // settle; for example, pageTo(tab, 3) loads pages 2 and 3.
        for (int next = 2; next <= page; ++next) {
            const int before = requestsTo(endpoint(tab));
            ASSERT_TRUE(loadMore(table(tab)));
            ASSERT_TRUE(settled(endpoint(tab), before + 1, list(tab)));
        }
        ASSERT_EQ(list(tab)->page(), page);
    }
    // Swipes row `row` of the tab and taps its "删除收藏".
    void removeRow(qint64 tab, int row)
    {
        const IndexPath path = IndexPath::forRow(row, 0);
        ASSERT_TRUE(driver->swipeRowToDelete(table(tab), path));
        TableViewCell *cell = table(tab)->cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
        EXPECT_EQ(cell->deleteConfirmationButton()->text(), QStringLiteral("删除收藏"));
        // The tap is sent only once the confirmation button exists and is visible.
        ASSERT_TRUE(ScreenDriver::waitUntil([cell] { return cell->deleteConfirmationButton() && cell->deleteConfirmationButton()->isVisible(); }));
        tap(cell->deleteConfirmationButton());
    }
    // The names shown by the rows of the stores tab, in order.
    QStringList storeNames() const
    {
        QStringList names;
        // screen and view are QPointers and may already be null, in which case the helper returns
        // an empty list.
        if (view && view->leftList()) {
            for (const StoreInfoModel &store : view->leftList()->rows())
                names << store.storeName();
        }
        return names;
    }
    bool toggleRequests(const QString &toggle, int count) const
    {
        // Passes once at least count toggle requests have been recorded, and waits at most 5000
        // ms.
        return ScreenDriver::waitUntil([this, toggle, count] { return requestsTo(toggle) >= count; }, 5000);
    }

    QPointer<MyCollectViewController> screen;
    QPointer<MyCollectView> view;
};

} // namespace

TEST_F(MyCollectTest, TheStoresLoadWithThePageAndShowWithoutDistance)
{
    open();
    EXPECT_EQ(screen->title(), QStringLiteral("我的收藏"));
    const RecordedRequest first = lastRequestTo(kStores);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    // The first stores request carries only the session id and page 1, and only the stores are
    // requested.
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")}, {QStringLiteral("page"), QStringLiteral("1")}};
    EXPECT_EQ(first.arguments(), expected);
    EXPECT_EQ(requestsTo(kDeals), 0) << "the deals wait until their tab is shown";

    EXPECT_EQ(view->leftBtn()->titleLabel()->text(), QStringLiteral("店铺收藏"));
    EXPECT_EQ(view->rightBtn()->titleLabel()->text(), QStringLiteral("活动收藏"));
    EXPECT_EQ(view->leftBtn()->geometry(), QRect(0, 0, view->width() / 2, 40));
    EXPECT_TRUE(view->leftBtn()->lineBg()->isVisible());
    EXPECT_FALSE(view->rightBtn()->lineBg()->isVisible());
    EXPECT_EQ(table(0)->geometry().top(), 46);
    EXPECT_FALSE(table(1)->isVisible());

    ASSERT_EQ(table(0)->numberOfRowsInSection(0), 10);
    EXPECT_EQ(table(0)->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 92);
    auto *cell = qobject_cast<NearbyCell *>(table(0)->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->modal().storeId(), QStringLiteral("1001"));
    EXPECT_TRUE(cell->storeNameLabel()->text().contains(QStringLiteral("收藏店铺1")));
    // Store cells in favourites have distance display switched off, so the distance label is
    // hidden.
    EXPECT_FALSE(cell->needDis());
    EXPECT_FALSE(cell->distanceLable()->isVisible());
    screenshot(QStringLiteral("favourites-stores"));
}

TEST_F(MyCollectTest, TheDealsLoadWhenFirstShownAtTheRegularPrice)
{
    open();
    showDeals();
    EXPECT_EQ(lastRequestTo(kDeals).arguments().value(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_TRUE(table(1)->isVisible());
    EXPECT_FALSE(table(0)->isVisible());
    EXPECT_TRUE(view->rightBtn()->lineBg()->isVisible());
    EXPECT_FALSE(view->leftBtn()->lineBg()->isVisible());
    auto *cell = qobject_cast<QVStoreYouHuiTableViewCell *>(table(1)->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // The record still gives the user the first-order price (5.0); the list shows the regular one.
    EXPECT_EQ(cell->nowPriceLabel()->text(), QStringLiteral("¥9.9"));
    EXPECT_EQ(cell->oldPriceLabel()->text(), QStringLiteral("原价¥15.8"));
    EXPECT_EQ(table(1)->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 92);
    screenshot(QStringLiteral("favourites-deals"));
}

TEST_F(MyCollectTest, TappingTheShownTabOrATabThatHoldsRowsAsksNothing)
{
    open();
    // Tapping the tab already shown neither asks for anything nor changes the selection.
    tap(view->leftBtn());
    ScreenDriver::processEvents(50);
    EXPECT_EQ(requestsTo(kStores), 1);
    EXPECT_EQ(view->selectedIndex(), 0);
    EXPECT_TRUE(table(0)->isVisible());

    showDeals();
    // The deals already hold rows, so switching back and forth asks neither endpoint again.
    tap(view->leftBtn());
    tap(view->rightBtn());
    ScreenDriver::processEvents(50);
    EXPECT_EQ(requestsTo(kStores), 1);
    EXPECT_EQ(requestsTo(kDeals), 1);
    EXPECT_EQ(view->selectedIndex(), 1);
}

TEST_F(MyCollectTest, AnEmptiedTabLoadsWithItsPageNumberWhenShownAgain)
{
    // Each queued answer holds one row, so pages 1 and 2 each give one row and two removals empty
    // the list.
    server.queueAnswer(kStores, Answer::page(1));
    server.queueAnswer(kStores, Answer::page(1));
    open();
    pageTo(MyCollectView::kStoresTab, 2);
    ASSERT_EQ(list(0)->rowCount(), 2);
    removeRow(MyCollectView::kStoresTab, 0);
    removeRow(MyCollectView::kStoresTab, 0);
    ASSERT_TRUE(list(0)->isEmpty());
    ASSERT_TRUE(toggleRequests(kStoreToggle, 2));
    ASSERT_TRUE(waitUntilAllAnswered());
    // Emptying the list by removing rows does not bring up the placeholder.
    EXPECT_FALSE(placeholderShown(screen)) << "deleting the last row brings no placeholder";

    showDeals();
    const int before = requestsTo(kStores);
    tap(view->leftBtn());
    ASSERT_TRUE(settled(kStores, before + 1, list(0)));
    // pagesAsked lists the page sent by each request in order, so value(before) is the reload. It
    // asks page 2, the tab's current page, rather than page 1.
    EXPECT_EQ(pagesAsked(kStores).value(before), 2);
}

TEST_F(MyCollectTest, PullingTheDealsAfterPageThreeAsksPageOneAndLeavesTheStores)
{
    open();
    pageTo(MyCollectView::kStoresTab, 2);
    showDeals();
    pageTo(MyCollectView::kDealsTab, 3);
    ASSERT_EQ(list(1)->rowCount(), 30);
    const int before = requestsTo(kDeals);
    // Pulling to refresh on the deals tab after reaching page 3 (30 rows).
    ASSERT_TRUE(driver->pullToRefresh(table(1)));
    ASSERT_TRUE(settled(kDeals, before + 1, list(1)));
    // The pull asks for page 1 again and leaves 10 rows. The stores keep page 2, their 20 rows and
    // their two requests.
    EXPECT_EQ(pagesAsked(kDeals).value(before), 1);
    EXPECT_EQ(view->rightPageNum(), 1);
    EXPECT_EQ(list(1)->rowCount(), 10);
    EXPECT_EQ(view->leftPageNum(), 2);
    EXPECT_EQ(list(0)->rowCount(), 20);
    EXPECT_EQ(requestsTo(kStores), 2);
}

TEST_F(MyCollectTest, ThePlaceholderIsJudgedOnTheTabShown)
{
    open();
    // The deals answer is held and holds no rows. It is released only after the user has gone back
    // to the stores.
    server.queueAnswer(kDeals, Answer::held(0));
    tap(view->rightBtn());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return requestsTo(kDeals) == 1; }));
    // Back on the stores before the empty deals answer.
    tap(view->leftBtn());
    ASSERT_TRUE(server.releaseWhenHeld(1));
    ASSERT_TRUE(settled(kDeals, 1, list(1)));
    EXPECT_TRUE(list(1)->isEmpty());
    // An empty deals answer that arrives while the stores tab is shown leaves the placeholder
    // hidden, because the shown tab has rows.
    EXPECT_FALSE(placeholderShown(screen)) << "the stores shown hold rows";

    server.queueAnswer(kDeals, Answer::empty());
    tap(view->rightBtn());
    ASSERT_TRUE(settled(kDeals, 2, list(1)));
    // Showing the emptied deals again sends a second request, again for page 1. Its empty answer
    // now shows the placeholder.
    EXPECT_EQ(pagesAsked(kDeals).value(1), 1);
    EXPECT_TRUE(placeholderShown(screen));
    EXPECT_TRUE(table(1)->loadMoreFooter()->isHidden()) << "an empty page hides the footer";
    screenshot(QStringLiteral("favourites-no-data"));
}

// removedId is the id of the second row of the tab (row 1), and argument is the name under which
// the toggle sends it.
struct RemovalCase
{
    const char *name;
    qint64 tab;
    QString toggle;
    QString argument;
    QString removedId;
};

class MyCollectRemovalTest : public MyCollectTest, public ::testing::WithParamInterface<RemovalCase>
{
};

TEST_P(MyCollectRemovalTest, TheRowGoesAtOnceAndTheToggleIsSent)
{
    const RemovalCase &c = GetParam();
    open();
    if (c.tab == MyCollectView::kDealsTab)
        showDeals();
    // Holding the toggle's answer lets the test check the screen in the moment between the tap and
    // the answer.
    server.queueAnswer(c.toggle, Answer::held());
    const IndexPath second = IndexPath::forRow(1, 0);
    ASSERT_TRUE(driver->swipeRowToDelete(table(c.tab), second));
    screenshot(QStringLiteral("favourites-delete-button-%1").arg(QString::fromLatin1(c.name)));
    TableViewCell *cell = table(c.tab)->cellForRowAtIndexPath(second);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(cell->deleteConfirmationButton()->text(), QStringLiteral("删除收藏"));
    tap(cell->deleteConfirmationButton());

    // Gone before the server answers.
    EXPECT_EQ(list(c.tab)->rowCount(), 9);
    EXPECT_EQ(table(c.tab)->numberOfRowsInSection(0), 9);
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table(c.tab)).isEmpty());
    ASSERT_TRUE(toggleRequests(c.toggle, 1));
    const RecordedRequest sent = lastRequestTo(c.toggle);
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")}, {c.argument, c.removedId}};
    EXPECT_EQ(sent.arguments(), expected);
    // Before the answer there is neither a success message nor a loading panel.
    EXPECT_FALSE(Hud::shownTexts().contains(kRemoved));
    EXPECT_EQ(screen->loadingView(), nullptr) << "a removal shows no loading panel";

    ASSERT_TRUE(server.releaseWhenHeld(1));
    EXPECT_TRUE(ScreenDriver::waitForHudText(kRemoved));
    ASSERT_TRUE(waitUntilAllAnswered());
    // A successful answer triggers no reload, so the count stays at 9.
    EXPECT_EQ(list(c.tab)->rowCount(), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, MyCollectRemovalTest,
    ::testing::Values(RemovalCase{"Store", MyCollectView::kStoresTab, kStoreToggle, QStringLiteral("storeId"), QStringLiteral("1002")},
                      RemovalCase{"Deal", MyCollectView::kDealsTab, kDealToggle, QStringLiteral("commodityId"), QStringLiteral("10012")}),
    [](const ::testing::TestParamInfo<RemovalCase> &info) { return std::string(info.param.name); });

TEST_F(MyCollectTest, ASecondRemovalLeavesTheFirstToFinish)
{
    open();
    // It once stopped the first, whose row was gone already, so that item stayed collected.
    server.queueAnswer(kStoreToggle, Answer::held());
    server.queueAnswer(kStoreToggle, Answer::held());
    // Both toggles are held. After the second removal the first row is store 3, because stores 1
    // and 2 are gone.
    removeRow(MyCollectView::kStoresTab, 0);
    ASSERT_TRUE(toggleRequests(kStoreToggle, 1));
    removeRow(MyCollectView::kStoresTab, 0);
    ASSERT_TRUE(toggleRequests(kStoreToggle, 2));
    EXPECT_EQ(storeNames().value(0), QStringLiteral("收藏店铺3"));
    EXPECT_EQ(BaseNetApi::runningCount(), 2) << "both removals are still on their way";
    ASSERT_TRUE(server.releaseWhenHeld(2));
    ASSERT_TRUE(waitUntilAllAnswered());
    // After both answers are released, the success text appears twice, once for each removal.
    EXPECT_EQ(Hud::shownTexts().count(kRemoved), 2) << "each removal ran to its answer";
}

struct FailedRemovalCase
{
    const char *name;
    Answer answer;
    QString message;
};

class MyCollectFailedRemovalTest : public MyCollectTest, public ::testing::WithParamInterface<FailedRemovalCase>
{
};

// The tab is paged to 2 before the removal, so a reload that asks page 1 differs from one that
// asks the current page.
TEST_P(MyCollectFailedRemovalTest, TheRequestLayersTextShowsAndTheTabReloadsFromPageOne)
{
    const FailedRemovalCase &c = GetParam();
    open();
    pageTo(MyCollectView::kStoresTab, 2);
    server.queueAnswer(kStoreToggle, c.answer);
    removeRow(MyCollectView::kStoresTab, 0);
    // The row disappears at once, so store 2 moves to the top before the answer.
    ASSERT_EQ(storeNames().value(0), QStringLiteral("收藏店铺2"));
    // It once said "取消收藏成功" whatever came back.
    ASSERT_TRUE(settled(kStores, 3, list(0)));
    EXPECT_TRUE(ScreenDriver::waitForHudText(c.message));
    EXPECT_FALSE(Hud::shownTexts().contains(kRemoved));
    // Index 2 is that third request, and it asks page 1. The removed row returns and the left page
    // number resets to 1.
    EXPECT_EQ(pagesAsked(kStores).value(2), 1);
    EXPECT_EQ(storeNames().value(0), QStringLiteral("收藏店铺1")) << "the row the server kept is back";
    EXPECT_EQ(view->leftPageNum(), 1);
}

// A refusal shows its own message; a transport failure shows BaseNetApi::kConnectFailedText.
INSTANTIATE_TEST_SUITE_P(
    Answers, MyCollectFailedRemovalTest,
    ::testing::Values(FailedRemovalCase{"Refused", Answer::refused(), QStringLiteral("查询失败")},
                      FailedRemovalCase{"TransportFailure", Answer::transport(), BaseNetApi::kConnectFailedText}),
    [](const ::testing::TestParamInfo<FailedRemovalCase> &info) { return std::string(info.param.name); });

namespace {

// Who is signed in when a removal's answer comes, the user who sent it having signed out.
enum class Next { Nobody, AnotherUser };

struct RemovalNewsCase
{
    const char *name;
    Answer answer;
    // What the answer tells its own user (or nobody).
    QString told;
    Next next;
};

// googletest finds this by argument-dependent lookup and prints only the case name when it reports
// a parameter.
void PrintTo(const RemovalNewsCase &row, std::ostream *os)
{
    *os << row.name;
}

class MyCollectRemovalNewsTest : public MyCollectTest, public ::testing::WithParamInterface<RemovalNewsCase>
{
};

TEST_P(MyCollectRemovalNewsTest, IsToldToNobodyButAnotherUser)
{
    const RemovalNewsCase &c = GetParam();
    open();
    // Whatever the case's answer is, it is held until released, so the sign-out happens while the
    // removal is in flight.
    server.queueAnswer(kStoreToggle, c.answer.heldUntilReleased());
    removeRow(MyCollectView::kStoresTab, 0);
    ASSERT_TRUE(toggleRequests(kStoreToggle, 1));

    // Signs the sender out. In the AnotherUser cases a different user with another session then
    // signs in.
    BaseViewController::resetSignedInState();
    if (c.next == Next::AnotherUser)
        signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_linyi")}, {QStringLiteral("sessionId"), QStringLiteral("SID-B")}});
    const int lists = requestsTo(kStores);
    // The messages already shown are captured, so only those appearing after the answer is
    // released are compared.
    const QStringList before = Hud::shownTexts();
    ASSERT_TRUE(server.releaseWhenHeld(1));
    ASSERT_TRUE(waitUntilAllAnswered());
    // Extra event processing lets any follow-up to the answer, such as a message or a reload,
    // happen before the checks.
    ScreenDriver::processEvents(100);
    const QStringList shown = Hud::shownTexts().mid(before.size());

    // With nobody signed in, the answer's own message is still shown.
    if (c.next == Next::Nobody) {
        EXPECT_TRUE(shown.contains(c.told)) << "shown " << shown.join(QLatin1Char('|')).toStdString();
        return;
    }
    EXPECT_TRUE(shown.isEmpty()) << "the next user was shown " << shown.join(QLatin1Char('|')).toStdString();
    // For another user, nothing is shown and nothing is reloaded. The list keeps store 2 at the
    // top, and no request is left running.
    EXPECT_EQ(requestsTo(kStores), lists) << "the row the first user's server kept is not brought back for the next one";
    EXPECT_EQ(storeNames().value(0), QStringLiteral("收藏店铺2"));
    EXPECT_EQ(BaseNetApi::runningCount(), 0);
}

// The three answers are each crossed with both next states, giving six cases.
INSTANTIATE_TEST_SUITE_P(
    Answers, MyCollectRemovalNewsTest,
    ::testing::Values(RemovalNewsCase{"RemovedNobody", Answer(), kRemoved, Next::Nobody},
                      RemovalNewsCase{"RemovedAnotherUser", Answer(), kRemoved, Next::AnotherUser},
                      RemovalNewsCase{"RefusedNobody", Answer::refused(), QStringLiteral("查询失败"), Next::Nobody},
                      RemovalNewsCase{"RefusedAnotherUser", Answer::refused(), QStringLiteral("查询失败"), Next::AnotherUser},
                      RemovalNewsCase{"TransportFailureNobody", Answer::transport(), BaseNetApi::kConnectFailedText, Next::Nobody},
                      RemovalNewsCase{"TransportFailureAnotherUser", Answer::transport(), BaseNetApi::kConnectFailedText,
                                      Next::AnotherUser}),
    [](const ::testing::TestParamInfo<RemovalNewsCase> &info) { return std::string(info.param.name); });

} // namespace

// An expired session on a removal signs the user out and puts login on top.
TEST_F(MyCollectTest, AnExpiredSessionOnARemovalSignsOutAndPresentsLogin)
{
    open();
    server.queueAnswer(kStoreToggle, Answer::expired());
    removeRow(MyCollectView::kStoresTab, 0);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<LoginViewController *>(driver->topViewController()); }));
    EXPECT_FALSE(BaseViewController::isSignedIn());
    EXPECT_FALSE(Hud::shownTexts().contains(kRemoved));
    ASSERT_TRUE(waitUntilAllAnswered());
    // The stores were loaded once, when the screen opened, and the expired answer triggers no
    // reload.
    EXPECT_EQ(requestsTo(kStores), 1) << "nothing is reloaded for a user who is gone";
}

TEST_F(MyCollectTest, ATapOpensTheStoreAndComingBackReloadsTheTab)
{
    open();
    pageTo(MyCollectView::kStoresTab, 2);
    showDeals();
    tap(view->leftBtn());
    // Row 2 on page 1 is store 1003. The detail screen opens with that id and the row's selection
    // is cleared.
    ASSERT_TRUE(driver->tapRow(table(0), IndexPath::forRow(2, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVRStoreDetailViewController *>(nav->topViewController()); }));
    auto *store = qobject_cast<QVRStoreDetailViewController *>(nav->topViewController());
    EXPECT_EQ(store->storeId(), QStringLiteral("1003"));
    EXPECT_FALSE(table(0)->indexPathForSelectedRow().has_value());
    ASSERT_TRUE(waitUntilAllAnswered());

    // The store may have been released there: a stale row would collect it again when swiped.
    const int stores = requestsTo(kStores);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    // Coming back reloads the stores from page 1, dropping from page 2 to 10 rows.
    ASSERT_TRUE(settled(kStores, stores + 1, list(0)));
    EXPECT_EQ(pagesAsked(kStores).value(stores), 1);
    EXPECT_EQ(view->leftPageNum(), 1);
    EXPECT_EQ(list(0)->rowCount(), 10);

    // So may a deal of that store: the deals reload from page 1 when next shown.
    const int deals = requestsTo(kDeals);
    tap(view->rightBtn());
    // The deals are reloaded from page 1 the next time they are shown, exactly once; tapping
    // between tabs afterwards asks nothing.
    ASSERT_TRUE(settled(kDeals, deals + 1, list(1)));
    EXPECT_EQ(pagesAsked(kDeals).value(deals), 1);
    tap(view->leftBtn());
    tap(view->rightBtn());
    ScreenDriver::processEvents(50);
    EXPECT_EQ(requestsTo(kDeals), deals + 1) << "only once";
}

TEST_F(MyCollectTest, ATapOpensTheDealAndComingBackReloadsTheDeals)
{
    open();
    showDeals();
    // Row 1 of the deals is deal 10012. Coming back from its screen reloads the deals from page 1.
    ASSERT_TRUE(driver->tapRow(table(1), IndexPath::forRow(1, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<QVActivitiesViewController *>(nav->topViewController()); }));
    auto *deal = qobject_cast<QVActivitiesViewController *>(nav->topViewController());
    EXPECT_EQ(deal->activityId(), QStringLiteral("10012"));
    ASSERT_TRUE(waitUntilAllAnswered());

    const int deals = requestsTo(kDeals);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    ASSERT_TRUE(settled(kDeals, deals + 1, list(1)));
    EXPECT_EQ(pagesAsked(kDeals).value(deals), 1);
}

TEST_F(MyCollectTest, ARemovalOutlivesTheScreenAndItsAnswerIsIgnored)
{
    open();
    // Both the toggle and the refresh the pull starts are held, so both are in flight when the
    // screen is popped.
    server.queueAnswer(kStoreToggle, Answer::held());
    removeRow(MyCollectView::kStoresTab, 0);
    ASSERT_TRUE(toggleRequests(kStoreToggle, 1));
    server.queueAnswer(kStores, Answer::held());
    ASSERT_TRUE(driver->pullToRefresh(table(0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return requestsTo(kStores) == 2; }));
    nav->popViewController(false);
    // screen is a QPointer, so it turns null once the popped screen has been deleted.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !screen; }));
    EXPECT_EQ(BaseNetApi::runningCount(), 1) << "the list request stopped with the screen, the removal runs on";
    // The test expects the removal still running to be the only BaseNetApi parented directly to
    // the application instance.
    const QList<BaseNetApi *> kept = QCoreApplication::instance()->findChildren<BaseNetApi *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(kept.size(), 1);
    const QPointer<BaseNetApi> removal(kept.first());
    ASSERT_TRUE(server.releaseWhenHeld(2));
    ASSERT_TRUE(waitUntilAllAnswered());
    EXPECT_FALSE(Hud::shownTexts().contains(kRemoved));
    // The removal's answer shows no message, and the removal object is deleted once it has ended.
    EXPECT_TRUE(ScreenDriver::waitUntil([&removal] { return !removal; })) << "the ended removal was kept past its screen";
}

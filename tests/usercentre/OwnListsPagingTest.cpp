/*
 * Runs one paging scenario against each of seven user-centre lists. The test opens a list's
 * screen, loads startPages pages of ten through footer loads, and queues one Answer for the
 * endpoint. It then pulls to refresh or loads more, and checks the page asked for, the rows in the
 * list and the table, the footer, the placeholder and the sign-in state. OwnList bundles the
 * functions that build a screen and reach its table and PagedListController. PagingCase holds a
 * scenario and its expected outcome. listCases crosses every list with every case, and a nonzero
 * nextFooterPage adds one more footer load to see which page the list asks for next.
 */
#include "OwnListsFixture.h"

#include "account/LoginViewController.h"
#include "common/PagedListController.h"
#include "orders/FoundsDetailViewController.h"
#include "orders/MoneyDetailListView.h"
#include "orders/ReturnDetailViewController.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "core/CommitBtn.h"
#include "usercentre/MyCollectView.h"
#include "usercentre/MyCollectViewController.h"
#include "usercentre/MyGradeView.h"
#include "usercentre/MyGradeViewController.h"
#include "usercentre/MyMsgView.h"
#include "usercentre/MyMsgViewController.h"
#include "usercentre/MySecondContactView.h"
#include "usercentre/MySecondContactViewController.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace {

// One of the paged lists of the user centre, as a test reaches it.
struct OwnList
{
    // Becomes the first half of each test instance's name.
    const char *name;
    QString endpoint;
    // Builds a fresh screen; the test hands it to push.
    std::function<BaseViewController *()> make;
    // Called after push and show, so it reads the view the screen has built.
    std::function<TableView *(BaseViewController *)> table;
    std::function<PagedListController *(BaseViewController *)> list;
    // Brings the list into view once the screen is shown (nothing: it shows at once).
    std::function<void(BaseViewController *)> show = {};
};

OwnList messages()
{
    // The static_casts in the accessors rely on make having built that exact controller type.
    return {"Messages", QStringLiteral("getMyMessage"), [] { return new MyMsgViewController; },
            [](BaseViewController *s) { return static_cast<MyMsgViewController *>(s)->myMsgView()->tableView(); },
            [](BaseViewController *s) -> PagedListController * { return static_cast<MyMsgViewController *>(s)->myMsgView()->msgList(); }};
}

OwnList ratings()
{
    return {"Ratings", QStringLiteral("getMyRemark"), [] { return new MyGradeViewController; },
            [](BaseViewController *s) { return static_cast<MyGradeViewController *>(s)->myGradeView()->tableView(); },
            [](BaseViewController *s) -> PagedListController * {
                return static_cast<MyGradeViewController *>(s)->myGradeView()->gradeList();
            }};
}

// Both favourite lists live in one MyCollectViewController: stores use the left table and deals
// use the right one.
MyCollectView *collectView(BaseViewController *screen)
{
    return static_cast<MyCollectViewController *>(screen)->myCollectView();
}

OwnList favouriteStores()
{
    return {"FavouriteStores", QStringLiteral("getMyFavorite"), [] { return new MyCollectViewController; },
            [](BaseViewController *s) { return collectView(s)->leftTableview(); },
            [](BaseViewController *s) -> PagedListController * { return collectView(s)->leftList(); }};
}

OwnList favouriteDeals()
{
    // show taps the right button so the deals list is in view before its table is read.
    return {"FavouriteDeals", QStringLiteral("getMyCommodityFavorite"), [] { return new MyCollectViewController; },
            [](BaseViewController *s) { return collectView(s)->rightTableview(); },
            [](BaseViewController *s) -> PagedListController * { return collectView(s)->rightList(); },
            [](BaseViewController *s) { collectView(s)->rightBtn()->click(); }};
}

// The fund or the rebate records.
template <class Screen>
OwnList moneyRecords(const char *name)
{
    // Funds and rebates share getTopUpListForUser. Screen must offer listView() with tableView()
    // and recordList().
    return {name, QStringLiteral("getTopUpListForUser"), [] { return new Screen; },
            [](BaseViewController *s) { return static_cast<Screen *>(s)->listView()->tableView(); },
            [](BaseViewController *s) -> PagedListController * { return static_cast<Screen *>(s)->listView()->recordList(); }};
}

// The people one direct contact invited.
OwnList invitees()
{
    return {"Invitees", QStringLiteral("getIndirectContacts"),
            [] {
                // The invitee screen is built for one direct contact, given as a UserInfoModel.
                return new MySecondContactViewController(UserInfoModel(QJsonObject{{QStringLiteral("name"), QStringLiteral("张伟")},
                                                                                   {QStringLiteral("phone"), QStringLiteral("13905391234")},
                                                                                   {QStringLiteral("num"), QStringLiteral("4")}}));
            },
            [](BaseViewController *s) { return static_cast<MySecondContactViewController *>(s)->mySecondContactView()->tableView(); },
            [](BaseViewController *s) -> PagedListController * {
                return static_cast<MySecondContactViewController *>(s)->mySecondContactView()->contactList();
            }};
}

// Pull refreshes from page one; Footer loads the next page.
enum class Action { Pull, Footer };
using Answer = OwnListsFixture::Answer;

struct PagingCase
{
    const char *name;
    // Pages of ten loaded before the action.
    int startPages;
    Action action;
    Answer answer;
    // The page argument of the single request the action sends.
    int pageAsked;
    // Rows expected both in the list and in the table's section 0.
    int rowsAfter;
    bool footerShown;
    bool placeholder;
    // The page the next footer load asks for (0: not checked).
    int nextFooterPage = 0;
    // When set, the test expects a sign-out and a login screen on top, and it skips the
    // placeholder and next-page checks.
    bool signedOut = false;
};

const std::vector<PagingCase> &cases()
{
    // For example, in ARefusedLaterPageStepsBack two pages give 20 rows, and the footer load asks
    // for page 3 and is refused. The rows stay at 20, the footer stays shown, and the next footer
    // load asks for page 3 again. In FooterAsksTheNextPageAndAppends, page 2 succeeds, so the next
    // load asks for 3.
    static const std::vector<PagingCase> table = {
        {"PullAsksPageOneAndReplaces", 2, Action::Pull, Answer::page(10), 1, 10, true, false, 2},
        {"FooterAsksTheNextPageAndAppends", 1, Action::Footer, Answer::page(10), 2, 20, true, false, 3},
        {"AnEmptyLaterPageHidesTheFooter", 2, Action::Footer, Answer::empty(), 3, 20, false, false},
        {"AnEmptyFirstPageShowsThePlaceholder", 1, Action::Pull, Answer::empty(), 1, 0, false, true},
        {"ARefusedFirstPageEmptiesTheList", 2, Action::Pull, Answer::refused(), 1, 0, false, true},
        {"ARefusedLaterPageStepsBack", 2, Action::Footer, Answer::refused(), 3, 20, true, false, 3},
        {"ATransportFailureOfALaterPageStepsBack", 2, Action::Footer, Answer::transport(), 3, 20, true, false, 3},
        {"ATransportFailureOfPageOneKeepsTheRows", 1, Action::Pull, Answer::transport(), 1, 10, true, false, 2},
        {"AnExpiredSessionSignsOutAndPresentsLogin", 1, Action::Pull, Answer::expired(), 1, 0, false, true, 0, true},
    };
    return table;
}

struct ListCase
{
    OwnList list;
    PagingCase paging;
};

std::vector<ListCase> listCases()
{
    std::vector<ListCase> all;
    // Seven lists times nine cases gives 63 instances.
    for (const OwnList &list : {messages(), ratings(), favouriteStores(), favouriteDeals(), moneyRecords<FoundsDetailViewController>("Funds"),
                                 moneyRecords<ReturnDetailViewController>("Rebates"), invitees()}) {
        for (const PagingCase &paging : cases())
            all.push_back({list, paging});
    }
    return all;
}

class OwnListsPagingTest : public OwnListsFixture, public ::testing::WithParamInterface<ListCase>
{
};

} // namespace

TEST_P(OwnListsPagingTest, PageAskedRowsFooterAndPlaceholderFollowTheAnswer)
{
    const OwnList &own = GetParam().list;
    const PagingCase &c = GetParam().paging;
    // A QPointer reads null if the screen is destroyed, for example by the sign-out path.
    QPointer<BaseViewController> screen = own.make();
    push(screen);
    // The deals list must be switched into view before its first page is awaited.
    if (own.show)
        own.show(screen);
    TableView *table = own.table(screen);
    PagedListController *list = own.list(screen);
    // The first page loads without any action, so request 1 is awaited first.
    ASSERT_TRUE(settled(own.endpoint, 1, list));
    // Loads pages 2..startPages, waiting for each request before the next. A startPages of 1 sends
    // no footer load.
    for (int page = 2; page <= c.startPages; ++page) {
        ASSERT_TRUE(loadMore(table));
        ASSERT_TRUE(settled(own.endpoint, page, list));
    }
    // Each earlier page must have brought ten rows, so that rowsAfter can be compared.
    ASSERT_EQ(list->rowCount(), 10 * c.startPages);

    // The action's request will sit at index before in pagesAsked.
    const int before = requestsTo(own.endpoint);
    // Queued only after the setup loads, so the case's answer reaches the action's request alone.
    server.queueAnswer(own.endpoint, c.answer);
    if (c.action == Action::Pull)
        ASSERT_TRUE(driver->pullToRefresh(table));
    else
        ASSERT_TRUE(loadMore(table));
    ASSERT_TRUE(settled(own.endpoint, before + 1, list));
    // Waits for the table to come to rest, so the header and footer states are final before they
    // are checked.
    ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table));

    // value() gives 0 when no such request exists, so a missing request fails the check.
    EXPECT_EQ(pagesAsked(own.endpoint).value(before), c.pageAsked);
    EXPECT_EQ(list->rowCount(), c.rowsAfter);
    EXPECT_EQ(table->numberOfRowsInSection(0), c.rowsAfter) << "the table shows what the list holds";
    EXPECT_EQ(!table->loadMoreFooter()->isHidden(), c.footerShown);
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    EXPECT_FALSE(table->loadMoreFooter()->isRefreshing());
    // An empty list of findings means the table and its data agree.
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table).isEmpty());
    EXPECT_EQ(BaseViewController::isSignedIn(), !c.signedOut);
    if (c.signedOut) {
        // An expired session ends with the login screen on top. The test stops here because the
        // list screen may be covered.
        EXPECT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<LoginViewController *>(driver->topViewController()); }));
        return;
    }
    EXPECT_EQ(placeholderShown(screen), c.placeholder);
    // For example, after PullAsksPageOneAndReplaces the list holds page 1, so this footer load
    // must ask for page 2.
    if (c.nextFooterPage > 0) {
        ASSERT_TRUE(loadMore(table));
        ASSERT_TRUE(settled(own.endpoint, before + 2, list));
        EXPECT_EQ(pagesAsked(own.endpoint).value(before + 1), c.nextFooterPage);
    }
}

// Produces instance names such as Messages_PullAsksPageOneAndReplaces.
INSTANTIATE_TEST_SUITE_P(Lists, OwnListsPagingTest, ::testing::ValuesIn(listCases()),
                         [](const ::testing::TestParamInfo<ListCase> &info) {
                             return std::string(info.param.list.name) + "_" + info.param.paging.name;
                         });

/*
 * Tests the two-level contact screens. The first level lists the user's direct contacts under a
 * header with two invite counts, and tapping a row opens a second level that lists that contact's
 * invitees. Each test scripts the fake server in one of two ways: answerWith installs a handler
 * that answers every request by endpoint, while queueAnswer sets up answers that are used one
 * request at a time. The test then opens a screen and waits with settled for a given number of
 * requests to an endpoint before checking rows, labels, the footer, HUD texts and the navigation
 * stack. The fixture's accessors read the controller's view, so open must run before them.
 */
#include "OwnListsFixture.h"

#include "account/LoginViewController.h"
#include "net/BaseNetApi.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "usercentre/MyContactView.h"
#include "usercentre/MyContactViewController.h"
#include "usercentre/MyContactViewTableViewCell.h"
#include "usercentre/MySecondContactView.h"
#include "usercentre/MySecondContactViewController.h"
#include "usercentre/MySecondContactViewTableViewCell.h"

#include <QJsonArray>
#include <QLabel>

#include <optional>
#include <string>
#include <vector>

namespace {

// The fake server and the request log are keyed by these endpoint names: kDirect for the first
// level and kIndirect for a contact's invitees.
const QString kDirect = QStringLiteral("getMyContacts");
const QString kIndirect = QStringLiteral("getIndirectContacts");

// A contact as the server sends it; a null phone or count is left out.
QJsonObject contact(const QString &name, const QString &phone, const QString &num, const QString &time = QStringLiteral("2016-09-26 18:20"))
{
    // Name, time and an empty imgUrl are always present. Only phone and num can be absent.
    QJsonObject record{{QStringLiteral("name"), name}, {QStringLiteral("time"), time}, {QStringLiteral("imgUrl"), QString()}};
    // A null QString() leaves the key out, but an empty "" is still inserted. The NoPhone and
    // AnEmptyPhone cases depend on this difference.
    if (!phone.isNull())
        record.insert(QStringLiteral("phone"), phone);
    if (!num.isNull())
        record.insert(QStringLiteral("num"), num);
    return record;
}

// These are the first-level summary fields sent beside dataList, as strings. The first test shows
// oneContact ending up in myInviteLabel and twoContact in mySecondInviteLabel.
QJsonObject counts(const QString &one, const QString &two)
{
    return {{QStringLiteral("oneContact"), one}, {QStringLiteral("twoContact"), two}};
}

class MyContactTest : public OwnListsFixture
{
protected:
    // Every list request gets `direct` on the first level and `indirect` on the second.
    void answerWith(const QJsonArray &direct, const QJsonObject &directCounts, const QJsonArray &indirect = {})
    {
        // The lambda captures by value, so the handler outlives this call. Any endpoint other than
        // kIndirect gets the first-level answer, so every page number asked returns the same
        // direct rows.
        server.setHandler([direct, directCounts, indirect](const RecordedRequest &request) {
            if (request.endpoint == kIndirect)
                return FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), indirect}});
            // The counts are copied first and dataList is inserted after, so a dataList key in
            // directCounts would be overwritten.
            QJsonObject data = directCounts;
            data.insert(QStringLiteral("dataList"), direct);
            return FakeServer::Reply::ok(data);
        });
    }
    // If the ASSERT_NE fails, only this helper returns; the calling test keeps running with
    // content left null.
    void open()
    {
        screen = new MyContactViewController;
        push(screen);
        content = screen->myContactView();
        ASSERT_NE(content, nullptr);
    }
    MyContactView::ContactList *list() const { return content->contactList(); }
    TableView *table() const { return content->tableView(); }
    MyContactViewTableViewCell *row(int index) const
    {
        // qobject_cast yields nullptr when the cell is not a first-level cell, which callers
        // assert against before use.
        return qobject_cast<MyContactViewTableViewCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }
    // The direct count comes first and the indirect count second, matching counts(one, two).
    QStringList shownCounts() const { return {content->myInviteLabel()->text(), content->mySecondInviteLabel()->text()}; }
    bool footerShown() const { return !table()->loadMoreFooter()->isHidden(); }

    // QPointer members go null once the controller is destroyed, for example after it is popped.
    QPointer<MyContactViewController> screen;
    QPointer<MyContactView> content;
};

} // namespace

TEST_F(MyContactTest, TheFirstPageShowsBothCountsAndEachContactWithAvatarNamePhoneJoinTimeAndBadge)
{
    answerWith({contact(QStringLiteral("张伟"), QStringLiteral("13905391234"), QStringLiteral("4")),
                contact(QStringLiteral("杨磊"), QString(), QStringLiteral("1"), QStringLiteral("2016-09-15 11:58")),
                contact(QStringLiteral("李娜"), QStringLiteral("123456"), QStringLiteral("0"), QStringLiteral("2016-09-21 14:32"))},
               counts(QStringLiteral("14"), QStringLiteral("9")));
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    EXPECT_EQ(screen->title(), QStringLiteral("我的人脉"));
    const RecordedRequest first = lastRequestTo(kDirect);
    EXPECT_EQ(first.method, QStringLiteral("GET"));
    // The first level sends only the session and the page. The phone is added only by the second
    // level, as the open test expects.
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")}, {QStringLiteral("page"), QStringLiteral("1")}};
    EXPECT_EQ(first.arguments(), expected) << "the user's own contacts: no phone";

    EXPECT_EQ(shownCounts(), (QStringList{"14", "9"}));
    EXPECT_TRUE(driver->isShown(QStringLiteral("我的邀请")));
    EXPECT_TRUE(driver->isShown(QStringLiteral("间接邀请")));
    // The header labels split the width in half and are 27 high. The table starts at y 60 and
    // fills the rest of the view.
    const int W = Screen::width();
    EXPECT_EQ(content->myInviteLabel()->geometry(), QRect(0, 0, W / 2, 27));
    EXPECT_EQ(table()->geometry(), QRect(0, 60, W, content->height() - 60)) << "below the header and its 6-point gap";

    const QList<QStringList> rows = driver->visibleRowTexts(table());
    ASSERT_EQ(rows.size(), 3);
    // An 11-digit phone is masked to its first four and last four characters: 13905391234 becomes
    // 1390***1234.
    EXPECT_EQ(rows.at(0), (QStringList{"张伟", "手机号:1390***1234", "加入时间:2016-09-26 18:20", "邀请4人"}));
    // A record without a phone key still shows the bare prefix.
    EXPECT_EQ(rows.at(1), (QStringList{"杨磊", "手机号:", "加入时间:2016-09-15 11:58", "邀请1人"}));
    EXPECT_EQ(rows.at(2).value(1), QStringLiteral("手机号:123456")) << "six characters are shown as they are";

    MyContactViewTableViewCell *cell = row(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 66);
    // The avatar size is 66 / 7 × 5 = 47.1, truncated to 47. Its top is (66 − 47) / 2 = 9.5,
    // truncated to 9.
    EXPECT_EQ(cell->head()->geometry(), QRect(12, 9, 47, 47)) << "a round avatar of 66 / 7 × 5";
    // The badge is 60 wide and ends 10 from the right edge, hence width − 70. Its top is (66 − 28)
    // / 2 = 19.
    EXPECT_EQ(cell->inviteCountBg()->geometry(), QRect(cell->width() - 70, 19, 60, 28));
    EXPECT_EQ(cell->inviteCountLabel()->geometry(), cell->inviteCountBg()->geometry());
    EXPECT_LE(cell->nameLabel()->geometry().right(), cell->inviteCountBg()->x() - 8) << "the text stops before the badge";
    EXPECT_EQ(cell->lineView()->geometry(), QRect(0, 65, cell->width(), 1)) << "a separator across the whole row";
    screenshot(QStringLiteral("contacts"));
}

TEST_F(MyContactTest, CountsShowZeroUntilAnAnswerAndKeepTheirTextWhenAnAnswerLacksThem)
{
    // The held answer keeps the request outstanding, so the initial "0" texts can be read before
    // any answer arrives.
    server.queueAnswer(kDirect, Answer::held(10).with(counts(QStringLiteral("14"), QStringLiteral("9"))));
    open();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    EXPECT_EQ(shownCounts(), (QStringList{"0", "0"}));
    ASSERT_TRUE(server.releaseWhenHeld(1));
    ASSERT_TRUE(settled(kDirect, 1, list()));
    EXPECT_EQ(shownCounts(), (QStringList{"14", "9"}));

    // Each pull is another request to kDirect. The counts stay as they were after an answer with
    // no counts and after a refusal.
    server.queueAnswer(kDirect, Answer::page(10));
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(settled(kDirect, 2, list()));
    EXPECT_EQ(shownCounts(), (QStringList{"14", "9"})) << "no counts in the answer";

    server.queueAnswer(kDirect, Answer::refused());
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(settled(kDirect, 3, list()));
    EXPECT_EQ(shownCounts(), (QStringList{"14", "9"})) << "a refused answer";

    // oneContact updates to 15, but the empty twoContact leaves "9" in place.
    server.queueAnswer(kDirect, Answer::page(10).with({{QStringLiteral("oneContact"), QStringLiteral("15")}, {QStringLiteral("twoContact"), QString()}}));
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(settled(kDirect, 4, list()));
    EXPECT_EQ(shownCounts(), (QStringList{"15", "9"})) << "an empty count keeps its text";
}

namespace {

struct FooterCase
{
    // This is also the generated test name, through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char *name;
    // "oneContact" of every answer; nothing when the answers lack it.
    std::optional<QString> total;
    // How many records each page brings, in order.
    std::vector<int> pages;
    // Whether the footer shows after each page.
    std::vector<bool> footer;
};

class MyContactFooterTest : public MyContactTest, public ::testing::WithParamInterface<FooterCase>
{
};

} // namespace

TEST_P(MyContactFooterTest, TheFooterHidesOnceTheListHoldsTheNumberOfDirectContacts)
{
    const FooterCase &c = GetParam();
    // One queued answer per page. Only oneContact is sent, so the footer rule depends on the
    // direct total alone.
    for (int rows : c.pages)
        server.queueAnswer(kDirect, c.total ? Answer::page(rows).with({{QStringLiteral("oneContact"), *c.total}}) : Answer::page(rows));
    open();
    int held = 0;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
        // The first page loads when the screen opens; each later page needs a load-more gesture.
        if (i > 0) {
            ASSERT_TRUE(loadMore(table())) << "page " << i + 1;
        }
        ASSERT_TRUE(settled(kDirect, int(i) + 1, list()));
        // The test waits for the table to come to rest before reading the footer, so the check
        // follows the final layout.
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table()));
        held += c.pages[i];
        EXPECT_EQ(list()->rowCount(), held);
        EXPECT_EQ(footerShown(), c.footer[i]) << "after page " << i + 1;
    }
    // When the footer ends hidden, a load-more gesture must fail and must add no request within 50
    // ms.
    if (!c.footer.back()) {
        EXPECT_FALSE(loadMore(table())) << "a hidden footer asks for nothing";
        ScreenDriver::processEvents(50);
        EXPECT_EQ(requestsTo(kDirect), int(c.pages.size()));
    }
}

// The footer hides once the rows held reach oneContact. For example, with 25 and pages 10, 10, 5,
// the rows go to 10 and 20 with the footer shown, then 25 with it hidden. A short page of 4
// against 30 leaves 14 and keeps the footer, and a missing count hides the footer after the first
// page.
INSTANTIATE_TEST_SUITE_P(
    Totals, MyContactFooterTest,
    ::testing::Values(FooterCase{"TwentyFiveHeldInOneFullPage", QStringLiteral("25"), {25}, {false}},
                      FooterCase{"TwentyFiveHeldAfterThreePages", QStringLiteral("25"), {10, 10, 5}, {true, true, false}},
                      FooterCase{"TheTotalReachedOnAFullPage", QStringLiteral("20"), {10, 10}, {true, false}},
                      FooterCase{"AMissingCountHidesAfterTheFirstPage", std::nullopt, {10}, {false}},
                      FooterCase{"AShortPageBelowTheTotalKeepsIt", QStringLiteral("30"), {10, 4}, {true, true}},
                      FooterCase{"ACountOfZeroHidesIt", QStringLiteral("0"), {3}, {false}}),
    [](const ::testing::TestParamInfo<FooterCase> &info) { return std::string(info.param.name); });

namespace {

// num is the row's invite count as sent and phone is its phone; either may be null, which drops
// the key. opens says whether a tap should push the second level.
struct OpenCase
{
    const char *name;
    QString num;
    QString phone;
    bool opens;
};

class MyContactOpenTest : public MyContactTest, public ::testing::WithParamInterface<OpenCase>
{
};

} // namespace

TEST_P(MyContactOpenTest, ARowOpensItsInviteesOnlyWhenTheContactInvitedSomeoneAndHasAPhone)
{
    const OpenCase &c = GetParam();
    // One direct contact carries the case's values. The indirect answer holds one invitee for the
    // pushed screen.
    answerWith({contact(QStringLiteral("张伟"), c.phone, c.num)}, counts(QStringLiteral("1"), QStringLiteral("4")),
               {contact(QStringLiteral("张晓光"), QStringLiteral("13605398871"), QStringLiteral("0"))});
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 0)));
    // For rows that do not open, the test waits 150 ms and checks that nothing was pushed and no
    // kIndirect request was made.
    if (!c.opens) {
        ScreenDriver::processEvents(150);
        EXPECT_EQ(nav->topViewController(), screen);
        EXPECT_EQ(requestsTo(kIndirect), 0);
        return;
    }
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<MySecondContactViewController *>(nav->topViewController()); }));
    auto *second = qobject_cast<MySecondContactViewController *>(nav->topViewController());
    EXPECT_EQ(second->title(), QStringLiteral("张伟的邀请"));
    ASSERT_TRUE(settled(kIndirect, 1, second->mySecondContactView()->contactList()));
    // The second level sends the tapped contact's phone with page 1.
    const QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")},
                                          {QStringLiteral("phone"), c.phone},
                                          {QStringLiteral("page"), QStringLiteral("1")}};
    EXPECT_EQ(lastRequestTo(kIndirect).arguments(), expected);
    EXPECT_FALSE(table()->indexPathForSelectedRow().has_value()) << "the row is deselected";
}

// A number followed by text ("2人") still opens the row, while a count that is not a number, zero
// or absent does not. A missing phone and an empty phone both block the tap.
INSTANTIATE_TEST_SUITE_P(Rows, MyContactOpenTest,
                         ::testing::Values(OpenCase{"InvitedFourWithAPhone", QStringLiteral("4"), QStringLiteral("13905391234"), true},
                                           OpenCase{"ACountWithTextAfterItsNumber", QStringLiteral("2人"), QStringLiteral("13905391234"), true},
                                           OpenCase{"InvitedNobody", QStringLiteral("0"), QStringLiteral("13905391234"), false},
                                           OpenCase{"NoCount", QString(), QStringLiteral("13905391234"), false},
                                           OpenCase{"ACountThatIsNoNumber", QStringLiteral("几个"), QStringLiteral("13905391234"), false},
                                           OpenCase{"NoPhone", QStringLiteral("3"), QString(), false},
                                           OpenCase{"AnEmptyPhone", QStringLiteral("3"), QStringLiteral(""), false}),
                         [](const ::testing::TestParamInfo<OpenCase> &info) { return std::string(info.param.name); });

TEST_F(MyContactTest, TheSecondLevelListsTheInviteesWithoutBadgeAndItsRowsTakeNoTap)
{
    answerWith({contact(QStringLiteral("王秀英"), QStringLiteral("15853962178"), QStringLiteral("3"))}, counts(QStringLiteral("1"), QStringLiteral("3")),
               {contact(QStringLiteral("王芳"), QStringLiteral("15908962251"), QStringLiteral("0"), QStringLiteral("2016-09-25 16:27")),
                contact(QStringLiteral("高洁"), QStringLiteral("13562935518"), QStringLiteral("0"), QStringLiteral("2016-09-25 08:50")),
                contact(QStringLiteral("林海"), QStringLiteral("18354929164"), QStringLiteral("0"), QStringLiteral("2016-09-24 19:14"))});
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<MySecondContactViewController *>(nav->topViewController()); }));
    QPointer<MySecondContactViewController> second = qobject_cast<MySecondContactViewController *>(nav->topViewController());
    // The test waits for the push to finish before reading the second level's geometry.
    ASSERT_TRUE(waitUntilTop(second));
    MySecondContactView *view = second->mySecondContactView();
    ASSERT_TRUE(settled(kIndirect, 1, view->contactList()));
    TableView *invitees = view->tableView();
    // The second-level table starts 6 below the top with no header, unlike the first level's 60.
    EXPECT_EQ(invitees->geometry(), QRect(0, 6, Screen::width(), view->height() - 6));
    const QList<QStringList> rows = driver->visibleRowTexts(invitees);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0), (QStringList{"王芳", "手机号:1590***2251", "加入时间:2016-09-25 16:27"})) << "no badge";
    auto *cell = qobject_cast<MySecondContactViewTableViewCell *>(invitees->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // Unlike the first level's full-width separator, this one leaves 10 on each side.
    EXPECT_EQ(cell->lineView()->geometry(), QRect(10, 65, cell->width() - 20, 1)) << "the separator is inset 10";
    EXPECT_LE(cell->nameLabel()->geometry().right(), cell->width() - 8);
    screenshot(QStringLiteral("contacts-second"));

    // Tapping an invitee must neither push a screen nor send another kIndirect request.
    ASSERT_TRUE(driver->tapRow(invitees, IndexPath::forRow(1, 0)));
    ScreenDriver::processEvents(150);
    EXPECT_EQ(nav->topViewController(), second.data()) << "an invitee opens nothing";
    EXPECT_EQ(requestsTo(kIndirect), 1);
}

// The second level is built directly from a contact record, bypassing the first level. Three
// answers are queued: a page of 10, an empty page, then a page of 10.
TEST_F(MyContactTest, OnTheSecondLevelAnEmptyPageHidesTheFooterAndAPullBringsItBack)
{
    server.queueAnswer(kIndirect, Answer::page(10));
    server.queueAnswer(kIndirect, Answer::empty());
    server.queueAnswer(kIndirect, Answer::page(10));
    QPointer<MySecondContactViewController> second = new MySecondContactViewController(
        UserInfoModel(contact(QStringLiteral("张伟"), QStringLiteral("13905391234"), QStringLiteral("4"))));
    push(second);
    MySecondContactView *view = second->mySecondContactView();
    TableView *invitees = view->tableView();
    ASSERT_TRUE(settled(kIndirect, 1, view->contactList()));
    EXPECT_FALSE(invitees->loadMoreFooter()->isHidden());
    ASSERT_TRUE(loadMore(invitees));
    ASSERT_TRUE(settled(kIndirect, 2, view->contactList()));
    // An empty later page hides the footer and keeps the 10 rows already held.
    EXPECT_TRUE(invitees->loadMoreFooter()->isHidden()) << "a page that brought nobody";
    EXPECT_EQ(view->contactList()->rowCount(), 10);
    ASSERT_TRUE(driver->pullToRefresh(invitees));
    ASSERT_TRUE(settled(kIndirect, 3, view->contactList()));
    // The pull asks for page 1 again, and a first page with invitees shows the footer again.
    EXPECT_EQ(pagesAsked(kIndirect), (QList<int>{1, 2, 1}));
    EXPECT_FALSE(invitees->loadMoreFooter()->isHidden()) << "back after a first page with invitees";
}

// Zero counts and an empty dataList show the no-data picture and hide the footer.
TEST_F(MyContactTest, NobodyInvitedShowsZeroCountsAndTheNoDataPicture)
{
    answerWith({}, counts(QStringLiteral("0"), QStringLiteral("0")));
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    EXPECT_EQ(shownCounts(), (QStringList{"0", "0"}));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return placeholderShown(screen); }));
    EXPECT_TRUE(screen->noDataImage() && screen->noDataImage()->isVisible());
    EXPECT_FALSE(footerShown());
    screenshot(QStringLiteral("contacts-empty"));
}

// A refusal on a refreshed first page clears the 10 rows held instead of keeping them, shows the
// server's message and stops the refresh header.
TEST_F(MyContactTest, ARefusedFirstPageEmptiesTheListWithTheServersMessageAndTheNoDataPicture)
{
    server.queueAnswer(kDirect, Answer::page(10).with(counts(QStringLiteral("14"), QStringLiteral("9"))));
    server.queueAnswer(kDirect, Answer::refused());
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    ASSERT_EQ(list()->rowCount(), 10);
    ASSERT_TRUE(driver->pullToRefresh(table()));
    ASSERT_TRUE(settled(kDirect, 2, list()));
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("查询失败")));
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(placeholderShown(screen));
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
}

// Four answers are queued: a first page of 10, a transport failure, a refusal, and then a page of
// 4, with both successful pages reporting 14 direct contacts.
TEST_F(MyContactTest, AFailedLaterPageKeepsTheRowsAndAsksForThatPageAgain)
{
    server.queueAnswer(kDirect, Answer::page(10).with(counts(QStringLiteral("14"), QStringLiteral("9"))));
    server.queueAnswer(kDirect, Answer::transport());
    server.queueAnswer(kDirect, Answer::refused());
    server.queueAnswer(kDirect, Answer::page(4).with(counts(QStringLiteral("14"), QStringLiteral("9"))));
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    ASSERT_TRUE(loadMore(table()));
    ASSERT_TRUE(settled(kDirect, 2, list()));
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("连接服务器失败,请稍后再试")));
    ASSERT_TRUE(loadMore(table()));
    ASSERT_TRUE(settled(kDirect, 3, list()));
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("查询失败")));
    // After both failures the 10 rows stay and no placeholder appears.
    EXPECT_EQ(list()->rowCount(), 10);
    EXPECT_FALSE(placeholderShown(screen));
    ASSERT_TRUE(loadMore(table()));
    ASSERT_TRUE(settled(kDirect, 4, list()));
    // The page number does not advance on a failed load, so page 2 is asked three times.
    EXPECT_EQ(pagesAsked(kDirect), (QList<int>{1, 2, 2, 2}));
    EXPECT_EQ(list()->rowCount(), 14);
    // 10 + 4 = 14 reaches oneContact, so the footer hides.
    EXPECT_FALSE(footerShown()) << "all 14 held";
}

// The counts keep their initial "0" because no answer ever supplied them.
TEST_F(MyContactTest, ANetworkFailureOnTheFirstLoadShowsItsMessageAndAPlaceholder)
{
    server.queueAnswer(kDirect, Answer::transport());
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("连接服务器失败,请稍后再试")));
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return placeholderShown(screen); }));
    EXPECT_EQ(shownCounts(), (QStringList{"0", "0"}));
}

// The expired answer leads to sign-out and a presented login screen, found through
// driver->topViewController.
TEST_F(MyContactTest, AnExpiredSessionSignsOutAndPresentsLogin)
{
    server.queueAnswer(kDirect, Answer::expired());
    open();
    ASSERT_TRUE(settled(kDirect, 1, list()));
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<LoginViewController *>(driver->topViewController()); }));
    EXPECT_FALSE(BaseViewController::isSignedIn());
}

// Both levels are checked in turn. Each push gets a held answer and is popped while that answer is
// still outstanding.
TEST_F(MyContactTest, LeavingEitherLevelDuringItsRequestStopsItAndNothingIsShownAfterwards)
{
    for (const QString &endpoint : {kDirect, kIndirect}) {
        SCOPED_TRACE(endpoint.toStdString());
        // Clearing the recorded HUD texts lets this pass check only its own messages.
        Hud::clearShownTexts();
        // requestsTo counts across loop passes, so each pass compares against its own starting
        // value.
        const int before = requestsTo(endpoint);
        server.queueAnswer(endpoint, Answer::held(10).with(counts(QStringLiteral("14"), QStringLiteral("9"))));
        QPointer<BaseViewController> page;
        if (endpoint == kDirect)
            page = new MyContactViewController;
        else
            page = new MySecondContactViewController(UserInfoModel(contact(QStringLiteral("张伟"), QStringLiteral("13905391234"), QStringLiteral("4"))));
        push(page);
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
        // The pop is not animated; the next wait checks that the controller is destroyed.
        nav->popViewController(false);
        ASSERT_TRUE(ScreenDriver::waitUntil([page] { return page.isNull(); }));
        // No request may still be running once the page is gone.
        EXPECT_TRUE(ScreenDriver::waitUntil([] { return BaseNetApi::runningCount() == 0; })) << "the request stopped";
        // Releasing the held answer only after the stop checks that a late answer shows no HUD
        // text and pushes no login.
        server.release();
        ScreenDriver::processEvents(100);
        EXPECT_EQ(requestsTo(endpoint), before + 1);
        EXPECT_TRUE(Hud::shownTexts().isEmpty());
        // Only the root controller remains and the session is still signed in.
        EXPECT_EQ(nav->viewControllers().size(), 1);
        EXPECT_TRUE(BaseViewController::isSignedIn());
    }
}

/*
 * Checks the nearby tab's top bar: its size and colour, the search return key, how editing turns
 * the voice and messages buttons into clear and cancel, sign-in gating of messages, voice phrases
 * from this bar and from the home bar feeding the tab's keyword search, that only a tap gives the
 * field focus, the lazily made cancel button, and the map button. Everything runs on the shared
 * nearby fixture, whose helpers show the tab, wait for rows and searches, count sign-in requests
 * and record server calls.
 */
#include "NearbyFixture.h"

#include "support/QtPrinters.h"

#include "discovery/DiscoverNavView.h"
#include "discovery/MainNavView.h"
#include "discovery/NavLeftView.h"
#include "discovery/NearByNavView.h"
#include "discovery/FilterButton.h"
#include "discovery/NearbyView.h"
#include "discovery/SearchView.h"
#include "platform/Window.h"
#include "model/GlobalData.h"
#include "platform/NotificationCenter.h"
#include "platform/SpeechRecognizerDialog.h"
#include "platform/TableView.h"
#include "usercentre/MyMsgViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class NearbyBarTest : public NearbyFixture
{
protected:
    // bar() is the nearby view's top bar, and content() is the inner strip that holds the field
    // and its buttons.
    NearByNavView *bar() const { return view()->nearByNavView(); }
    DiscoverNavView *content() const { return bar()->navView(); }
};

TEST_F(NearbyBarTest, TheBarIsOrangeAcrossTheTopAndItsReturnKeySearches)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    // The bar spans the 375-wide screen to 64 high, and its content sits at y 23, 32 high. The
    // table starts at y 105 and ends 49 above the bottom of a 667-high screen, which makes it 667
    // − 49 − 105 = 513 high.
    EXPECT_EQ(bar()->geometry(), QRect(0, 0, 375, 64));
    EXPECT_EQ(content()->geometry(), QRect(0, 23, 375, 32));
    EXPECT_EQ(bar()->grab().toImage().pixelColor(2, 2), QColor(241, 161, 72));
    // The return key is announced to the input method as a search key.
    EXPECT_EQ(field()->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeySearch));
    EXPECT_EQ(view()->areaFilterBtn()->getTitle(), QStringLiteral("全部地区"));
    EXPECT_EQ(view()->categoryFilterBtn()->getTitle(), QStringLiteral("全部分类"));
    EXPECT_EQ(view()->sortFilterBtn()->getTitle(), QStringLiteral("智能排序"));
    EXPECT_EQ(view()->tableView()->geometry(), QRect(0, 105, 375, 667 - 49 - 105));
}

// While editing, the voice button only clears the field and keeps focus, starting no recognizer.
// The messages button ends editing and clears the field, with no sign-in and no push. Once editing
// has ended, both buttons do their usual work.
TEST_F(NearbyBarTest, EditingSwapsTheTwoButtonsAndEndingRestoresThem)
{
    int begins = 0;
    int ends = 0;
    // Both observers are registered under this stack object, which lives for the whole test.
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("beginEdit"), [&](const Notification &) { ++begins; });
    NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("endEdit"), [&](const Notification &) { ++ends; });
    // From here on the fixture counts sign-in requests in logins.
    countLogins();
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    ASSERT_TRUE(driver->typeText(QStringLiteral("searchField"), QStringLiteral("美甲")));
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(bar()->isEditing());
    ASSERT_TRUE(driver->tap(content()->voiceBtn()));
    EXPECT_EQ(field()->text(), QString()) << "the voice button clears while editing";
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(SpeechRecognizerDialog::startCount(), 0);
    driver->typeInto(field(), QStringLiteral("美发"));
    ASSERT_TRUE(driver->tap(content()->msgBtn()));
    EXPECT_FALSE(bar()->isEditing()) << "the messages button cancels the editing";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(field()->text(), QString());
    EXPECT_EQ(logins, 0);
    // Nothing was pushed, so the nearby page is still on top.
    EXPECT_EQ(nav->topViewController(), nearby.data());

    // Back to their own jobs.
    ASSERT_TRUE(driver->tap(content()->msgBtn()));
    EXPECT_EQ(logins, 1);
    // The sign-in screen covers the bar until it is closed.
    ScreenDriver::processEvents(50);
    // The sign-in screen is dismissed so that the voice button below it can be tapped.
    if (ViewController *login = nearby->presentedViewController())
        login->dismissViewController(false);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !nearby->presentedViewController(); }));
    // A scripted phrase lets the recognizer start and finish without real speech.
    SpeechRecognizerDialog::setScriptedResults(QStringList{QStringLiteral("美发")});
    ASSERT_TRUE(driver->tap(content()->voiceBtn()));
    EXPECT_EQ(SpeechRecognizerDialog::startCount(), 1);
}

// A UserInfoModel with no session id counts as signed out and asks for sign-in. Once a session id
// is set, the messages page is pushed and logins stays at 1.
TEST_F(NearbyBarTest, MessagesOpenOnlyForASignedInUser)
{
    countLogins();
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    UserInfoModel noSession;
    GlobalData::sharedInstance()->setSelfInfo(noSession);
    ASSERT_TRUE(driver->tap(content()->msgBtn()));
    EXPECT_EQ(logins, 1) << "an empty session id counts as signed out";
    ScreenDriver::processEvents(50);
    if (ViewController *login = nearby->presentedViewController())
        login->dismissViewController(false);
    ScreenDriver::processEvents(50);
    UserInfoModel user;
    user.setSessionId(QStringLiteral("S-1"));
    GlobalData::sharedInstance()->setSelfInfo(user);
    ASSERT_TRUE(driver->tap(content()->msgBtn()));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<MyMsgViewController *>(nav->topViewController()); }));
    EXPECT_EQ(logins, 1);
}

TEST_F(NearbyBarTest, AVoicePhraseFromTheNearbyBarSearchesHere)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    // Two results are scripted, and only the first one is searched and stored as history.
    SpeechRecognizerDialog::setScriptedResults(QStringList{QStringLiteral("火锅"), QStringLiteral("活果")});
    ASSERT_TRUE(driver->tap(content()->voiceBtn()));
    // Two searches are the first page load plus the voice search.
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_EQ(searches().last().endpoint, QStringLiteral("getSearchList"));
    EXPECT_EQ(searches().last().arguments().value(QStringLiteral("keyword")), QStringLiteral("火锅"));
    EXPECT_EQ(field()->text(), QStringLiteral("火锅"));
    EXPECT_EQ(SearchView::storedKeywords(), QStringList{QStringLiteral("火锅")});
    EXPECT_EQ(SpeechRecognizerDialog::lastOrigin(), QPoint(35, 150));
    ASSERT_TRUE(bar()->recognizerViewController());

    SpeechRecognizerDialog::setScriptedResults(QStringList{});
    ASSERT_TRUE(driver->tap(content()->voiceBtn()));
    // Waits until the second voice tap has been handled, even though it produced no phrase, before
    // checking that nothing changed.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return services.keys.size() == 2; }));
    ScreenDriver::processEvents(30);
    EXPECT_EQ(field()->text(), QString());
    EXPECT_EQ(searches().size(), 2) << "an empty phrase searches nothing";
    // The three rows left by the earlier keyword search stay in place.
    EXPECT_EQ(view()->storeList().size(), 3) << "and the list keeps its results";
}

TEST_F(NearbyBarTest, AVoicePhraseFromTheHomeBarSearchesHere)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    // The home bar stands on another tab; the phrase reaches this one through the application delegate.
    MainNavView home(QRect(0, 0, 375, 64));
    SpeechRecognizerDialog::setScriptedResults(QStringList{QStringLiteral("KTV")});
    // voiceAction is called directly, without a tap. The phrase fills the home field and this
    // tab's field, and then runs this tab's keyword search.
    home.voiceAction();
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_EQ(home.leftView()->searchField()->text(), QStringLiteral("KTV"));
    EXPECT_EQ(field()->text(), QStringLiteral("KTV"));
    EXPECT_EQ(searches().last().endpoint, QStringLiteral("getSearchList"));
    EXPECT_EQ(searches().last().arguments().value(QStringLiteral("keyword")), QStringLiteral("KTV"));
}

// Losing focus elsewhere does not hand it to the search field or open the history panel. A tap
// does both.
TEST_F(NearbyBarTest, OnlyATapStartsEditing)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    // Another tab's field had the keyboard; its page goes, and the focus moves on by itself.
    auto *other = new QLineEdit(window.get());
    other->setGeometry(0, 0, 10, 10);
    other->show();
    other->setFocus();
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return other->hasFocus(); }));
    other->hide();
    ScreenDriver::processEvents(20);
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_FALSE(view()->searchView()->isVisible()) << "no history panel without a tap";
    ASSERT_TRUE(driver->tap(field()));
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_TRUE(view()->searchView()->isVisible());
    // The helper field is removed before the next test, which reuses nothing from this window.
    delete other;
}

// cancelBtn() creates the button on first call, since findChild finds none before that. Later
// calls return the same hidden button. Clicking it takes focus from the field.
TEST_F(NearbyBarTest, TheCancelButtonIsMadeOnlyOnRequest)
{
    showNearby();
    EXPECT_FALSE(bar()->findChild<QPushButton *>(QStringLiteral("cancelBtn")));
    QPushButton *cancel = bar()->cancelBtn();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_EQ(bar()->cancelBtn(), cancel);
    ASSERT_TRUE(driver->tap(field()));
    EXPECT_TRUE(field()->hasFocus());
    cancel->click();
    EXPECT_FALSE(field()->hasFocus());
}

TEST_F(NearbyBarTest, TheMapButtonShowsTheMap)
{
    showNearby();
    ASSERT_TRUE(waitForRows(10));
    ASSERT_TRUE(driver->tap(content()->addressBtn()));
    // Tapping the address button leaves the nearby page in its isLeft state.
    EXPECT_TRUE(nearby->isLeft());
}

} // namespace

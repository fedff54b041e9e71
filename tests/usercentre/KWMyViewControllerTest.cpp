/*
 * Drives the personal tab (KWMyViewController) against the fake server and checks what it shows
 * and where each tap leads. It covers the nickname and level badge when signed in and signed out,
 * the getUserInfo refresh sent on each appearance, a failed refresh, the avatar reset on logout,
 * the cache size before and after clearing, every entry in both sign-in states, and the eight
 * spacing constants on a 320-wide screen. PersonalTabTest empties the image cache and sets a
 * default getUserInfo reply before each test. showTab then mounts the tab as the root of a new
 * navigation stack, so the tab's appearance handling runs the way it does in the app.
 */
#include "UserCentreFixture.h"

#include "core/AppKeys.h"
#include "core/ControlUtil.h"
#include "core/QVH5ViewController.h"
#include "core/Theme.h"
#include "core/WebViewController.h"
#include "model/GlobalData.h"
#include "orders/QVMyOrderViewController.h"
#include "platform/ActivityIndicator.h"
#include "platform/AppSettings.h"
#include "platform/ImageCache.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "usercentre/AboutUSViewController.h"
#include "usercentre/AvatarUpload.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/KWMyViewController.h"
#include "usercentre/KWPushViewController.h"
#include "usercentre/MyCollectViewController.h"
#include "usercentre/MyGradeViewController.h"
#include "usercentre/MyMsgViewController.h"

#include <QLabel>
#include <QTest>

#include <cmath>

namespace {

// The user used both for signing in and as the default refresh reply. The tests expect its nowExp
// of 7350 to show as level 7.
QJsonObject levelSevenUser()
{
    return QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_sample")},
                       {QStringLiteral("nickName"), QStringLiteral("拼友小王")},
                       {QStringLiteral("nowExp"), QStringLiteral("7350")}};
}

// Builds a 60×60 JPEG of one colour through AvatarUpload::jpegData at quality 90. Tests store it
// as the kept avatar, then recognise it on screen by reading one channel of the pixel at (30, 30).
QByteArray jpegOf(const QColor &color)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(color);
    return AvatarUpload::jpegData(image, 90);
}

class PersonalTabTest : public UserCentreFixture
{
protected:
    // Emptying both the memory and the disk cache lets the cache tests start from a known size
    // (the empty case expects "0K"). Every refresh returns the level-seven user unless a test sets
    // another reply.
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(levelSevenUser()));
    }

    // Shows the tab as the tab shell does: the root of its own navigation stack.
    KWMyViewController *showTab()
    {
        // tab is a QPointer, so it becomes null once the window's navigation stack deletes the
        // controller.
        tab = new KWMyViewController;
        window->setRootViewController(new NavigationController(tab));
        nav = tab->navigationController();
        // This is EXPECT rather than ASSERT because the helper returns a value. Waiting until the
        // tab is on top means its appearance work, including the refresh, has started.
        EXPECT_TRUE(waitUntilTop(tab));
        return tab;
    }

    // Counts only the recorded requests to getUserInfo and ignores every other endpoint. Tests use
    // it to prove that one appearance sends exactly one refresh.
    int refreshCount() const
    {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.endpoint == QLatin1String("getUserInfo") ? 1 : 0;
        return count;
    }

    // Computes the width the tab is expected to give a label holding this text: the content width
    // in the 17-pixel system font at a height of 21, rounded up with ceil so it can be compared
    // with an integer widget width.
    static qreal measured(const QString &text)
    {
        return std::ceil(ControlUtil::widthWithContent(text, Theme::systemFont(17), 21));
    }

    QPointer<KWMyViewController> tab;
};

} // namespace

// For a signed-in user, the badge sits 3 points to the right of the label's right edge, and the
// two vertical centres differ by at most 1 pixel. The single refresh carries the session id given
// at sign-in.
TEST_F(PersonalTabTest, SignedInTheNicknameCarriesTheLevelBadgeRightBesideIt)
{
    signIn(levelSevenUser());
    KWMyViewController *screen = showTab();
    QLabel *nick = screen->nickNameLabel();
    ImageView *badge = screen->levelImageView();
    EXPECT_EQ(nick->text(), QStringLiteral("拼友小王"));
    EXPECT_EQ(nick->width(), measured(QStringLiteral("拼友小王")));
    EXPECT_EQ(nick->height(), 21);
    EXPECT_EQ(screen->shownLevel(), 7);
    EXPECT_EQ(badge->image().toImage(), Images::named(ImageNames::LevelBadge7).toImage());
    EXPECT_EQ(badge->x(), nick->x() + nick->width() + 3);
    EXPECT_LE(std::abs(badge->geometry().center().y() - nick->geometry().center().y()), 1);
    EXPECT_TRUE(badge->isVisible());
    // Waits up to 3 s for a count of exactly one. If a second refresh had already been sent by
    // then, the wait fails.
    ASSERT_TRUE(QTest::qWaitFor([this] { return refreshCount() == 1; }, 3000));
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    screenshot(QStringLiteral("personal-tab-signed-in"));
}

// With nobody signed in, the tab shows the sign-in prompt, badge level 0 and the default avatar,
// and it sends no refresh.
TEST_F(PersonalTabTest, SignedOutThePromptShowsWithTheBadgeOfLevelZeroAndNothingIsAsked)
{
    // An avatar kept from an earlier run is not shown to nobody.
    UserDefaults::standard().setObject(jpegOf(QColor(200, 40, 40)), AppKeys::kHeaderImage);
    KWMyViewController *screen = showTab();
    EXPECT_EQ(screen->nickNameLabel()->text(), QStringLiteral("登陆/注册"));
    EXPECT_EQ(screen->nickNameLabel()->width(), measured(QStringLiteral("登陆/注册")));
    EXPECT_EQ(screen->shownLevel(), 0);
    EXPECT_EQ(screen->levelImageView()->image().toImage(), Images::named(ImageNames::LevelBadge0).toImage());
    EXPECT_EQ(screen->headerImageView()->image().toImage(), Images::named(ImageNames::DefaultAvatar).toImage());
    // The content width equals the 375-point screen width, and the content height is a fixed 700.
    EXPECT_EQ(screen->baseScrView()->contentSize(), QSizeF(375, 700));
    EXPECT_EQ(screen->visionLabel()->text(), QStringLiteral("v3.2.2"));
    // A refresh would be sent asynchronously, so the test gives it 100 ms before checking the
    // count; without the wait a zero would prove nothing.
    QTest::qWait(100);
    EXPECT_EQ(refreshCount(), 0);
    screenshot(QStringLiteral("personal-tab-signed-out"));
}

TEST_F(PersonalTabTest, ANicknameLongerThanTheHeaderEndsInAnEllipsisAndItsBadgeStaysInSight)
{
    QJsonObject user = levelSevenUser();
    const QString longName = QStringLiteral("沂蒙山下最爱吃煎饼卷大葱的拼友小王和他的朋友们");
    user.insert(QStringLiteral("nickName"), longName);
    signIn(user);
    // The refresh reply has to carry the same long name. Otherwise the default reply would rename
    // the label back to the short name and truncation would never be tested.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(user));
    KWMyViewController *screen = showTab();
    ASSERT_TRUE(QTest::qWaitFor([screen, longName] { return screen->nickNameLabel()->text() == longName; }, 3000));
    // Truncation state is only available on the platform Label, so the cast must succeed for the
    // checks that follow.
    auto *nick = qobject_cast<Label *>(screen->nickNameLabel());
    ASSERT_TRUE(nick);
    EXPECT_TRUE(nick->isTruncated());
    EXPECT_TRUE(nick->visibleText().endsWith(QStringLiteral("…")));
    const QRect badge = screen->levelImageView()->geometry();
    EXPECT_EQ(badge.x(), nick->x() + nick->width() + 3);
    // The badge is still placed 3 points after the label, so the label must have been narrowed
    // enough to keep the badge's right edge inside its parent.
    EXPECT_LE(badge.right(), screen->levelImageView()->parentWidget()->width()) << "the badge stays on the header";
}

TEST_F(PersonalTabTest, ARefreshRenamesAtOnceButANewLevelWaitsForTheNextAppearance)
{
    signIn(levelSevenUser());
    UserDefaults::standard().setObject(jpegOf(QColor(30, 120, 200)), AppKeys::kHeaderImage);
    QJsonObject promoted = levelSevenUser();
    promoted.insert(QStringLiteral("nickName"), QStringLiteral("沂蒙山下的拼友"));
    promoted.insert(QStringLiteral("nowExp"), QStringLiteral("12800"));
    // The promoted reply changes both the name and nowExp (12800). The tests expect 12800 to
    // become level 8, but only on the next appearance.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(promoted));
    KWMyViewController *screen = showTab();
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->nickNameLabel()->text() == QStringLiteral("沂蒙山下的拼友"); }, 3000));
    EXPECT_EQ(screen->nickNameLabel()->width(), measured(QStringLiteral("沂蒙山下的拼友")));
    EXPECT_EQ(screen->levelImageView()->x(), screen->nickNameLabel()->x() + screen->nickNameLabel()->width() + 3);
    // The refresh has already applied the new name and moved the badge, yet the badge still shows
    // level 7.
    EXPECT_EQ(screen->levelImageView()->image().toImage(), Images::named(ImageNames::LevelBadge7).toImage());
    // The refresh also brings the kept avatar.
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->headerImageView()->image().toImage().pixelColor(30, 30).blue() > 150; }, 3000));

    // Shown again: the level of the refreshed user.
    ViewController *other = new ViewController;
    // Pushing another screen and popping it, both without animation, gives the tab a new
    // appearance, which reads the stored level and sends another refresh.
    nav->pushViewController(other, false);
    ASSERT_TRUE(waitUntilTop(other));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(screen));
    EXPECT_EQ(screen->shownLevel(), 8);
    EXPECT_EQ(screen->levelImageView()->image().toImage(), Images::named(ImageNames::LevelBadge8).toImage());
    // A second refresh shows that refreshing happens on every appearance, not only on the first
    // one.
    EXPECT_TRUE(QTest::qWaitFor([this] { return refreshCount() == 2; }, 3000)) << "every appearance refreshes";
}

TEST_F(PersonalTabTest, AFailedRefreshChangesNothing)
{
    signIn(levelSevenUser());
    // The reply is an error envelope with code "1" and a message. Neither the label nor the global
    // selfInfo should take anything from it.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("系统繁忙")));
    KWMyViewController *screen = showTab();
    ASSERT_TRUE(QTest::qWaitFor([this] { return refreshCount() == 1; }, 3000));
    // After the failed request is seen, 50 ms lets its reply be handled before the name is
    // checked.
    QTest::qWait(50);
    EXPECT_EQ(screen->nickNameLabel()->text(), QStringLiteral("拼友小王"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("拼友小王"));
}

TEST_F(PersonalTabTest, ALogoutPutsTheDefaultAvatarBackAtOnce)
{
    signIn(levelSevenUser());
    UserDefaults::standard().setObject(jpegOf(QColor(200, 40, 40)), AppKeys::kHeaderImage);
    KWMyViewController *screen = showTab();
    // The test waits for the red kept avatar first, so the reset below can be seen as a change.
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->headerImageView()->image().toImage().pixelColor(30, 30).red() > 150; }, 3000));
    NotificationCenter::defaultCenter().postNotification(AppKeys::kChangeHeaderNotification);
    // The check follows the post with no wait, so the avatar must be reset synchronously inside
    // the notification handler.
    EXPECT_EQ(screen->headerImageView()->image().toImage(), Images::named(ImageNames::DefaultAvatar).toImage());
}

// bytes is the size of the payload stored in the image cache; shown is the label expected for it
// and also the label expected right after tapping clear.
struct CacheCase
{
    const char *name;
    qint64 bytes;
    const char *shown;
};

class PersonalTabCacheTest : public PersonalTabTest, public ::testing::WithParamInterface<CacheCase>
{
};

TEST_P(PersonalTabCacheTest, TheCacheSizeIsShownAndReadAgainOneSecondAfterClearing)
{
    const CacheCase &c = GetParam();
    // The empty case stores nothing, so the cache size is read from cleared caches.
    if (c.bytes > 0) {
        QPixmap picture(4, 4);
        picture.fill(Qt::red);
        // The stored payload decides the size. The expected labels use 1000-based units and
        // truncate: 999 → "999B", 1000 → "1K", 1500000 → "1M".
        ImageCache::shared().storeImage(QUrl(QStringLiteral("https://img.example.com/store-1.jpg")), picture, QByteArray(int(c.bytes), 'x'));
    }
    KWMyViewController *screen = showTab();
    EXPECT_EQ(screen->cacheLabel()->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(screen->cacheLabel()->font().pixelSize(), 16);

    // Timer delays are scaled by 0.05, so the re-read one second after clearing fits inside the
    // 2000 ms wait below.
    Timer::setTimeScale(0.05);
    // The tap goes by object name, and the name is spelled exactly as the widget has it.
    ASSERT_TRUE(driver->tap(QStringLiteral("clearMemeryButton")));
    EXPECT_TRUE(screen->indicatorView()->isAnimating());
    EXPECT_EQ(screen->cacheLabel()->text(), QString::fromUtf8(c.shown)) << "read again only after a second";
    // Once the indicator stops, the size has been read again from the cleared cache, so the label
    // reads "0K" in every case.
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->indicatorView()->isAnimating(); }, 2000));
    EXPECT_EQ(screen->cacheLabel()->text(), QStringLiteral("0K"));
}

// The name generator returns the case name, so results read, for example,
// Sizes/PersonalTabCacheTest.TheCacheSize…/Kilobytes.
INSTANTIATE_TEST_SUITE_P(Sizes, PersonalTabCacheTest,
                         ::testing::Values(CacheCase{"Empty", 0, "0K"}, CacheCase{"Bytes", 999, "999B"},
                                           CacheCase{"Kilobytes", 1000, "1K"}, CacheCase{"Megabytes", 1500000, "1M"}),
                         [](const ::testing::TestParamInfo<CacheCase> &info) { return std::string(info.param.name); });

// needsSignIn marks entries that, when tapped while signed out, must present login instead of
// pushing a screen.
struct EntryCase
{
    const char *name;
    const char *widget; // object name of what the user taps
    bool needsSignIn;
    const char *title; // the title of the screen pushed
    qint64 orderType;  // for the order list, else -1
};

class PersonalTabEntryTest : public PersonalTabTest, public ::testing::WithParamInterface<std::tuple<EntryCase, bool>>
{
};

TEST_P(PersonalTabEntryTest, EachEntryOpensItsScreenOrAsksForASignIn)
{
    const auto &[c, signedIn] = GetParam();
    if (signedIn)
        signIn(levelSevenUser());
    KWMyViewController *screen = showTab();
    // Waiting until no server request is active lets the refresh started by showing the tab answer
    // before the tap.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.activeCount() == 0; }, 3000));
    QWidget *target = driver->findByName(QString::fromUtf8(c.widget));
    ASSERT_NE(target, nullptr);
    // Entries below the fold are scrolled into view first, as a user would.
    ScrollView *scroll = screen->baseScrView();
    // scrollRectToVisible takes content coordinates, so the target's origin is mapped into the
    // scroll view's content view before scrolling.
    const QPoint inContent = target->mapTo(scroll->contentView(), QPoint(0, 0));
    scroll->scrollRectToVisible(QRectF(inContent, target->size()), false);
    ASSERT_TRUE(driver->tap(target));
    // When a signed-out user taps an entry that needs sign-in, login is presented modally and the
    // tab stays on top. The push checks below do not apply, so the test returns here.
    if (c.needsSignIn && !signedIn) {
        EXPECT_TRUE(QTest::qWaitFor([this] { return nav->presentedViewController() != nullptr; }, 3000)) << "login presented";
        EXPECT_EQ(nav->topViewController(), screen);
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([this, screen] { return nav->topViewController() != screen; }, 3000));
    ViewController *pushed = nav->topViewController();
    // The level badge entry has no title to check, so its title is null.
    if (c.title) {
        EXPECT_EQ(pushed->title(), QString::fromUtf8(c.title));
    }
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // A value of -1 means the entry is not an order list. Both "all orders" and "to pay" open type
    // 0.
    if (c.orderType >= 0) {
        auto *orders = qobject_cast<QVMyOrderViewController *>(pushed);
        ASSERT_NE(orders, nullptr);
        EXPECT_EQ(orders->type(), c.orderType);
    }
    // A pushed web screen must load the web host from AppSettings followed by the cooperation
    // path.
    if (auto *web = qobject_cast<WebViewController *>(pushed)) {
        EXPECT_EQ(web->url(), AppSettings::shared().webHost() + QStringLiteral("/static/cooperation/index.html"));
    }
    // Any H5 screen that is pushed must have h5Type 4.
    if (auto *h5 = qobject_cast<QVH5ViewController *>(pushed)) {
        EXPECT_EQ(h5->h5Type(), 4);
    }
}

// Crossing the 14 entries with both sign-in states gives 28 tests.
INSTANTIATE_TEST_SUITE_P(
    Entries, PersonalTabEntryTest,
    ::testing::Combine(
        ::testing::Values(EntryCase{"Avatar", "headerImageView", true, "用户信息", -1},
                          EntryCase{"NickName", "nickNameLabel", true, "用户信息", -1},
                          EntryCase{"LevelBadge", "levelImageView", true, nullptr, -1},
                          EntryCase{"Messages", "msgButton", true, "我的消息", -1},
                          EntryCase{"AllOrders", "allOrderButton", true, "我的订单", 0},
                          EntryCase{"ToPay", "waitPayButton", true, "我的订单", 0},
                          EntryCase{"ToUse", "waitUseButton", true, "我的订单", 1},
                          EntryCase{"ToRate", "waitCommentButton", true, "我的订单", 2},
                          EntryCase{"Done", "hasDoneButton", true, "我的订单", 3},
                          EntryCase{"OwnRatings", "myCommentButton", true, "我的点评", -1},
                          EntryCase{"Favourites", "myFavoriteButton", true, "我的收藏", -1},
                          EntryCase{"PushStatus", "msgPushButton", false, "消息推送", -1},
                          EntryCase{"Cooperation", "togetherButton", false, "我要合作", -1},
                          EntryCase{"About", "aboutUsButton", false, "关于我们", -1}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EntryCase, bool>> &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SignedIn" : "SignedOut");
    });

// A plain TEST with no fixture, because it only builds the controller's view on a resized screen.
TEST(PersonalTabLayout, TheEightSpacingsFollowTheScreenWidth)
{
    const QSize phone = Screen::size();
    Screen::setSize(QSize(320, 568));
    {
        // The controller lives inside a block, so it is destroyed before the screen size is
        // restored. view() forces the view to be built, which creates the constants.
        KWMyViewController tab;
        (void)tab.view();
        const QList<double> expected{25.60, 21.33, 58.03, 46.93, 54.61, 44.37, 53.76, 43.52};
        ASSERT_EQ(tab.leadingConstants().size(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(tab.leadingConstants().at(i), expected.at(i), 0.01) << i;
    }
    // Puts back the size saved at the start, so later tests see the usual screen.
    Screen::setSize(phone);
}

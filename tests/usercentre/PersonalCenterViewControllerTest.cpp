// The older personal centre: the user's level as text and bar, the entries and their sign-in
// rule, the cache clearing, the push status and the logout that signs out when its request ends.
#include "UserCentreFixture.h"

#include "core/AppKeys.h"
#include "core/ControlUtil.h"
#include "core/KeyChainStore.h"
#include "core/QVH5ViewController.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "net/LogoutService.h"
#include "orders/QVMyOrderViewController.h"
#include "platform/ActivityIndicator.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/ImageCache.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "usercentre/HNProgressView.h"
#include "usercentre/PersonalCenterView.h"
#include "usercentre/PersonalCenterViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// nowExp is a string, as the server sends it.
QJsonObject userWith(const QString &experience)
{
    return QJsonObject{{QStringLiteral("userName"), QStringLiteral("linyi_wang")},
                       {QStringLiteral("nickName"), QStringLiteral("沂河边的小王")},
                       {QStringLiteral("nowExp"), experience}};
}

class PersonalCentreTest : public UserCentreFixture
{
protected:
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        // Both image caches are emptied so the cache-size label starts from a known state.
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        // No notification types are allowed at the start, so the push row starts off. TearDown
        // resets this so later tests do not inherit it.
        Application::shared().setUserNotificationTypes(0);
    }
    void TearDown() override
    {
        Application::shared().setUserNotificationTypes(0);
        UserCentreFixture::TearDown();
    }

    PersonalCenterViewController *open()
    {
        auto *page = new PersonalCenterViewController;
        push(page);
        return page;
    }

    QPushButton *row(int tag) const
    {
        // Finds a row by the object name centreRow<tag> under the top page's view.
        return view()->findChild<QPushButton *>(QStringLiteral("centreRow%1").arg(tag));
    }

    PersonalCenterView *view() const
    {
        auto *page = qobject_cast<PersonalCenterViewController *>(nav->topViewController());
        // Null when the top controller is not a personal centre page.
        return page ? page->personalCenterView() : nullptr;
    }

    int requestsTo(const QString &endpoint) const
    {
        return int(server.requestsTo(endpoint).size());
    }
};

} // namespace

TEST_F(PersonalCentreTest, SignedOutTheLevelStripIsEmptyAndThereIsNoLogout)
{
    // Bytes that are not a picture are stored as the avatar, and the default avatar is still
    // expected.
    UserDefaults::standard().setObject(QByteArray("not a picture"), AppKeys::kHeaderImage);
    PersonalCenterViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("个人中心"));
    EXPECT_FALSE(page->needNav());
    PersonalCenterView *v = page->personalCenterView();
    EXPECT_EQ(v->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 49));
    EXPECT_EQ(v->nameLable()->text(), QStringLiteral("登录/注册"));
    EXPECT_FALSE(v->quitBtn()->isVisible());
    EXPECT_EQ(v->levelLable()->text(), QStringLiteral("LV0"));
    EXPECT_EQ(v->levelProgress()->progressValue(), 0.0);
    EXPECT_EQ(v->currentJingyan()->text(), QStringLiteral("0/0"));
    EXPECT_EQ(v->leftJingyan()->text(), QStringLiteral("距离下一等级还需要0经验"));
    EXPECT_EQ(v->headIcon()->image().toImage(), Images::named(ImageNames::DefaultAvatar).toImage());
    const double H = v->height();
    // The content height is the view height when totleHeight is smaller. Otherwise it is
    // totleHeight minus 75, so a total of 700 in a view of 618 gives 625.
    const double expected = v->totleHeight() < H ? H : v->totleHeight() - 75;
    EXPECT_EQ(v->scrollView()->contentSize().height(), expected);
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0) << "nobody to refresh";
    screenshot(QStringLiteral("personal-centre-signed-out"));
}

struct LevelCase
{
    const char *name;
    const char *experience;
    const char *level;
    double progress; // of the bar's width
    const char *experienceText;
    const char *left;
};

class PersonalCentreLevelTest : public PersonalCentreTest, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(PersonalCentreLevelTest, TheStripShowsLevelBarExperienceAndWhatIsLeft)
{
    const LevelCase &c = GetParam();
    signIn(userWith(QString::fromUtf8(c.experience)));
    // The refresh returns the same user, so the values stay the same while they are checked.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(userWith(QString::fromUtf8(c.experience))));
    PersonalCenterViewController *page = open();
    PersonalCenterView *v = page->personalCenterView();
    EXPECT_EQ(v->nameLable()->text(), QStringLiteral("沂河边的小王"));
    EXPECT_TRUE(v->quitBtn()->isVisible());
    EXPECT_EQ(v->levelLable()->text(), QString::fromUtf8(c.level));
    HNProgressView *bar = v->levelProgress();
    EXPECT_EQ(bar->width(), Screen::width() - 180);
    // progressValue is in pixels: the fraction times the bar width. So 0.5 of a 195-wide bar gives
    // 97.5.
    EXPECT_DOUBLE_EQ(bar->progressValue(), c.progress * bar->width());
    EXPECT_EQ(v->currentJingyan()->text(), QString::fromUtf8(c.experienceText));
    EXPECT_EQ(v->leftJingyan()->text(), QStringLiteral("距离下一等级还需要%1经验").arg(QString::fromUtf8(c.left)));
    EXPECT_EQ(v->scrollView()->contentSize().height(), std::max(v->totleHeight(), double(v->height())));
    // The bar is grey with a green fill.
    EXPECT_EQ(bar->progressTintColor(), QColor(211, 213, 217));
    EXPECT_EQ(bar->trackTintColor(), QColor(128, 216, 68));
    // Opening the page refreshes the user once, sending the signed-in session id.
    ASSERT_TRUE(QTest::qWaitFor([this] { return requestsTo(QStringLiteral("getUserInfo")) == 1; }, 3000));
    EXPECT_EQ(lastRequestTo(QStringLiteral("getUserInfo")).arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    // Waits for the fill to reach its target rectangle.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->progressView()->geometry() == bar->rectProgressView(); }, 3000));
    screenshot(QStringLiteral("personal-centre-%1").arg(QLatin1String(c.name)));
}

// For example, 150 experience is LV1 out of 200, with 50 left.
INSTANTIATE_TEST_SUITE_P(Levels, PersonalCentreLevelTest,
                         ::testing::Values(LevelCase{"Exp150", "150", "LV1", 0.5, "150/200", "50"},
                                           LevelCase{"Exp20000", "20000", "LV8", 1.0, "20000/25600", "5600"},
                                           // A fresh record at level 9: no progress and no total yet, nothing left below 0.
                                           LevelCase{"Exp30000Fresh", "30000", "LV9", 0.0, "30000/0", "0"}),
                         [](const ::testing::TestParamInfo<LevelCase> &info) { return std::string(info.param.name); });

TEST_F(PersonalCentreTest, ARefreshFromTheServerRedrawsThePage)
{
    signIn(userWith(QStringLiteral("150")));
    QJsonObject refreshed = userWith(QStringLiteral("450"));
    refreshed.insert(QStringLiteral("nickName"), QStringLiteral("兰山区老王"));
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(refreshed));
    PersonalCenterViewController *page = open();
    PersonalCenterView *v = page->personalCenterView();
    ASSERT_TRUE(QTest::qWaitFor([v] { return v->nameLable()->text() == QStringLiteral("兰山区老王"); }, 3000));
    // 450 experience from the refresh redraws the page as LV3 out of 800.
    EXPECT_EQ(v->levelLable()->text(), QStringLiteral("LV3"));
    EXPECT_EQ(v->currentJingyan()->text(), QStringLiteral("450/800"));
}

TEST_F(PersonalCentreTest, TheNoteUnderThePushRowMovesTheRowsAfterItByItsHeight)
{
    PersonalCenterViewController *page = open();
    PersonalCenterView *v = page->personalCenterView();
    const int W = Screen::width();
    // h is the note's text height at the 14-point system font, wrapped to the screen width less
    // 40.
    const int h = int(ControlUtil::heightWithContent(PersonalCenterView::kPushNote, Theme::systemFont(14), W - 40));
    // Rows 0 to 3 start at y 269 and are 50 apart, so row 3 ends at 469, where the note begins.
    for (int tag = 0; tag <= 3; ++tag)
        EXPECT_EQ(row(tag)->geometry(), QRect(0, 269 + 50 * tag, W, 50)) << tag;
    auto *note = v->findChild<QLabel *>(QStringLiteral("pushNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->geometry(), QRect(20, 469, W - 40, h + 10));
    EXPECT_TRUE(note->wordWrap());
    // The rows below the note move down by h + 10. The quit button sits 20 below the last row, and
    // the total adds a 20 margin below it. With h = 34, row 4 is at 513, row 5 at 563, the button
    // at 633, and the total is 688.
    EXPECT_EQ(row(4)->y(), 469 + h + 10);
    EXPECT_EQ(row(5)->y(), 469 + h + 10 + 50);
    EXPECT_EQ(v->quitBtn()->geometry(), QRect(20, 469 + h + 10 + 100 + 20, W - 40, 35));
    EXPECT_EQ(v->totleHeight(), 469 + h + 10 + 100 + 20 + 35 + 20);
    EXPECT_GT(h, 20) << "the note takes more than one line";
}

TEST_F(PersonalCentreTest, ThePushRowTellsWhetherAnyNotificationTypeIsAllowed)
{
    PersonalCenterViewController *page = open();
    EXPECT_EQ(page->personalCenterView()->pushStatusLable()->text(), QStringLiteral("已关闭"));
    // Any nonzero type counts as on. refreshView is called so the label reads the setting again.
    Application::shared().setUserNotificationTypes(Application::NotificationSound);
    page->personalCenterView()->refreshView();
    EXPECT_EQ(page->personalCenterView()->pushStatusLable()->text(), QStringLiteral("已开启"));
    EXPECT_EQ(nav->topViewController(), page);
    ASSERT_TRUE(driver->tap(row(3)));
    EXPECT_EQ(nav->topViewController(), page) << "the push row opens nothing";
}

TEST_F(PersonalCentreTest, ClearingTheCacheReadsTheSizeAgainASecondLater)
{
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    // 2500 bytes on disk show as "2K".
    ImageCache::shared().storeImage(QUrl(QStringLiteral("https://img.example.com/linyi-store.jpg")), picture, QByteArray(2500, 'x'));
    PersonalCenterViewController *page = open();
    PersonalCenterView *v = page->personalCenterView();
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("2K"));
    // Timer::setTimeScale(0.05) shortens the delayed reread so it falls within the 2000 ms wait.
    Timer::setTimeScale(0.05);
    ASSERT_TRUE(driver->tap(row(4)));
    // Right after the tap, the spinner runs and the old size is still shown.
    EXPECT_TRUE(v->activityIndicator()->isAnimating());
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("2K"));
    ASSERT_TRUE(QTest::qWaitFor([v] { return !v->activityIndicator()->isAnimating(); }, 2000));
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("0K"));
    EXPECT_EQ(nav->presentedViewController(), nullptr) << "no sign-in needed";
}

struct CentreEntryCase
{
    const char *name;
    const char *widget;
    bool needsSignIn;
    const char *title;
};

// Seven entries, each signed in and signed out, gives 14 instances.
class PersonalCentreEntryTest : public PersonalCentreTest, public ::testing::WithParamInterface<std::tuple<CentreEntryCase, bool>>
{
};

TEST_P(PersonalCentreEntryTest, EachEntryOpensItsPageOrAsksForASignIn)
{
    const auto &[c, signedIn] = GetParam();
    if (signedIn) {
        signIn(userWith(QStringLiteral("150")));
        server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(userWith(QStringLiteral("150"))));
    }
    PersonalCenterViewController *page = open();
    // Waits for the opening refresh to finish before tapping.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.activeCount() == 0; }, 3000));
    QWidget *target = page->personalCenterView()->findChild<QWidget *>(QString::fromUtf8(c.widget));
    ASSERT_NE(target, nullptr);
    ScrollView *scroll = page->personalCenterView()->scrollView();
    // Scrolls the target into view first, since lower rows may lie below the visible area.
    scroll->scrollRectToVisible(QRectF(target->mapTo(scroll->contentView(), QPoint(0, 0)), target->size()), false);
    ASSERT_TRUE(driver->tap(target));
    // An entry that needs a sign-in presents the login screen while signed out, and the page stays
    // on top.
    if (c.needsSignIn && !signedIn) {
        EXPECT_TRUE(QTest::qWaitFor([this] { return nav->presentedViewController() != nullptr; }, 3000)) << "login presented";
        EXPECT_EQ(nav->topViewController(), page);
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() != page; }, 3000));
    ViewController *pushed = nav->topViewController();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    if (c.title) {
        EXPECT_EQ(pushed->title(), QString::fromUtf8(c.title));
    }
    if (auto *orders = qobject_cast<QVMyOrderViewController *>(pushed)) {
        EXPECT_EQ(orders->type(), 0) << "no type set: all orders";
    }
    // The level strip opens an H5 page of type 4.
    if (QString::fromUtf8(c.widget) == QStringLiteral("levelBgView")) {
        auto *h5 = qobject_cast<QVH5ViewController *>(pushed);
        ASSERT_NE(h5, nullptr);
        EXPECT_EQ(h5->h5Type(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PersonalCentreEntryTest,
    ::testing::Combine(::testing::Values(CentreEntryCase{"Header", "headerView", true, "用户信息"},
                                         CentreEntryCase{"Level", "levelBgView", true, nullptr},
                                         CentreEntryCase{"Messages", "messageBtn", true, "我的消息"},
                                         CentreEntryCase{"Orders", "centreRow0", true, "我的订单"},
                                         CentreEntryCase{"OwnRatings", "centreRow1", true, "我的点评"},
                                         CentreEntryCase{"Favourites", "centreRow2", true, "我的收藏"},
                                         CentreEntryCase{"About", "centreRow5", false, "关于我们"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<CentreEntryCase, bool>> &info) {
        // Produces instance names such as AboutSignedOut.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SignedIn" : "SignedOut");
    });

struct LogoutCase
{
    const char *name;
    bool serverAnswers;
};

class PersonalCentreLogoutTest : public PersonalCentreTest, public ::testing::WithParamInterface<LogoutCase>
{
};

TEST_P(PersonalCentreLogoutTest, TheLogoutSendsTheSessionAndSignsOutWhenTheRequestHasEnded)
{
    const LogoutCase &c = GetParam();
    signIn(userWith(QStringLiteral("150")));
    // A stored password lets the test see the logout remove it.
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("linyi2016"));
    UserDefaults::standard().setObject(QByteArray("jpeg"), AppKeys::kHeaderImage);
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(userWith(QStringLiteral("150"))));
    // The observer lives in the test's scope and counts header-change posts.
    QObject observer;
    int changeHeaderPosts = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, AppKeys::kChangeHeaderNotification,
                                                    [&changeHeaderPosts](const Notification &) { ++changeHeaderPosts; });
    PersonalCenterViewController *page = open();
    PersonalCenterView *v = page->personalCenterView();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.activeCount() == 0; }, 3000));
    if (c.serverAnswers)
        server.setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::ok().heldUntilReleased());
    else
        server.setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::httpStatus(500).heldUntilReleased());

    v->scrollView()->scrollRectToVisible(QRectF(v->quitBtn()->geometry()), false);
    ASSERT_TRUE(driver->tap(v->quitBtn()));
    Alert *alert = Alert::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("是否确定退出？"));
    screenshot(QStringLiteral("personal-centre-logout-alert"));
    // Cancelling sends no logout and keeps the user signed in.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("取消")));
    EXPECT_TRUE(BaseViewController::isSignedIn());
    EXPECT_EQ(requestsTo(QStringLiteral("getUserLogout")), 0);

    ASSERT_TRUE(driver->tap(v->quitBtn()));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return requestsTo(QStringLiteral("getUserLogout")) == 1; }, 3000));
    EXPECT_EQ(lastRequestTo(QStringLiteral("getUserLogout")).arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    // Nothing signs the user back in from here on, but the page still shows the user.
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword));
    EXPECT_EQ(PushService::shared().alias(), LogoutService::kInvalidAlias);
    EXPECT_TRUE(BaseViewController::isSignedIn());
    EXPECT_EQ(v->nameLable()->text(), QStringLiteral("沂河边的小王"));
    EXPECT_EQ(changeHeaderPosts, 0);

    // Ending the held request, whether it answers ok or with status 500, completes the sign-out.
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([v] { return v->nameLable()->text() == QStringLiteral("登录/注册"); }, 3000));
    EXPECT_FALSE(BaseViewController::isSignedIn());
    EXPECT_FALSE(v->quitBtn()->isVisible());
    EXPECT_EQ(v->levelLable()->text(), QStringLiteral("LV0"));
    // The avatar of the user who left goes, and the personal tab hears of it.
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kHeaderImage));
    EXPECT_EQ(changeHeaderPosts, 1);
    EXPECT_EQ(nav->topViewController(), page) << "the page stays";
}

// Both endings expect the same result: the sign-out does not depend on the server's answer.
INSTANTIATE_TEST_SUITE_P(Ends, PersonalCentreLogoutTest,
                         ::testing::Values(LogoutCase{"Answered", true}, LogoutCase{"ServerError", false}),
                         [](const ::testing::TestParamInfo<LogoutCase> &info) { return std::string(info.param.name); });

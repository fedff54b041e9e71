/*
 * Drives the app delegate through launches in AppTestFixture and checks what a launch sets up and
 * how later events are routed. This covers service start-up from AppSettings keys, tab-bar and
 * nearby-tab calls, clearing on return to the foreground, device tokens, payment results from
 * WeChat, Alipay and UnionPay, and the launch advertisement. PaySuccessWatcher snapshots the HUD
 * texts at each "pay_success_noti" post, so a test can tell whether the notice came before the
 * HUD. ReturnUrlTest runs a table of return URLs through both URL entry points and requires each
 * URL to reach at most one handler, the listed one.
 */
#include "AppTestFixture.h"

#include "core/AppKeys.h"
#include "discovery/DiscoverNavView.h"
#include "discovery/FilterButton.h"
#include "discovery/NearByNavView.h"
#include "discovery/NearbyView.h"
#include "discovery/NearbyViewController.h"
#include "orders/ChannelPayment.h"

#include "platform/NavigationBar.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemStyle.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QObject>

namespace {

class AppDelegateTest : public AppTestFixture
{
};

// Every HUD text already shown when "pay_success_noti" arrives, and the payment it names, per arrival.
struct PaySuccessWatcher
{
    // The observer is registered in the constructor, so only posts made after the watcher exists
    // are recorded. Each post appends one snapshot and one name, which keeps hudAtPost and named
    // the same length.
    PaySuccessWatcher()
    {
        NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("pay_success_noti"), [this](const Notification &notice) {
            hudAtPost << Hud::shownTexts();
            // A post with no object converts to an empty QString, which is how the tests see a
            // success that names no payment.
            named << notice.object.toString();
        });
    }
    QObject owner;
    QList<QStringList> hudAtPost;
    QStringList named;
};

} // namespace

TEST_F(AppDelegateTest, TheLaunchStartsEveryServiceWithItsSettings)
{
    AppSettings &settings = AppSettings::shared();
    // Each key gets a distinct value, so the checks below can tell which setting reached which
    // service.
    settings.setValue(AppSettings::kCrashReporterAppId, QStringLiteral("crash-id"));
    settings.setValue(AppSettings::kPushAppKey, QStringLiteral("push-key"));
    settings.setValue(AppSettings::kShareAppKey, QStringLiteral("share-key"));
    settings.setValue(AppSettings::kQQAppId, QStringLiteral("qq-id"));
    settings.setValue(AppSettings::kQQAppKey, QStringLiteral("qq-key"));
    settings.setValue(AppSettings::kWeChatAppId, QStringLiteral("wxsample"));
    settings.setValue(AppSettings::kWeChatAppSecret, QStringLiteral("wx-secret"));
    launch();

    EXPECT_TRUE(CrashReporter::shared().isStarted());
    PushService &push = PushService::shared();
    EXPECT_TRUE(push.isStarted());
    // The same value 7 is read back later from Application::currentUserNotificationTypes in
    // ARegisteredDeviceTokenReachesThePushService.
    EXPECT_EQ(push.requestedTypes(), 7);
    EXPECT_TRUE(push.isLogEnabled());
    ASSERT_EQ(push.categories().size(), 1);
    const NotificationCategory category = push.categories().first();
    EXPECT_EQ(category.identifier, QStringLiteral("category1"));
    ASSERT_EQ(category.actions.size(), 2);
    EXPECT_EQ(category.actions.at(0).identifier, QStringLiteral("action1_identifier"));
    EXPECT_EQ(category.actions.at(0).activation, NotificationAction::Activation::Foreground);
    EXPECT_EQ(category.actions.at(1).identifier, QStringLiteral("action2_identifier"));
    EXPECT_EQ(category.actions.at(1).activation, NotificationAction::Activation::Background);
    EXPECT_TRUE(category.actions.at(1).authenticationRequired);
    EXPECT_TRUE(category.actions.at(1).destructive);

    EXPECT_TRUE(Analytics::shared().isStarted());
    EXPECT_EQ(Analytics::shared().reportPolicy(), Analytics::Batch);
    EXPECT_TRUE(Analytics::shared().channel().isEmpty());

    ShareService &share = ShareService::shared();
    // Platform and connection numbers are compared as plain values: the QQ id and key must land
    // under 998, and the WeChat id and secret under 997.
    EXPECT_EQ(share.activePlatforms(), QList<int>({22, 23, 24}));
    EXPECT_EQ(share.connection(998).appId, QStringLiteral("qq-id"));
    EXPECT_EQ(share.connection(998).appKey, QStringLiteral("qq-key"));
    EXPECT_EQ(share.connection(998).authType, QStringLiteral("both"));
    EXPECT_EQ(share.connection(997).appId, QStringLiteral("wxsample"));
    EXPECT_EQ(share.connection(997).appSecret, QStringLiteral("wx-secret"));

    EXPECT_TRUE(WeChatApi::shared().isRegistered());
    EXPECT_EQ(WeChatApi::shared().description(), QStringLiteral("pmq"));

    const NavigationBarAppearance &bars = NavigationBar::appearance();
    EXPECT_EQ(bars.barTintColor, QColor(241, 161, 72));
    EXPECT_EQ(bars.tintColor, QColor(Qt::white));
    EXPECT_EQ(bars.titleColor, QColor(Qt::white));
    EXPECT_EQ(bars.titleFont.pixelSize(), 18);
    EXPECT_TRUE(bars.backTitleHidden);
    EXPECT_EQ(SystemStyle::tintColor(), QColor(241, 161, 72)) << "the toolkit's accents draw in the bars' orange";
    EXPECT_EQ(Hud::defaultStyle(), Hud::Style::Dark);
}

TEST_F(AppDelegateTest, WithoutKeysEveryServiceStaysOffAndTheAppStillStarts)
{
    // No key is set before this launch, so every service must stay off without keeping the main
    // window from showing.
    launch();
    EXPECT_FALSE(CrashReporter::shared().isStarted());
    EXPECT_FALSE(PushService::shared().isStarted());
    EXPECT_FALSE(Analytics::shared().isStarted());
    EXPECT_FALSE(ShareService::shared().isRegistered());
    EXPECT_FALSE(WeChatApi::shared().isRegistered());
    EXPECT_TRUE(delegate->window()->isVisible());
}

TEST_F(AppDelegateTest, CallsOnTheShellDuringTheFirstRunGuideDoNothing)
{
    // A token still owed to an earlier launch arrives now, not in the middle of this test.
    QTest::qWait(5);
    // With nullopt, registration produces no token of its own, so the only token in play is the
    // one delivered by hand below.
    PushService::shared().setRegistrationAnswer(std::nullopt);
    launch();
    // A fresh launch() leaves no tab shell. Each call below must neither crash nor build the shell
    // or the main controller.
    ASSERT_FALSE(shell());
    delegate->showTabBar();
    delegate->hiddenTabBar();
    delegate->changeToNearWithType(QStringLiteral("11"));
    delegate->changeToNearWithKey(QStringLiteral("火锅"));
    delegate->changeToCirecles();
    // The token is delivered while there is no shell, yet the checks below still require it to
    // reach the push service.
    Application::shared().deliverDeviceToken(QByteArray("token"));
    // Lets any queued handling run before the checks.
    QTest::qWait(5);
    EXPECT_FALSE(shell());
    EXPECT_FALSE(delegate->mainCtrl());
    EXPECT_EQ(PushService::shared().deviceToken(), QByteArray("token")) << "the token still reaches the push service";
}

TEST_F(AppDelegateTest, TheTabBarIsShownAndHiddenByItsFlag)
{
    // Unlike the launch() in the first-run test, launchAgain leaves a tab bar to find.
    launchAgain();
    ASSERT_TRUE(bar());
    delegate->hiddenTabBar();
    EXPECT_TRUE(bar()->isHidden());
    delegate->showTabBar();
    EXPECT_FALSE(bar()->isHidden());
}

TEST_F(AppDelegateTest, TheForegroundClearsTheBadgeAndLocalNotifications)
{
    launchAgain();
    Application &app = Application::shared();
    app.setApplicationIconBadgeNumber(5);
    // Read as a baseline, so the check needs exactly one more cancellation from this
    // background-and-foreground round, whatever came before.
    const int cancelled = app.localNotificationCancellations();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.localNotificationCancellations(), cancelled + 1);
}

TEST_F(AppDelegateTest, ARegisteredDeviceTokenReachesThePushService)
{
    // Set before launchAgain so that registration during the launch answers with this token. The
    // token arrives asynchronously, hence the wait of up to 1000 ms.
    PushService::shared().setRegistrationAnswer(QByteArray("device-token"));
    launchAgain();
    EXPECT_EQ(Application::shared().currentUserNotificationTypes(), 7);
    ASSERT_TRUE(QTest::qWaitFor([] { return !PushService::shared().deviceToken().isEmpty(); }, 1000));
    EXPECT_EQ(PushService::shared().deviceToken(), QByteArray("device-token"));
    // One delivered remote notification must be handed to the push service exactly once.
    Application::shared().deliverRemoteNotification({{QStringLiteral("aps"), QStringLiteral("x")}});
    EXPECT_EQ(PushService::shared().handledNotifications().size(), 1);
}

TEST_F(AppDelegateTest, TheNearbyTabGetsACategoryAfterTheDelayWhenItWasNotLoaded)
{
    launchAgain();
    // nearbyView() stays null until the tab's page loads, and this test starts from that unloaded
    // state.
    NearbyViewController *nearby = delegate->nearbyCtrl();
    ASSERT_TRUE(nearby);
    ASSERT_FALSE(nearby->nearbyView());
    const auto category = [nearby] {
        return nearby->nearbyView() ? nearby->nearbyView()->categoryFilterBtn()->getTitle() : QString();
    };
    // With the page unloaded, the tab switches and currentType is stored at once, but the category
    // title is applied only after a delay. So it is first checked as not yet set and then waited
    // for, up to 1000 ms.
    delegate->changeToNearWithType(QStringLiteral("11"));
    EXPECT_EQ(shell()->selectedIndex(), 1);
    EXPECT_NE(category(), QStringLiteral("火锅")) << "not before 0.1 s";
    EXPECT_EQ(delegate->currentType(), QStringLiteral("11"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return category() == QStringLiteral("火锅"); }, 1000));

    // Tapping Home leaves the nearby page loaded, which is the state the second call is checked
    // in.
    tapItem(TabBarViewController::Home);
    ASSERT_TRUE(nearby->nearbyView());
    delegate->changeToNearWithType(QStringLiteral("12"));
    EXPECT_EQ(shell()->selectedIndex(), 1);
    EXPECT_EQ(category(), QStringLiteral("自助餐")) << "a loaded nearby page gets it at once";
}

TEST_F(AppDelegateTest, TheNearbyTabGetsAKeywordTheSameWay)
{
    launchAgain();
    NearbyViewController *nearby = delegate->nearbyCtrl();
    const auto searched = [nearby] {
        return nearby->nearbyView() ? nearby->nearbyView()->nearByNavView()->navView()->searchField()->text() : QString();
    };
    // Same pattern with a search keyword: the field is empty right after the first call and is
    // filled after the delay. Once the page exists, the next keyword shows without waiting.
    delegate->changeToNearWithKey(QStringLiteral("火锅"));
    EXPECT_TRUE(searched().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched() == QStringLiteral("火锅"); }, 1000));
    delegate->changeToNearWithKey(QStringLiteral("烧烤"));
    EXPECT_EQ(searched(), QStringLiteral("烧烤"));
}

TEST_F(AppDelegateTest, AWeChatPaySuccessPostsTheNoticeBeforeTheHud)
{
    launchAgain();
    PaySuccessWatcher watcher;
    QObject page;
    // Registers the id as the payment under way for page, so the success response below can name
    // it in the notice.
    ChannelPayment::start(QStringLiteral("wx2016"), &page);
    // Calls the router directly with a pay-kind success. The watcher's snapshot must not yet hold
    // the success text, and that text must be shown afterwards.
    delegate->returnUrlRouter()->onResp({WeChatResponse::Kind::Pay, WeChatApi::Success, QString(), QStringLiteral("wx2016")});
    ASSERT_EQ(watcher.hudAtPost.size(), 1);
    EXPECT_FALSE(watcher.hudAtPost.first().contains(QStringLiteral("支付成功")));
    EXPECT_EQ(watcher.named, QStringList{QStringLiteral("wx2016")}) << "the notice names the payment that succeeded";
    EXPECT_EQ(Hud::shownTexts().last(), QStringLiteral("支付成功"));

    // The same answer again names no payment under way: it is told, and names none.
    Hud::clearShownTexts();
    delegate->returnUrlRouter()->onResp({WeChatResponse::Kind::Pay, WeChatApi::Success, QString(), QStringLiteral("wx2016")});
    EXPECT_EQ(Hud::shownTexts(), QStringList({QStringLiteral("支付成功")}));
    EXPECT_EQ(watcher.named, QStringList({QStringLiteral("wx2016"), QString()}));

    Hud::clearShownTexts();
    // A cancelled pay response shows the failure text and posts nothing, which leaves the watcher
    // at two posts.
    delegate->returnUrlRouter()->onResp({WeChatResponse::Kind::Pay, WeChatApi::UserCancel, QString(), QString()});
    EXPECT_EQ(Hud::shownTexts(), QStringList({QStringLiteral("支付失败")}));
    EXPECT_EQ(watcher.hudAtPost.size(), 2);

    Hud::clearShownTexts();
    delegate->returnUrlRouter()->onResp({WeChatResponse::Kind::Other, WeChatApi::Success, QString(), QString()});
    EXPECT_TRUE(Hud::shownTexts().isEmpty()) << "other answers are ignored";
    EXPECT_EQ(watcher.hudAtPost.size(), 2);
}

TEST_F(AppDelegateTest, AWeChatPaymentComesBackThroughTheReturnUrl)
{
    // A full round trip: the reply to sendPayRequest comes back through the return URL
    // asynchronously, so the watcher's first post is waited for.
    AppSettings::shared().setValue(AppSettings::kWeChatAppId, QStringLiteral("wxsample"));
    launchAgain();
    PaySuccessWatcher watcher;
    WeChatPayRequest request;
    request.prepayId = QStringLiteral("wx2016");
    QObject page;
    ChannelPayment::start(request.prepayId, &page);
    ASSERT_TRUE(WeChatApi::shared().sendPayRequest(request));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.hudAtPost.size() == 1; }, 1000));
    EXPECT_EQ(watcher.named, QStringList{QStringLiteral("wx2016")});
    EXPECT_EQ(Hud::shownTexts().last(), QStringLiteral("支付成功"));
}

TEST_F(AppDelegateTest, AUnionPaySuccessPostsTheNotice300msLater)
{
    launchAgain();
    PaySuccessWatcher watcher;
    QObject page;
    ChannelPayment::start(QStringLiteral("201609010001"), &page);
    // A UnionPay success shows its HUD at once but posts the notice only after a delay. The tn
    // parameter inside the encoded data field carries the payment id.
    Application::shared().openUrl(QUrl(QStringLiteral("pppmmmqqq://uppayresult?code=success&data=pay_result%3Dsuccess%26tn%3D201609010001")),
                                  UnionPayService::kSourceApplication);
    EXPECT_EQ(Hud::shownTexts(), QStringList({QStringLiteral("支付成功")}));
    EXPECT_TRUE(watcher.hudAtPost.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.hudAtPost.size() == 1; }, 1000));
    EXPECT_EQ(watcher.named, QStringList{QStringLiteral("201609010001")}) << "the notice names the payment that succeeded";

    // The failure and cancel codes each show their own text. Neither adds a post, and the count
    // check after the short wait below confirms this.
    for (const auto &[code, text] : {std::pair{"fail", "支付失败"}, std::pair{"cancel", "支付取消"}}) {
        Hud::clearShownTexts();
        Application::shared().openUrl(QUrl(QStringLiteral("pppmmmqqq://uppayresult?code=%1").arg(QLatin1String(code))),
                                      UnionPayService::kSourceApplication);
        EXPECT_EQ(Hud::shownTexts(), QStringList({QString::fromUtf8(text)}));
    }
    Hud::clearShownTexts();
    Application::shared().openUrl(QUrl(QStringLiteral("pppmmmqqq://uppayresult?code=other")), UnionPayService::kSourceApplication);
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
    QTest::qWait(20);
    EXPECT_EQ(watcher.hudAtPost.size(), 1);

    // A success naming no payment under way is told, and its notice names none.
    Hud::clearShownTexts();
    // A success with no data still shows the HUD and posts after the delay, with an empty name.
    Application::shared().openUrl(QUrl(QStringLiteral("pppmmmqqq://uppayresult?code=success")), UnionPayService::kSourceApplication);
    EXPECT_EQ(Hud::shownTexts(), QStringList({QStringLiteral("支付成功")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.hudAtPost.size() == 2; }, 1000));
    EXPECT_EQ(watcher.named.last(), QString());
}

TEST_F(AppDelegateTest, TheRatedOrderIdIsKeptForTheOrderList)
{
    launchAgain();
    // AppServices::shared() must be the delegate itself, so an order id set through it is read
    // back from the delegate.
    ASSERT_EQ(AppServices::shared(), delegate.data());
    EXPECT_TRUE(AppServices::shared()->successOrderID().isEmpty());
    AppServices::shared()->setSuccessOrderID(QStringLiteral("20160901"));
    EXPECT_EQ(delegate->successOrderID(), QStringLiteral("20160901"));
}

// One return URL, the entry it comes through and the handler it must reach.
struct ReturnCase
{
    // Newer goes through Application::openUrl, and Older through openUrlLegacy with a null
    // annotation.
    enum Entry { Newer, Older };
    // None means no handler may record the URL.
    enum Handler { None, WeChat, AlipayPay, AlipayAuth, UnionPay };
    // Also used as the instantiated test's name, so it must be a valid gtest parameter name.
    const char *name;
    Entry entry;
    const char *url;
    const char *source;
    Handler handler;
};

class ReturnUrlTest : public AppTestFixture, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P(ReturnUrlTest, ReachesOnlyItsHandler)
{
    const ReturnCase &c = GetParam();
    AppSettings::shared().setValue(AppSettings::kWeChatAppId, QStringLiteral("wxsample"));
    launchAgain();
    const QUrl url(QString::fromUtf8(c.url));
    const QString source = QString::fromUtf8(c.source);
    const bool answered = c.entry == ReturnCase::Newer ? Application::shared().openUrl(url, source)
                                                       : Application::shared().openUrlLegacy(url, source, QVariant());
    EXPECT_TRUE(answered) << "every URL is answered with YES";

    // Each handler that recorded any URL counts once and overwrites reached. With two handlers,
    // reached would show only the later one, so the count check catches double routing.
    ReturnCase::Handler reached = ReturnCase::None;
    int handlers = 0;
    if (!WeChatApi::shared().handledUrls().isEmpty()) {
        reached = ReturnCase::WeChat;
        ++handlers;
    }
    if (!AlipayService::shared().paymentResultUrls().isEmpty()) {
        reached = ReturnCase::AlipayPay;
        ++handlers;
    }
    if (!AlipayService::shared().authResultUrls().isEmpty()) {
        reached = ReturnCase::AlipayAuth;
        ++handlers;
    }
    if (!UnionPayService::shared().resultUrls().isEmpty()) {
        reached = ReturnCase::UnionPay;
        ++handlers;
    }
    EXPECT_LE(handlers, 1);
    EXPECT_EQ(reached, c.handler);
}

// Source application identifiers the routing is matched on. The table also tries a lookalike and
// an unrelated identifier, and both must reach nothing.
constexpr const char *kWeChat = "com.tencent.xin";
constexpr const char *kAlipay = "com.alipay.iphoneclient";
constexpr const char *kUnionPay = "com.unionpay.uppay";

// Routing depends on entry, source and URL together. From the WeChat source, WeChat takes both
// uppay URLs and the newer-entry safepay, but the older-entry safepay goes to Alipay payment.
// Another scheme, an unknown host, an empty, unrelated or lookalike source each reach nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ReturnUrlTest,
    ::testing::Values(
        ReturnCase{"newerWeChatPay", ReturnCase::Newer, "wxsample://pay/?ret=0", kWeChat, ReturnCase::WeChat},
        ReturnCase{"olderWeChatPay", ReturnCase::Older, "wxsample://pay/?ret=0", kWeChat, ReturnCase::WeChat},
        ReturnCase{"newerSafepayFromWeChatGoesToWeChat", ReturnCase::Newer, "pppmmmqqq://safepay/?resultStatus=9000", kWeChat, ReturnCase::WeChat},
        ReturnCase{"olderSafepayFromWeChatGoesToAlipay", ReturnCase::Older, "pppmmmqqq://safepay/?resultStatus=9000", kWeChat, ReturnCase::AlipayPay},
        ReturnCase{"newerSafepay", ReturnCase::Newer, "pppmmmqqq://safepay/?resultStatus=9000", kAlipay, ReturnCase::AlipayPay},
        ReturnCase{"olderSafepay", ReturnCase::Older, "pppmmmqqq://safepay/?resultStatus=9000", kAlipay, ReturnCase::AlipayPay},
        ReturnCase{"newerPlatformapi", ReturnCase::Newer, "pppmmmqqq://platformapi/startapp?resultStatus=9000", kAlipay, ReturnCase::AlipayAuth},
        ReturnCase{"olderPlatformapi", ReturnCase::Older, "pppmmmqqq://platformapi/startapp?resultStatus=9000", kAlipay, ReturnCase::AlipayAuth},
        ReturnCase{"newerUppay", ReturnCase::Newer, "pppmmmqqq://uppayresult?code=success", kUnionPay, ReturnCase::UnionPay},
        ReturnCase{"olderUppay", ReturnCase::Older, "pppmmmqqq://uppayresult?code=success", kUnionPay, ReturnCase::UnionPay},
        ReturnCase{"newerUppayFromWeChatGoesToWeChat", ReturnCase::Newer, "pppmmmqqq://uppayresult?code=success", kWeChat, ReturnCase::WeChat},
        ReturnCase{"olderUppayFromWeChatGoesToWeChat", ReturnCase::Older, "pppmmmqqq://uppayresult?code=success", kWeChat, ReturnCase::WeChat},
        ReturnCase{"newerSafepayFromAnotherApp", ReturnCase::Newer, "pppmmmqqq://safepay/?resultStatus=9000", "com.example.other", ReturnCase::None},
        ReturnCase{"olderSafepayFromAnotherApp", ReturnCase::Older, "pppmmmqqq://safepay/?resultStatus=9000", "com.example.other", ReturnCase::None},
        ReturnCase{"newerUppayWithoutSource", ReturnCase::Newer, "pppmmmqqq://uppayresult?code=success", "", ReturnCase::None},
        ReturnCase{"olderUppayWithoutSource", ReturnCase::Older, "pppmmmqqq://uppayresult?code=success", "", ReturnCase::None},
        ReturnCase{"olderLookalikeWeChatSource", ReturnCase::Older, "wxsample://pay/?ret=0", "com.tencent.xin.fake", ReturnCase::None},
        ReturnCase{"newerSafepayOnAnotherScheme", ReturnCase::Newer, "other://safepay/?resultStatus=9000", kAlipay, ReturnCase::None},
        ReturnCase{"olderSafepayOnAnotherScheme", ReturnCase::Older, "other://safepay/?resultStatus=9000", kAlipay, ReturnCase::None},
        ReturnCase{"newerUnknownHost", ReturnCase::Newer, "pppmmmqqq://elsewhere?code=success", kAlipay, ReturnCase::None},
        ReturnCase{"olderUnknownHost", ReturnCase::Older, "pppmmmqqq://elsewhere?code=success", kUnionPay, ReturnCase::None}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, AnAlipayPaymentReachesTheCallbackGivenAtTheStart)
{
    launchAgain();
    QList<QVariantMap> results;
    // The result must come back, asynchronously, to the callback given to payOrder, carrying
    // resultStatus 9000.
    AlipayService::shared().payOrder(QStringLiteral("signed-order"), AppKeys::kReturnScheme,
                                     [&](const QVariantMap &result) { results << result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, 1000));
    EXPECT_EQ(results.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("9000"));
}

TEST_F(AppDelegateTest, TheLaunchPictureAndTheDownloadedAdvertisementFillTheScreen)
{
    // A local server answers any request with a 100x200 red PNG, which becomes the advertisement
    // at kAdUrl. Plain HTTP is switched on for the server's URL.
    FakeServer server;
    QImage advertisement(100, 200, QImage::Format_RGB32);
    advertisement.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    advertisement.save(&buffer, "PNG");
    server.setDefaultReply(FakeServer::Reply::raw(png));
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
    AppSettings::shared().setValue(AppSettings::kAdUrl, server.baseUrl() + QStringLiteral("welcome.png"));

    // Marks the app as launched before, the path on which launch() shows the launch view checked
    // below.
    UserDefaults::standard().setBool(true, QStringLiteral("isLaunched"));
    launch();
    ASSERT_TRUE(delegate->lunchView());
    auto *picture = delegate->lunchView()->findChild<QLabel *>(QStringLiteral("lunchImageView"));
    ASSERT_TRUE(picture);
    // The picture must cover the whole 375x667 area from the origin.
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 375, 667));
    const auto shown = [picture](int x, int y) { return picture->grab().toImage().pixelColor(x, y); };
    // The launch picture's orange, to its corners.
    EXPECT_EQ(shown(2, 2), QColor(0xF1, 0xA1, 0x48));
    EXPECT_EQ(shown(372, 664), QColor(0xF1, 0xA1, 0x48));

    // The download may take up to 5 s. Once red shows near the top-left corner, the far corner is
    // checked too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(10, 10) == QColor(Qt::red); }, 5000));
    EXPECT_EQ(shown(372, 664), QColor(Qt::red)) << "the advertisement is stretched over the screen";
}

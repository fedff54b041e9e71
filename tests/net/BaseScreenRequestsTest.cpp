// A base screen and its requests together: the loading panel around a request, the
// placeholders after a failure, the local sign-out when the session has expired, and how long a
// screen's requests live (replaced, single-flight, stopped when the screen leaves its stack).
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/ScreenRequest.h"
#include "net/StoreDetailNetApi.h"
#include "net/UserInfoNetApi.h"
#include "platform/CookieStore.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Window.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QNetworkCookie>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a store-detail screen through BaseViewController's request handling and checks what the
// screen shows around each request. DetailScreen wraps a ScreenRequest holding a
// StoreDetailNetApi. load replaces any running request, while loadOnce starts one only when idle.
// Both pass the same roles and blocks, so the success block records whether the result was correct
// and then calls showNoDataView. The fixture starts a FakeServer, points a fresh client at it,
// forces the network to look unreachable and shows the screen inside a navigation stack. TearDown
// releases held replies and clears the shared user, cookie and reachability state so one test
// cannot leak into the next.
class DetailScreen : public BaseViewController
{
public:
    // Reported to the base class. The tests show that a screen holding a record gets neither
    // placeholder after a failure, while one without a record gets the no-network or no-data
    // picture.
    bool hasData() const override { return m_store.has_value(); }

    // Loads the store the way every screen uses a request.
    void load(bool withSessionDelegate) { m_api.start(this, makeRequest(), roles(withSessionDelegate), onAnswer(), onFailure()); }
    // Loads the store unless a load still runs (a second tap).
    void loadOnce() { m_api.startIfIdle(this, [] { return makeRequest(); }, roles(false), onAnswer(), onFailure()); }

    // Builds a new request object on each call. loadOnce passes this as a factory, so no object is
    // built when a load is already running.
    static StoreDetailNetApi *makeRequest() { return new StoreDetailNetApi(QStringLiteral("88")); }
    // Every load asks for the loading panel and the no-network placeholder. Only load(true) adds
    // SessionExpiryRole, which is what turns an expired-session answer into a local sign-out and a
    // presented login screen (compare the two expired-session tests).
    static BaseNetApi::ScreenRoles roles(bool withSessionDelegate)
    {
        BaseNetApi::ScreenRoles roles = BaseNetApi::LoadingRole | BaseNetApi::NoNetworkRole;
        if (withSessionDelegate)
            roles |= BaseNetApi::SessionExpiryRole;
        return roles;
    }
    ScreenRequest<StoreDetailNetApi>::Block onAnswer()
    {
        // Runs for both correct and incorrect envelopes. It stores the record only when the result
        // is correct, logs which case happened so tests can read m_blocks, and then asks the base
        // class for a placeholder, which depends on hasData.
        return [this](StoreDetailNetApi *api) {
            if (api->isCorrectResult())
                m_store = api->getStoreDetail();
            m_blocks << (api->isCorrectResult() ? QStringLiteral("success:correct") : QStringLiteral("success:failed"));
            showNoDataView();
        };
    }
    ScreenRequest<StoreDetailNetApi>::Block onFailure()
    {
        // Only records that it ran. The placeholders and the connect-failed HUD text come from the
        // base class through the roles.
        return [this](StoreDetailNetApi *) { m_blocks << QStringLiteral("failure"); };
    }

    // The screen's current request; tests reach into it through get and stop.
    ScreenRequest<StoreDetailNetApi> m_api;
    std::optional<StoreInfoModel> m_store;
    // The order in which the blocks ran; an empty list means neither block was called.
    QStringList m_blocks;
};

class BaseScreenRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FakeServer>();
        FreshClient::startAt(server->baseUrl());
        // Each test starts offline, so a failure without data shows the no-network picture rather
        // than the no-data one.
        Reachability::shared().setReachableOverride(false);
        window = std::make_unique<Window>();
        screen = new DetailScreen;
        // The screen sits in a navigation stack so it can present the login screen and so another
        // screen can be pushed and popped.
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Releases any held reply first, so no request stays parked on the server while the window
        // and its screens are destroyed.
        server->release();
        window.reset();
        // nullopt drops the override instead of forcing either state.
        Reachability::shared().setReachableOverride(std::nullopt);
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        CookieStore::shared()->clear();
    }

    // True once either block has run; tests wait on it as the sign that the request has ended.
    bool blocksRan() { return !screen->m_blocks.isEmpty(); }

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<Window> window;
    DetailScreen *screen = nullptr;
};

// A held reply keeps the request running: the panel appears on start, stays while the server holds
// the answer, and is gone once the success block has run.
TEST_F(BaseScreenRequests, TheLoadingPanelStaysWhileTheRequestRuns)
{
    server->setDefaultReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("storeName"), QStringLiteral("沂蒙小馆")}}).heldUntilReleased());
    screen->load(false);
    EXPECT_NE(screen->loadingView(), nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    EXPECT_NE(screen->loadingView(), nullptr);
    server->release();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(screen->m_blocks, QStringList{QStringLiteral("success:correct")});
    EXPECT_EQ(screen->loadingView(), nullptr);
    EXPECT_EQ(screen->noDataImage(), nullptr) << "a screen holding its record shows no placeholder";
}

TEST_F(BaseScreenRequests, StoppingTheRequestRemovesThePanel)
{
    // With the reply held, stopping the running request must remove the panel at once, and
    // releasing the reply afterwards must reach neither block.
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    screen->m_api.stop();
    EXPECT_EQ(screen->loadingView(), nullptr);
    server->release();
    // A fixed 100 ms wait with a predicate that never holds, giving a late answer time to arrive
    // before the empty check.
    FakeServer::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(screen->m_blocks.isEmpty());
}

TEST_F(BaseScreenRequests, AFailureWithoutDataShowsTheNoNetworkPicture)
{
    // While offline, an HTTP 500 shows the connect-failed HUD text and the no-network picture.
    server->setDefaultReply(FakeServer::Reply::httpStatus(500));
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(Hud::shownTexts(), QStringList{BaseNetApi::kConnectFailedText});
    ASSERT_NE(screen->noNetWorkingImage(), nullptr);
    EXPECT_EQ(screen->loadingView(), nullptr);

    // Once the network is back the same failure counts as "nothing to show".
    Reachability::shared().setReachableOverride(true);
    // Cleared so that blocksRan waits for the second load's block and not the first one's.
    screen->m_blocks.clear();
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(screen->noNetWorkingImage(), nullptr);
    EXPECT_NE(screen->noDataImage(), nullptr);
}

TEST_F(BaseScreenRequests, AFailureWithDataKeepsTheScreenClear)
{
    // A screen that already holds a record gets neither placeholder after a 503.
    screen->m_store = StoreInfoModel();
    server->setDefaultReply(FakeServer::Reply::httpStatus(503));
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(screen->noNetWorkingImage(), nullptr);
    EXPECT_EQ(screen->noDataImage(), nullptr);
}

TEST_F(BaseScreenRequests, AnExpiredSessionSignsOutAndPresentsLoginButTheBlockStillRuns)
{
    // A signed-in user plus a session cookie and a device cookie, so the sign-out can be seen to
    // drop the session cookie and keep the other one.
    UserInfoModel user;
    user.setSessionId(QStringLiteral("S-1"));
    user.setUserName(QStringLiteral("lily"));
    GlobalData::sharedInstance()->setSelfInfo(user);
    ASSERT_TRUE(BaseViewController::isSignedIn());
    QNetworkCookie session("sessionId", "S-1");
    session.setDomain(QStringLiteral("127.0.0.1"));
    session.setPath(QStringLiteral("/"));
    CookieStore::shared()->setCookie(session);
    QNetworkCookie device("deviceId", "D-1");
    device.setDomain(QStringLiteral("127.0.0.1"));
    device.setPath(QStringLiteral("/"));
    CookieStore::shared()->setCookie(device);
    // The envelope this test uses for an expired session.
    server->setDefaultReply(FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")));

    screen->load(true);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    // The request carried the session both as a query argument and as a cookie, taken before the
    // sign-out cleared them.
    EXPECT_EQ(server->lastRequest().query.value(QStringLiteral("sessionId")), QStringLiteral("S-1"));
    EXPECT_EQ(server->lastRequest().cookies.value(QStringLiteral("sessionId")), QStringLiteral("S-1"));
    // The success block still runs, with an incorrect result.
    EXPECT_EQ(screen->m_blocks, QStringList{QStringLiteral("success:failed")});
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_FALSE(BaseViewController::isSignedIn());
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    ASSERT_EQ(CookieStore::shared()->cookies().size(), 1);
    EXPECT_EQ(CookieStore::shared()->cookies().first().name(), QByteArray("deviceId"));
    // No HUD text for an expired session; a login screen inside a navigation controller is
    // presented instead.
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
    auto *login = qobject_cast<NavigationController *>(screen->presentedViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->topViewController()->title(), QStringLiteral("登录"));
}

// Without SessionExpiryRole the same envelope leaves the user signed in, presents nothing and
// shows no HUD text.
TEST_F(BaseScreenRequests, AnExpiredSessionWithoutTheDelegateOnlyFails)
{
    UserInfoModel user;
    user.setSessionId(QStringLiteral("S-1"));
    GlobalData::sharedInstance()->setSelfInfo(user);
    server->setDefaultReply(FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")));
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_TRUE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
}

TEST_F(BaseScreenRequests, ANewLoadTakesThePlaceOfTheOneBefore)
{
    // A second load while the first is held replaces the request object. Both reach the server,
    // but after release only one success entry is logged.
    server->setDefaultReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("storeName"), QStringLiteral("沂蒙小馆")}}).heldUntilReleased());
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    // QPointer turns null if the replaced request object is deleted.
    QPointer<StoreDetailNetApi> first = screen->m_api.get();
    screen->load(false);
    EXPECT_NE(screen->m_api.get(), first.data());
    // Either outcome passes: the old request may be deleted or only stopped.
    EXPECT_TRUE(!first || !first->requestOperation().isExecuting()) << "the load before is stopped";
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->requests().size() == 2; }));
    server->release();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    // An extra 100 ms, so a late answer to the first request would show up as a second entry.
    FakeServer::waitUntil([] { return false; }, 100);
    EXPECT_EQ(screen->m_blocks, QStringList{QStringLiteral("success:correct")}) << "only the latest load is answered";
}

TEST_F(BaseScreenRequests, ASecondTapWhileALoadRunsSendsNothing)
{
    // A loadOnce while a load runs keeps the same request object, so the server sees one request
    // and the screen logs one block.
    server->setDefaultReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("storeName"), QStringLiteral("沂蒙小馆")}}).heldUntilReleased());
    screen->loadOnce();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    QPointer<StoreDetailNetApi> first = screen->m_api.get();
    screen->loadOnce();
    EXPECT_EQ(screen->m_api.get(), first.data());
    server->release();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_EQ(screen->m_blocks, QStringList{QStringLiteral("success:correct")});

    // Once answered, the next tap loads again.
    server->setDefaultReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("storeName"), QStringLiteral("沂蒙小馆")}}));
    // After the answer, loadOnce starts a new request: two entries and two server requests.
    screen->loadOnce();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return screen->m_blocks.size() == 2; }));
    EXPECT_EQ(server->requests().size(), 2);
}

TEST_F(BaseScreenRequests, AScreenThatLeavesItsStackStopsItsLoadAndHearsNothing)
{
    // A screen is pushed and starts a held load, then is popped. Popping must stop the request,
    // and if the screen still exists, its panel is gone and no block runs after release.
    auto *pushed = new DetailScreen;
    auto *navigation = screen->navigationController();
    ASSERT_NE(navigation, nullptr);
    navigation->pushViewController(pushed, false);
    server->setDefaultReply(FakeServer::Reply::ok(QJsonObject{{QStringLiteral("storeName"), QStringLiteral("沂蒙小馆")}}).heldUntilReleased());
    pushed->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    ASSERT_NE(pushed->loadingView(), nullptr);
    // A QPointer, because the pop may delete the screen; the checks on it run only while it still
    // exists.
    QPointer<DetailScreen> watched(pushed);
    QPointer<StoreDetailNetApi> request = pushed->m_api.get();

    navigation->popViewController(false);
    // The request object must outlive the pop so that its state can be read.
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->requestOperation().isExecuting()) << "the load stops as the screen leaves";
    if (watched) {
        EXPECT_EQ(watched->loadingView(), nullptr);
    }
    server->release();
    FakeServer::waitUntil([] { return false; }, 150);
    if (watched) {
        EXPECT_TRUE(watched->m_blocks.isEmpty());
    }
}

TEST_F(BaseScreenRequests, ARequestOwnedElsewhereIsNotAnsweredToAScreenThatIsGone)
{
    // The request has a different QObject owner and is started for a screen that is deleted while
    // the reply is held. After release the request finishes, but neither block runs.
    QObject owner;
    auto *gone = new DetailScreen;
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    auto *request = new StoreDetailNetApi(QStringLiteral("88"), &owner);
    bool ran = false;
    request->startForScreen(gone, BaseNetApi::LoadingRole, [&ran](BaseNetApi *) { ran = true; }, [&ran](BaseNetApi *) { ran = true; });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    // Deleted while the reply is held, so the answer arrives for a screen that no longer exists.
    delete gone;
    server->release();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return request->requestOperation().isFinished(); }));
    EXPECT_FALSE(ran);
}

} // namespace

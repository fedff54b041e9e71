// A base screen and its requests together: the loading panel around a request, the
// placeholders after a failure, and the local sign-out when the session has expired.
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/StoreDetailNetApi.h"
#include "net/UserInfoNetApi.h"
#include "platform/CookieStore.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Window.h"
#include "support/FakeServer.h"

#include <QNetworkCookie>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DetailScreen : public BaseViewController
{
public:
    bool hasData() const override { return m_store.has_value(); }

    // Loads the store the way every screen uses a request.
    void load(bool withSessionDelegate)
    {
        if (m_api && !m_api->requestOperation().isFinished())
            m_api->stop();
        m_api = std::make_unique<StoreDetailNetApi>(QStringLiteral("88"));
        m_api->setNetLoadingDelegate(this);
        m_api->setNoNetWorkingDelegate(this);
        if (withSessionDelegate)
            m_api->setSessionDelegate(this);
        QPointer<DetailScreen> self(this);
        m_api->startWithCompletionBlockWithSuccess(
            [self](BaseNetApi *request) {
                if (!self)
                    return;
                auto *api = static_cast<StoreDetailNetApi *>(request);
                if (api->isCorrectResult())
                    self->m_store = api->getStoreDetail();
                self->m_blocks << (api->isCorrectResult() ? QStringLiteral("success:correct") : QStringLiteral("success:failed"));
                self->showNoDataView();
            },
            [self](BaseNetApi *) {
                if (self)
                    self->m_blocks << QStringLiteral("failure");
            });
    }

    std::unique_ptr<StoreDetailNetApi> m_api;
    std::optional<StoreInfoModel> m_store;
    QStringList m_blocks;
};

class BaseScreenRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FakeServer>();
        BaseNetApi::setBaseUrl(server->baseUrl());
        BaseNetApi::setAllowInsecureHttp(true);
        Hud::clearShownTexts();
        Reachability::shared().setReachableOverride(false);
        window = std::make_unique<Window>();
        screen = new DetailScreen;
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        server->release();
        window.reset();
        Reachability::shared().setReachableOverride(std::nullopt);
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        CookieStore::shared()->clear();
    }

    bool blocksRan() { return !screen->m_blocks.isEmpty(); }

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<Window> window;
    DetailScreen *screen = nullptr;
};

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
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    screen->m_api->stop();
    EXPECT_EQ(screen->loadingView(), nullptr);
    server->release();
    FakeServer::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(screen->m_blocks.isEmpty());
}

TEST_F(BaseScreenRequests, AFailureWithoutDataShowsTheNoNetworkPicture)
{
    server->setDefaultReply(FakeServer::Reply::httpStatus(500));
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(Hud::shownTexts(), QStringList{BaseNetApi::kConnectFailedText});
    ASSERT_NE(screen->noNetWorkingImage(), nullptr);
    EXPECT_EQ(screen->loadingView(), nullptr);

    // Once the network is back the same failure counts as "nothing to show".
    Reachability::shared().setReachableOverride(true);
    screen->m_blocks.clear();
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(screen->noNetWorkingImage(), nullptr);
    EXPECT_NE(screen->noDataImage(), nullptr);
}

TEST_F(BaseScreenRequests, AFailureWithDataKeepsTheScreenClear)
{
    screen->m_store = StoreInfoModel();
    server->setDefaultReply(FakeServer::Reply::httpStatus(503));
    screen->load(false);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(screen->noNetWorkingImage(), nullptr);
    EXPECT_EQ(screen->noDataImage(), nullptr);
}

TEST_F(BaseScreenRequests, AnExpiredSessionSignsOutAndPresentsLoginButTheBlockStillRuns)
{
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
    server->setDefaultReply(FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")));

    screen->load(true);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return blocksRan(); }));
    EXPECT_EQ(server->lastRequest().query.value(QStringLiteral("sessionId")), QStringLiteral("S-1"));
    EXPECT_EQ(server->lastRequest().cookies.value(QStringLiteral("sessionId")), QStringLiteral("S-1"));
    EXPECT_EQ(screen->m_blocks, QStringList{QStringLiteral("success:failed")});
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_FALSE(BaseViewController::isSignedIn());
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    ASSERT_EQ(CookieStore::shared()->cookies().size(), 1);
    EXPECT_EQ(CookieStore::shared()->cookies().first().name(), QByteArray("deviceId"));
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
    auto *login = qobject_cast<NavigationController *>(screen->presentedViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->topViewController()->title(), QStringLiteral("登录"));
}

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

} // namespace

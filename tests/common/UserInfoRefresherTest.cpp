// The background user refresh shared by the pay pages, the wallet and the user centre.
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/UserInfoNetApi.h"
#include "common/UserInfoRefresher.h"
#include "platform/Hud.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen that counts the session expiries and the loading calls it gets.
class CountingScreen : public BaseViewController
{
public:
    // Both overrides only count, so a test reads from expiries whether the refresher reported an
    // expired session to its screen and from loadings whether it asked for a spinner.
    void sessionIsExpire(QObject *) override { ++expiries; }
    void startLoading() override { ++loadings; }
    int expiries = 0;
    int loadings = 0;
};

// Each test gets a fresh client aimed at its own FakeServer and a refresher tied to a new
// CountingScreen; TearDown signs out so no user carries over into the next test.
class UserInfoRefresherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshClient::startAt(server.baseUrl());
        screen = std::make_unique<CountingScreen>();
        // The same screen goes in as both constructor arguments; TheRefreshEndsWithItsScreen
        // resets screen while a request is held and expects nothing to be merged afterwards.
        refresher = new UserInfoRefresher(screen.get(), screen.get());
    }
    void TearDown() override { GlobalData::sharedInstance()->setSelfInfo(std::nullopt); }

    // Every signed-in user here has session id S-9, which the request checks expect as the only
    // argument sent, and the balance is stored exactly as the string given.
    static void signIn(const QString &balance)
    {
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{
            {QStringLiteral("sessionId"), QStringLiteral("S-9")}, {QStringLiteral("balance"), balance},
            {QStringLiteral("nickName"), QStringLiteral("拼友小王")}}));
    }
    // selfInfo() is dereferenced without a check, so this may only be called while a user is
    // signed in.
    static QString balance() { return GlobalData::sharedInstance()->selfInfo()->balance(); }

    FakeServer server;
    std::unique_ptr<CountingScreen> screen;
    UserInfoRefresher *refresher = nullptr;
};

TEST_F(UserInfoRefresherTest, MergesTheAnswerIntoTheSignedInUser)
{
    signIn(QStringLiteral("100"));
    // The balance arrives as the JSON number 2970 and the nick name as an empty string; the checks
    // expect the number to be merged as the text "2970" and the empty value to leave the old nick
    // name in place.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), 2970},
                                                                                     {QStringLiteral("nickName"), QString()}}));
    QSignalSpy refreshed(refresher, &UserInfoRefresher::refreshed);
    ASSERT_TRUE(refresher->refresh());
    ASSERT_TRUE(refreshed.wait(3000));
    EXPECT_EQ(balance(), QStringLiteral("2970"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("拼友小王")) << "an empty value changes nothing";
    // The refresh must be one GET to getUserInfo whose only argument is the signed-in session id.
    const RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_EQ(sent.endpoint, QStringLiteral("getUserInfo"));
    EXPECT_EQ(sent.arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), QStringLiteral("S-9")}}));
    EXPECT_EQ(screen->loadings, 0) << "no spinner";
}

TEST_F(UserInfoRefresherTest, SignedOutSendsNothing)
{
    // With nobody signed in refresh() returns false, and after a short wait the server has still
    // seen no request at all.
    EXPECT_FALSE(refresher->refresh());
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UserInfoRefresherTest, AnExpiredSessionReachesTheScreenAndMergesNothing)
{
    signIn(QStringLiteral("100"));
    // An envelope with code "2" counts as an expired session: the screen's sessionIsExpire is
    // called and the balance "1" in its data is never merged.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期"),
                                                                               QJsonObject{{QStringLiteral("balance"), QStringLiteral("1")}}));
    QSignalSpy refreshed(refresher, &UserInfoRefresher::refreshed);
    ASSERT_TRUE(refresher->refresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->expiries == 1; }, 3000));
    // The short wait after the expiry gives a late refreshed signal or merge time to show up
    // before the checks run.
    QTest::qWait(20);
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(balance(), QStringLiteral("100"));
}

TEST_F(UserInfoRefresherTest, AFailedAnswerKeepsTheUserAsItWas)
{
    signIn(QStringLiteral("100"));
    // Code "1" counts as a failure: its message is shown through the Hud and the user keeps
    // balance 100.
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("服务器繁忙"),
                                                                               QJsonObject{{QStringLiteral("balance"), QStringLiteral("1")}}));
    ASSERT_TRUE(refresher->refresh());
    ASSERT_TRUE(QTest::qWaitFor([] { return Hud::shownTexts().contains(QStringLiteral("服务器繁忙")); }, 3000));
    EXPECT_EQ(balance(), QStringLiteral("100"));
}

TEST_F(UserInfoRefresherTest, ANewerRefreshStopsTheOlder)
{
    signIn(QStringLiteral("100"));
    // heldUntilReleased keeps the first answer back, so the second refresh starts while the first
    // request is still open.
    server.setReply(QStringLiteral("getUserInfo"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("1")}}).heldUntilReleased());
    QSignalSpy refreshed(refresher, &UserInfoRefresher::refreshed);
    ASSERT_TRUE(refresher->refresh());
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.activeCount() == 1; }));
    // A QPointer to the first request's api object lets the test see later that the newer refresh
    // destroyed it.
    QPointer<UserInfoNetApi> first = refresher->userInfoNetApi();
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("2")}}));
    ASSERT_TRUE(refresher->refresh());
    ASSERT_TRUE(refreshed.wait(3000));
    // The held first answer is released only after the second was merged, so a stale answer must
    // neither overwrite balance 2 nor emit a second refreshed.
    server.release();
    QTest::qWait(50);
    EXPECT_EQ(refreshed.count(), 1) << "only the newer answer is merged";
    EXPECT_EQ(balance(), QStringLiteral("2"));
    EXPECT_TRUE(first.isNull()) << "the older request is gone";
}

TEST_F(UserInfoRefresherTest, TheRefreshEndsWithItsScreen)
{
    signIn(QStringLiteral("100"));
    server.setReply(QStringLiteral("getUserInfo"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("1")}}).heldUntilReleased());
    ASSERT_TRUE(refresher->refresh());
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.activeCount() == 1; }));
    // Destroying the screen while the answer is held back must end the refresh, so the released
    // answer leaves the balance at 100.
    screen.reset();
    server.release();
    QTest::qWait(50);
    EXPECT_EQ(balance(), QStringLiteral("100"));
}

// After money moved the page that asked often closes at once; the new balance still comes.
TEST_F(UserInfoRefresherTest, TheApplicationsRefreshOutlivesThePageThatAskedForIt)
{
    signIn(QStringLiteral("100"));
    server.setReply(QStringLiteral("getUserInfo"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("balance"), QStringLiteral("7")}}).heldUntilReleased());
    // refreshAfterMoneyMoved works through the shared refresher, not the fixture's, so the spy
    // watches UserInfoRefresher::shared(); the asking screen is destroyed before the release and
    // the balance must still become 7.
    QSignalSpy refreshed(UserInfoRefresher::shared(), &UserInfoRefresher::refreshed);
    UserInfoRefresher::refreshAfterMoneyMoved(screen.get());
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.activeCount() == 1; }));
    EXPECT_EQ(server.lastRequest().arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), QStringLiteral("S-9")}}));
    screen.reset();
    server.release();
    ASSERT_TRUE(refreshed.wait(3000));
    EXPECT_EQ(balance(), QStringLiteral("7"));
}

} // namespace

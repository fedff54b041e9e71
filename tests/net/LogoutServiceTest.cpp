// The logout as a service: the local sign-out at once, the server's logout with the leaving
// session, and what its end (answer, refusal or no answer) still clears.
#include "core/AppKeys.h"
#include "core/KeyChainStore.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/LogoutNetApi.h"
#include "net/LogoutService.h"
#include "platform/CookieStore.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/UserDefaults.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QJsonObject>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests LogoutService, the shared object that signs the user out and sends getUserLogout with the
// leaving session. By default logout clears the user, password, push alias and avatar at once and
// posts the header-change notification. With WhenRequestEnds, only the password and alias go at
// once, and the user and avatar wait for the request's end. In the tests, the session cookies are
// cleared only when the request ends, and the end never clears a user who signed in meanwhile. The
// fixture signs in, stores a password, an avatar and three cookies, and counts header-change
// posts.
QNetworkCookie cookie(const char *name, const QString &value)
{
    QNetworkCookie made(name, value.toUtf8());
    made.setDomain(QStringLiteral("127.0.0.1"));
    made.setPath(QStringLiteral("/"));
    return made;
}

// The cookie store's contents as sorted name=value strings, so comparisons do not depend on the
// store's order.
QStringList cookieTexts()
{
    QStringList texts;
    for (const QNetworkCookie &c : CookieStore::shared()->cookies())
        texts << QString::fromUtf8(c.name() + '=' + c.value());
    texts.sort();
    return texts;
}

class LogoutServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FakeServer>();
        FreshClient::startAt(server->baseUrl());
        signIn(QStringLiteral("wang01"), QStringLiteral("SID-1"));
        KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("secret1"));
        UserDefaults::standard().setObject(QByteArray("jpeg"), AppKeys::kHeaderImage);
        CookieStore::shared()->setCookie(cookie("sessionID", QStringLiteral("SID-1")));
        CookieStore::shared()->setCookie(cookie("sessionId", QStringLiteral("SID-1")));
        // appVersion is not a session cookie: every logout is expected to keep it while both
        // session cookie spellings go.
        CookieStore::shared()->setCookie(cookie("appVersion", QStringLiteral("3.2.2")));
        // Counts header-change posts so tests can tell whether and when the avatar reset was
        // announced.
        NotificationCenter::defaultCenter().addObserver(&observer, AppKeys::kChangeHeaderNotification,
                                                        [this](const Notification &) { ++changeHeaderPosts; });
    }
    void TearDown() override
    {
        // Releases held replies and waits for every running logout, so no request from one test
        // ends during the next.
        server->release();
        EXPECT_TRUE(waitForEnd());
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        KeyChainStore::deleteKeyData(KeyChainStore::kUserPassword);
    }

    static void signIn(const QString &userName, const QString &sessionId)
    {
        GlobalData::sharedInstance()->setSelfInfo(
            UserInfoModel(QJsonObject{{QStringLiteral("userName"), userName}, {QStringLiteral("sessionId"), sessionId}}));
    }

    // Polls for up to 5 s until the service holds no running request, which is the tests' mark
    // that every logout has fully ended.
    bool waitForEnd() const
    {
        return QTest::qWaitFor([] { return LogoutService::shared()->runningRequests().isEmpty(); }, 5000);
    }

    std::unique_ptr<FakeServer> server;
    QObject observer;
    int changeHeaderPosts = 0;
};

} // namespace

TEST_F(LogoutServiceTest, SignsOutLocallyAtOnceWhileTheRequestCarriesTheLeavingSession)
{
    // With the reply held, the local state is gone right after logout returns, while the request
    // is still listed as running.
    server->setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::ok().heldUntilReleased());
    LogoutService::shared()->logout();

    // Nothing waits for the server: the user, the password, the alias and the avatar go now.
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_EQ(PushService::shared().aliasType(), QStringLiteral("PMQ_User"));
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kHeaderImage));
    EXPECT_EQ(changeHeaderPosts, 1);
    ASSERT_EQ(LogoutService::shared()->runningRequests().size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([this] { return server->requestCount() == 1; }, 3000));
    const RecordedRequest sent = server->lastRequest();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_EQ(sent.endpoint, QStringLiteral("getUserLogout"));
    // The session sent is the leaving one, even though the user is already cleared by this point.
    EXPECT_EQ(sent.arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), QStringLiteral("SID-1")}}));
    // The session cookies stay until the request has ended.
    EXPECT_EQ(cookieTexts().size(), 3);
    server->release();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(cookieTexts(), QStringList{QStringLiteral("appVersion=3.2.2")});
}

// One way a logout request can end. name becomes the instance's test name.
struct EndCase
{
    const char *name;
    FakeServer::Reply reply;
    bool refused; // no server at all
};

class LogoutEndTest : public LogoutServiceTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(LogoutEndTest, EveryEndDeletesTheSessionCookiesAndNothingSignsTheUserBackIn)
{
    // Every end, from a normal answer to a refused connection, fires finished once and leaves only
    // appVersion, no password, the reset alias and no user.
    const EndCase &c = GetParam();
    if (c.refused)
        BaseNetApi::setBaseUrl(FakeServer::refusedBaseUrl());
    else
        server->setReply(QStringLiteral("getUserLogout"), c.reply);
    QSignalSpy ended(LogoutService::shared(), &LogoutService::finished);
    LogoutService::shared()->logout();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(cookieTexts(), QStringList{QStringLiteral("appVersion=3.2.2")});
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
}

// The last lambda names each instance after EndCase::name, e.g.
// Ends/LogoutEndTest.EveryEndDeletesTheSessionCookiesAndNothingSignsTheUserBackIn/Refusal.
INSTANTIATE_TEST_SUITE_P(
    Ends, LogoutEndTest,
    ::testing::Values(EndCase{"Answer", FakeServer::Reply::ok(), false},
                      EndCase{"Refusal", FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("退出失败")), false},
                      EndCase{"ExpiredSession", FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")), false},
                      EndCase{"ServerError", FakeServer::Reply::httpStatus(500), false},
                      EndCase{"NotJson", FakeServer::Reply::raw("<html>busy</html>"), false},
                      EndCase{"NoServer", FakeServer::Reply::ok(), true}),
    [](const ::testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

TEST_F(LogoutServiceTest, AUserWhoSignsInBeforeTheAnswerKeepsTheNewSession)
{
    // Someone signs in after the request is sent and before it ends. The new user, password, alias
    // and session cookie all survive; only the old session's cookies go.
    server->setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::ok().heldUntilReleased());
    LogoutService::shared()->logout();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->requestCount() == 1; }, 3000));

    signIn(QStringLiteral("li02"), QStringLiteral("SID-2"));
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("secret2"));
    PushService::shared().setAlias(QStringLiteral("li02"), QStringLiteral("PMQ_User"));
    CookieStore::shared()->setCookie(cookie("sessionId", QStringLiteral("SID-2")));
    server->release();
    ASSERT_TRUE(waitForEnd());

    ASSERT_TRUE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->sessionId(), QStringLiteral("SID-2"));
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("secret2"));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("li02"));
    // sessionID=SID-1 is removed, while sessionId was overwritten with SID-2 and kept.
    EXPECT_EQ(cookieTexts(), (QStringList{QStringLiteral("appVersion=3.2.2"), QStringLiteral("sessionId=SID-2")}));
}

TEST_F(LogoutServiceTest, TwoLogoutsInARowEachRunToTheirEnd)
{
    // Two logouts in a row with different sessions each send their own request. The sessions are
    // sorted so that the check does not depend on the order the requests arrived in.
    LogoutService::shared()->logout();
    signIn(QStringLiteral("li02"), QStringLiteral("SID-2"));
    LogoutService::shared()->logout();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(server->requestCount(), 2);
    QStringList sessions;
    for (const RecordedRequest &request : server->requests())
        sessions << request.arguments().value(QStringLiteral("sessionId"));
    sessions.sort();
    EXPECT_EQ(sessions, (QStringList{QStringLiteral("SID-1"), QStringLiteral("SID-2")}));
}

TEST_F(LogoutServiceTest, APageThatWaitsForTheRequestSignsOutOnlyWhenItHasEnded)
{
    // A 500 shows that the deferred sign-out happens even when the request fails.
    server->setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::httpStatus(500).heldUntilReleased());
    LogoutService::shared()->logout(LogoutService::LocalSignOut::WhenRequestEnds);

    // The password and the alias go at once; the user stays until the request ends.
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    ASSERT_TRUE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_TRUE(UserDefaults::standard().hasKey(AppKeys::kHeaderImage));
    EXPECT_EQ(changeHeaderPosts, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->requestCount() == 1; }, 3000));
    EXPECT_EQ(server->lastRequest().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));

    server->release();
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
    // The deferred end removes the avatar and posts the header change once, together with clearing
    // the user.
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kHeaderImage)) << "the avatar of the user who left";
    EXPECT_EQ(changeHeaderPosts, 1);
    EXPECT_EQ(cookieTexts(), QStringList{QStringLiteral("appVersion=3.2.2")});
}

TEST_F(LogoutServiceTest, AWaitingLogoutLeavesAUserWhoSignedInMeanwhileAlone)
{
    // The deferred sign-out leaves alone a different user who signed in meanwhile: that user's
    // session and the avatar stay, and no header change is posted.
    server->setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::ok().heldUntilReleased());
    LogoutService::shared()->logout(LogoutService::LocalSignOut::WhenRequestEnds);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->requestCount() == 1; }, 3000));
    signIn(QStringLiteral("li02"), QStringLiteral("SID-2"));
    server->release();
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->sessionId(), QStringLiteral("SID-2"));
    EXPECT_TRUE(UserDefaults::standard().hasKey(AppKeys::kHeaderImage));
    EXPECT_EQ(changeHeaderPosts, 0);
}

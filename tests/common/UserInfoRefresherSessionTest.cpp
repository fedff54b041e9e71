// A refresh answer belongs to the session it was sent for: it is never merged into a user who
// signed in after that session ended.
#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/UserInfoNetApi.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void signIn(const QString &sessionId, const QString &nickName)
{
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(
        QJsonObject{{QStringLiteral("sessionId"), sessionId}, {QStringLiteral("nickName"), nickName}}));
}

class RefresherSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshClient::startAt(server.baseUrl());
        signIn(QStringLiteral("SID-1"), QStringLiteral("旧用户"));
    }
    void TearDown() override
    {
        server.release();
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
    FakeServer server;
};

} // namespace

namespace {

// A screen as the refresh sees it.
class RefreshingScreen : public BaseViewController
{
public:
    void sessionIsExpire(QObject *) override {}
};

} // namespace

// A refresh answer used to be merged into whoever was signed in when it arrived.
TEST_F(RefresherSession, ARefreshAnswerForTheUserWhoLeftIsNotMergedIntoTheNextOne)
{
    server.setReply(QStringLiteral("getUserInfo"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("旧用户的新名字")},
                                                      {QStringLiteral("balance"), QStringLiteral("99900")}})
                        .heldUntilReleased());
    RefreshingScreen screen;
    UserInfoRefresher refresher(&screen);
    QSignalSpy refreshed(&refresher, &UserInfoRefresher::refreshed);
    ASSERT_TRUE(refresher.refresh());
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 1; }, 3000));
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    signIn(QStringLiteral("SID-2"), QStringLiteral("新用户"));
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&refresher] { return refresher.userInfoNetApi()->requestOperation().isFinished(); }, 3000));
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("新用户"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->balance(), QString());
}

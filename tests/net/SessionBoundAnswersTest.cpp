// Answers given for one session never land in the user of another: a profile change whose
// answer arrives after a sign-out and a new sign-in leaves the new user as it was.
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/ChangeSelfNetApi.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Signs a user in by setting the global self info, built from a session id and a nickname.
void signIn(const QString &sessionId, const QString &nickName)
{
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(
        QJsonObject{{QStringLiteral("sessionId"), sessionId}, {QStringLiteral("nickName"), nickName}}));
}

class SessionBoundAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshClient::startAt(server.baseUrl());
        // The change's answer is held until released, which leaves room to change the signed-in
        // user between sending the change and receiving its answer.
        server.setReply(QStringLiteral("postChangeNickName"),
                        FakeServer::Reply::ok(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("旧用户的新名字")}}).heldUntilReleased());
        // Every test starts with the change being sent for session SID-1.
        signIn(QStringLiteral("SID-1"), QStringLiteral("旧用户"));
    }
    void TearDown() override
    {
        server.release();
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }

    // Sends the change, lets `meanwhile` happen while the answer is held, then merges the answer.
    void sendAndAnswer(const std::function<void()> &meanwhile)
    {
        ChangeSelfNetApi api(QStringLiteral("postChangeNickName"), QStringLiteral("nickName"), QStringLiteral("旧用户的新名字"));
        bool done = false;
        // Success and failure both set done, so the wait ends either way, but only a successful
        // answer is merged.
        api.startWithCompletionBlockWithSuccess(
            [&done](BaseNetApi *request) {
                static_cast<ChangeSelfNetApi *>(request)->saveSelfInfo();
                done = true;
            },
            [&done](BaseNetApi *) { done = true; });
        // Waits until the server has the request, so it was sent under SID-1 before `meanwhile`
        // changes the user.
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 1; }, 3000));
        meanwhile();
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 3000));
    }

    FakeServer server;
};

} // namespace

// With no change of user, the answer is merged into the SID-1 user.
TEST_F(SessionBoundAnswers, AnAnswerForTheSessionStillSignedInIsMerged)
{
    sendAndAnswer([] {});
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("旧用户的新名字"));
}

// The answer was sent for SID-1, so the SID-2 user keeps its own session and nickname.
TEST_F(SessionBoundAnswers, AnAnswerArrivingAfterAnotherUserSignedInIsDropped)
{
    sendAndAnswer([] {
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        signIn(QStringLiteral("SID-2"), QStringLiteral("新用户"));
    });
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->sessionId(), QStringLiteral("SID-2"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("新用户"));
}

// An answer arriving when nobody is signed in must not create a user.
TEST_F(SessionBoundAnswers, AnAnswerArrivingAfterASignOutSignsNobodyIn)
{
    sendAndAnswer([] { GlobalData::sharedInstance()->setSelfInfo(std::nullopt); });
    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
}

// The owner is captured at start(). It is nobody before the first start and SID-1 when started
// while signed in. After a sign-out, a new start again records nobody.
TEST_F(SessionBoundAnswers, TheRequestRemembersWhoItStartedFor)
{
    ChangeSelfNetApi api(QStringLiteral("postChangeNickName"), QStringLiteral("nickName"), QStringLiteral("x"));
    EXPECT_FALSE(api.hasStarted());
    EXPECT_TRUE(api.owner().isNobody());
    api.start();
    ASSERT_TRUE(api.hasStarted());
    EXPECT_EQ(api.owner().sessionId(), QStringLiteral("SID-1"));
    api.stop();
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    api.start();
    EXPECT_TRUE(api.owner().isNobody());
    api.stop();
}

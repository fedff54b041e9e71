/*
 * Tests the update check against a fake server. In one test the server offers an update: the
 * answer must allow declining, turn the escaped line breaks of updateInfo into real ones, and the
 * request must send UpdateCheck::kVersion. In the other test the reply is held and the screen
 * object is destroyed; the shared manager must then have no running replies, and the callback must
 * never run. Running replies are counted as QNetworkReply children of the shared manager, so the
 * count depends on deleteLater being processed. TearDown turns off insecure HTTP again, because
 * the flag is shared by the whole process.
 */
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include "net/BaseNetApi.h"
#include "net/NetworkAgent.h"
#include "net/UpdateCheck.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshClient::startAt(server.baseUrl());
    }
    void TearDown() override { BaseNetApi::setAllowInsecureHttp(false); }

    // Counts replies still alive as children of the shared network manager.
    static int repliesRunning() { return int(NetworkAgent::shared().manager()->findChildren<QNetworkReply *>().size()); }

    FakeServer server;
};

// "isCompel" of "0" must give mayDecline true. The escaped `\\n` here is a literal backslash
// followed by n, which must come back as a real line break.
const QJsonObject kOffer{{QStringLiteral("isUpdate"), QStringLiteral("1")},
                         {QStringLiteral("isCompel"), QStringLiteral("0")},
                         {QStringLiteral("updateInfo"), QStringLiteral("修复问题\\n提升体验")}};

} // namespace

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedWhileTheScreenLives)
{
    server.setReply(QStringLiteral("getUpdate"), FakeServer::Reply::ok(kOffer));
    QObject screen;
    std::optional<UpdateCheck::Answer> offered;
    UpdateCheck::start(&screen, [&](const UpdateCheck::Answer &answer) { offered = answer; });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return offered.has_value(); }));
    EXPECT_TRUE(offered->mayDecline);
    EXPECT_EQ(offered->updateInfo, QStringLiteral("修复问题\n提升体验"));
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("version")), UpdateCheck::kVersion);
}

TEST_F(UpdateCheckTest, TheCheckStopsWhenItsScreenGoes)
{
    server.setReply(QStringLiteral("getUpdate"), FakeServer::Reply::ok(kOffer).heldUntilReleased());
    // A reply of an earlier test in this process may still wait for its deletion.
    ASSERT_TRUE(QTest::qWaitFor([] { return repliesRunning() == 0; }, 2000));
    auto screen = std::make_unique<QObject>();
    bool offered = false;
    UpdateCheck::start(screen.get(), [&](const UpdateCheck::Answer &) { offered = true; });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.activeCount() == 1; }));
    // Exactly one reply, the held one from this check, is running.
    ASSERT_EQ(repliesRunning(), 1);
    screen.reset();
    // QTest's wait also deletes what was handed to deleteLater().
    EXPECT_TRUE(QTest::qWaitFor([] { return repliesRunning() == 0; }, 2000)) << "no reply outlives the screen";
    // The server is released only after the screen is gone, so a late answer gets its chance to
    // arrive, and offered must still be false.
    server.release();
    EXPECT_FALSE(offered);
}

/*
 * Tests the shared ShareService, reset before and after each test. It covers which platforms
 * registerApp asks the caller to configure, that sharing without an app key fails, and that a
 * share ends in the state set by setNextShareState while its request is recorded. Outcomes arrive
 * through a callback, so tests wait on the event loop for them.
 */
#include "platform/ShareService.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
class ShareServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { ShareService::shared().reset(); }
    void TearDown() override { ShareService::shared().reset(); }
};
} // namespace

TEST_F(ShareServiceTest, EachConnectionPlatformIsConfiguredOnce)
{
    QList<int> asked;
    ShareService &share = ShareService::shared();
    // The callback is asked about platforms and fills in each Connection. canShareTo then answers
    // per platform, and gives false for 6, which was never registered.
    ASSERT_TRUE(share.registerApp(QStringLiteral("share-key"), {22, 23, 24}, [&](int platform, ShareService::Connection &c) {
        asked << platform;
        if (platform == ShareService::WeChat)
            c.appId = QStringLiteral("wxapp");
    }));
    EXPECT_EQ(asked, QList<int>({997, 998}));
    EXPECT_TRUE(share.canShareTo(22));
    EXPECT_TRUE(share.canShareTo(23));
    EXPECT_FALSE(share.canShareTo(24)) << "QQ has no identifier";
    EXPECT_FALSE(share.canShareTo(6)) << "not an active platform";
}

TEST_F(ShareServiceTest, WithoutAKeySharingIsOffAndEveryShareFails)
{
    ShareService &share = ShareService::shared();
    // With an empty key, registration fails, yet share still reports an outcome through its
    // callback: Fail.
    EXPECT_FALSE(share.registerApp(QString(), {22}, {}));
    QList<ShareService::State> states;
    share.share(22, {{QStringLiteral("text"), QStringLiteral("hi")}}, [&](ShareService::State s) { states << s; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty(); }, 1000));
    EXPECT_EQ(states.first(), ShareService::State::Fail);
}

TEST_F(ShareServiceTest, ASharedContentEndsWithTheScriptedState)
{
    ShareService &share = ShareService::shared();
    share.registerApp(QStringLiteral("k"), {22}, [](int, ShareService::Connection &c) { c.appId = QStringLiteral("id"); });
    // The scripted state applies to the next share, and shareRequests keeps the content that was
    // passed in.
    share.setNextShareState(ShareService::State::Cancel);
    QList<ShareService::State> states;
    share.share(22, {{QStringLiteral("title"), QStringLiteral("邀请")}}, [&](ShareService::State s) { states << s; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty(); }, 1000));
    EXPECT_EQ(states.first(), ShareService::State::Cancel);
    ASSERT_EQ(share.shareRequests().size(), 1);
    EXPECT_EQ(share.shareRequests().first().content.value(QStringLiteral("title")).toString(), QStringLiteral("邀请"));
}

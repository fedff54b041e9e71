#include "platform/PushService.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class PushServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { PushService::shared().reset(); }
    void TearDown() override { PushService::shared().reset(); }
};
} // namespace

TEST_F(PushServiceTest, WithoutAKeyTheServiceStaysOffButAliasesAreKept)
{
    PushService &push = PushService::shared();
    EXPECT_FALSE(push.start(QString()));
    EXPECT_FALSE(push.isStarted());
    push.setAlias(QStringLiteral("13800000000"), QStringLiteral("PMQ_User"));
    push.setAlias(QStringLiteral("un_valid_Alias"), QStringLiteral("PMQ_User"));
    EXPECT_EQ(push.alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_EQ(push.aliasType(), QStringLiteral("PMQ_User"));
    EXPECT_EQ(push.aliasHistory().size(), 2);
}

TEST_F(PushServiceTest, RegistrationIsAnsweredLaterWithTheScriptedTokenOrAFailure)
{
    PushService &push = PushService::shared();
    QSignalSpy tokens(&push, &PushService::deviceTokenArrived);
    QSignalSpy failures(&push, &PushService::registrationFailed);

    push.registerForRemoteNotifications(PushService::Badge | PushService::Sound | PushService::Alert, {});
    EXPECT_EQ(failures.count(), 0) << "the phone answers after the call";
    ASSERT_TRUE(failures.wait(1000));
    EXPECT_EQ(tokens.count(), 0);
    EXPECT_EQ(push.requestedTypes(), 7);

    push.setRegistrationAnswer(QByteArray("token-bytes"));
    push.registerForRemoteNotifications(7, {});
    ASSERT_TRUE(tokens.wait(1000));
    EXPECT_EQ(tokens.first().first().toByteArray(), QByteArray("token-bytes"));
}

TEST_F(PushServiceTest, BadgeAndLocalNotificationsCanBeCleared)
{
    PushService &push = PushService::shared();
    push.setBadgeNumber(3);
    push.scheduleLocalNotification({{QStringLiteral("alertBody"), QStringLiteral("x")}});
    EXPECT_EQ(push.localNotifications().size(), 1);
    push.setBadgeNumber(0);
    push.cancelAllLocalNotifications();
    EXPECT_EQ(push.badgeNumber(), 0);
    EXPECT_TRUE(push.localNotifications().isEmpty());
}

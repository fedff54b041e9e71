/*
 * Tests the shared PushService and how it hands its results to the application delegate. SetUp
 * resets the service and installs a RecordingDelegate on the shared Application, which collects
 * registration tokens and failures. TearDown detaches the delegate and resets the service again.
 * Starting with an empty key must fail while aliases are still recorded. A scripted registration
 * answer must reach the delegate only after a real window has shown its first frame, and a null
 * answer must arrive as a failure.
 */
#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"
#include "platform/FirstFrame.h"
#include "platform/PushService.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Appends each token or failure message in arrival order.
struct RecordingDelegate : ApplicationDelegate
{
    void didRegisterForRemoteNotifications(const QByteArray &token) override { tokens << token; }
    void didFailToRegisterForRemoteNotifications(const QString &error) override { failures << error; }
    QList<QByteArray> tokens;
    QStringList failures;
};

class PushServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PushService::shared().reset();
        recorder = new RecordingDelegate;
        Application::shared().setDelegate(recorder);
    }
    void TearDown() override
    {
        Application::shared().setDelegate(nullptr);
        PushService::shared().reset();
    }
    RecordingDelegate *recorder = nullptr;
};

} // namespace

TEST_F(PushServiceTest, WithoutAKeyTheServiceStaysOffButAliasesAreKept)
{
    PushService &push = PushService::shared();
    EXPECT_FALSE(push.start(QString()));
    EXPECT_FALSE(push.isStarted());
    // The last setAlias wins for alias and aliasType, while the history keeps both calls even
    // though the service never started.
    push.setAlias(QStringLiteral("13800000000"), QStringLiteral("PMQ_User"));
    push.setAlias(QStringLiteral("un_valid_Alias"), QStringLiteral("PMQ_User"));
    EXPECT_EQ(push.alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_EQ(push.aliasType(), QStringLiteral("PMQ_User"));
    EXPECT_EQ(push.aliasHistory().size(), 2);
}

TEST_F(PushServiceTest, RegistrationAsksThePhoneAndTheTokenReachesTheDelegateAfterTheFirstFrame)
{
    // Re-arms the first-frame gate so this test sees delivery held back until a window is shown.
    FirstFrame::restart();
    PushService &push = PushService::shared();
    push.setRegistrationAnswer(QByteArray("token-bytes"));
    // The same three flags are passed later as the plain value 7, which requestedTypes reports for
    // this combination.
    push.registerForRemoteNotifications(PushService::Badge | PushService::Sound | PushService::Alert, {});
    EXPECT_TRUE(recorder->tokens.isEmpty()) << "the phone answers after the call";
    EXPECT_EQ(push.requestedTypes(), 7);
    EXPECT_TRUE(Application::shared().isRegisteredForRemoteNotifications());
    // One pass of the event loop is not enough, because delivery waits for the first frame and not
    // merely for the loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder->tokens.isEmpty()) << "nor before the first frame is out";
    // Showing any top-level widget produces the first frame that releases the queued token.
    QWidget window;
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->tokens.isEmpty(); }, 1000));
    EXPECT_EQ(recorder->tokens.first(), QByteArray("token-bytes"));

    // A null answer takes the failure path, and the token count stays at one.
    push.setRegistrationAnswer(std::nullopt);
    push.registerForRemoteNotifications(7, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->failures.isEmpty(); }, 1000));
    EXPECT_EQ(recorder->tokens.size(), 1);
}

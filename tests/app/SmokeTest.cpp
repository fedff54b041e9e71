#include "AppTestFixture.h"

#include "SampleServer.h"

#include "core/StringUtil.h"
#include "discovery/MainViewController.h"
#include "net/BaseNetApi.h"
#include "net/LoginNetApi.h"

#include <QProcess>
#include <QProcessEnvironment>

#ifndef PMQ_CLIENT_EXECUTABLE
#define PMQ_CLIENT_EXECUTABLE ""
#endif

namespace {

// The client pointed at the sample server as run.sh does it.
class SmokeTest : public AppTestFixture
{
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        ASSERT_TRUE(server.start("127.0.0.1", 0));
        AppSettings &settings = AppSettings::shared();
        const QString host = QString::fromStdString(server.baseAddress());
        settings.setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        settings.setValue(AppSettings::kBaseUrl, QString::fromStdString(server.apiBaseUrl()));
        settings.setValue(AppSettings::kWebHost, host);
        settings.setValue(AppSettings::kAdUrl, host + QStringLiteral("/welcome.png"));
    }
    void TearDown() override
    {
        AppTestFixture::TearDown();
        BaseNetApi::setBaseUrl(AppSettings::shared().baseUrl());
        server.stop();
    }

    SampleServer server;
};

} // namespace

TEST_F(SmokeTest, TheClientStartsOnTheSampleServerShowsTheShellAndSignsIn)
{
    launchAgain();
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    ASSERT_TRUE(shell());
    EXPECT_TRUE(shownStack()->topViewController()->view()->isVisible());
    EXPECT_TRUE(qobject_cast<MainViewController *>(shownStack()->topViewController()));
    EXPECT_EQ(BaseNetApi::baseUrl(), QString::fromStdString(server.apiBaseUrl()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate->lunchView()->isVisible(); }, 2000));

    LoginNetApi login(QStringLiteral("13800138000"), StringUtil::getmd5WithString(QStringLiteral("123456")));
    bool done = false;
    login.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, [&](BaseNetApi *) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_TRUE(login.isCorrectResult()) << login.responseString().toStdString();
    ASSERT_TRUE(login.getUserInfo());
    EXPECT_EQ(login.getUserInfo()->phone(), QStringLiteral("13800138000"));
}

TEST_F(SmokeTest, TheClientProgramPaintsItsFirstFrameAgainstTheSampleServer)
{
    const QString program = QStringLiteral(PMQ_CLIENT_EXECUTABLE);
    if (program.isEmpty())
        GTEST_SKIP() << "the client program is not known to this build";
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString host = QString::fromStdString(server.baseAddress());
    env.insert(QStringLiteral("PMQ_BASE_URL"), QString::fromStdString(server.apiBaseUrl()));
    env.insert(QStringLiteral("PMQ_WEB_HOST"), host);
    env.insert(QStringLiteral("PMQ_AD_URL"), host + QStringLiteral("/welcome.png"));
    env.insert(QStringLiteral("PMQ_ALLOW_PLAIN_HTTP"), QStringLiteral("true"));
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    ASSERT_TRUE(client.waitForFinished(20000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_TRUE(client.readAllStandardOutput().contains("first-frame"));
}

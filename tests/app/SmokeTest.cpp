#include "AppTestFixture.h"

#include "SampleServer.h"

#include "core/StringUtil.h"
#include "discovery/MainViewController.h"
#include "net/BaseNetApi.h"
#include "net/LoginNetApi.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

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

    // The environment run.sh gives the client, plus `extra`.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString host = QString::fromStdString(server.baseAddress());
        env.insert(QStringLiteral("PMQ_BASE_URL"), QString::fromStdString(server.apiBaseUrl()));
        env.insert(QStringLiteral("PMQ_WEB_HOST"), host);
        env.insert(QStringLiteral("PMQ_AD_URL"), host + QStringLiteral("/welcome.png"));
        env.insert(QStringLiteral("PMQ_ALLOW_PLAIN_HTTP"), QStringLiteral("true"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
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
    QProcessEnvironment env = clientEnvironment();
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    ASSERT_TRUE(client.waitForFinished(20000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_TRUE(client.readAllStandardOutput().contains("first-frame"));
}

// A fresh machine runs the README's commands as root, where the web engine's sandbox cannot
// start: the client must turn it off by itself, or the first web page ends the whole program.
TEST_F(SmokeTest, AsRootTheClientOpensTheCommunityPageWithoutBeingToldToDropTheSandbox)
{
    const QString program = QStringLiteral(PMQ_CLIENT_EXECUTABLE);
    if (program.isEmpty())
        GTEST_SKIP() << "the client program is not known to this build";
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a run as root shows this";
    QProcess client;
    QProcessEnvironment env = clientEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_COMMUNITY_PAGE"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    ASSERT_TRUE(client.waitForFinished(60000));
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    const QString log = QString::fromUtf8(client.readAllStandardError());
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << log.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("community-page: loaded 圈子"))) << out.toStdString() << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("sandbox is turned off")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("--no-sandbox"))) << log.toStdString();
}

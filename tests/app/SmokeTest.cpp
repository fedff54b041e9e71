/*
 * Runs the client against a local SampleServer in two ways: in the test process, where SetUp
 * writes the server's addresses into AppSettings and a test relaunches the app to read them, and
 * as a child QProcess whose PMQ_ variables clientEnvironment builds the same way. The
 * child-process tests set a PMQ_EXIT_AFTER_ variable so the client quits on its own, then check
 * its exit code, stdout and stderr. runShSettings parses the settings file whose path is compiled
 * in, and any test needing the client program skips when PMQ_CLIENT_EXECUTABLE is empty. TearDown
 * re-syncs BaseNetApi's base URL before the server stops.
 */
#include "AppTestFixture.h"

#include "SampleServer.h"

#include "core/QVH5ViewController.h"
#include "core/QVPublishViewController.h"
#include "core/StringUtil.h"
#include "discovery/MainViewController.h"
#include "net/BaseNetApi.h"
#include "net/LoginNetApi.h"
#include "platform/ActionSheet.h"
#include "platform/WebView.h"

#include "support/ScreenDriver.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#ifndef PMQ_CLIENT_EXECUTABLE
// Left empty when the build names no program, which makes every test that starts the client end in
// GTEST_SKIP.
#define PMQ_CLIENT_EXECUTABLE ""
#endif
#ifndef PMQ_SAMPLE_SETTINGS_FILE
// An empty path makes the open fail, so runShSettings returns an empty map and the run.sh tests
// fail their first assertion.
#define PMQ_SAMPLE_SETTINGS_FILE ""
#endif

namespace {

// The variables run.sh hands the client from scripts/sample-settings.env, by name.
QMap<QString, QString> runShSettings()
{
    QMap<QString, QString> settings;
    // A missing or unreadable file gives an empty map rather than an error; callers assert
    // non-empty.
    QFile file(QStringLiteral(PMQ_SAMPLE_SETTINGS_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return settings;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // equals is -1 when there is no '=', so the equals <= 0 test below drops both lines
        // without one and lines such as "=x" with an empty name.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        // Splits at the first '=' only, so "PMQ_A=b=c" gives name "PMQ_A" and value "b=c"; quotes
        // are kept, and a repeated name keeps its last value.
        settings.insert(line.left(equals), line.mid(equals + 1));
    }
    return settings;
}

// The settings key of a PMQ_<KEY> variable.
QString settingKey(const QString &variable)
{
    // Drops the four characters of "PMQ_" and lower-cases the rest, so "PMQ_WEB_HOST" becomes
    // "web_host"; the prefix is not checked, and a name of four characters or fewer gives an empty
    // key.
    return variable.mid(4).toLower();
}

// Every setting that turns an outside service's stand-in on.
const QStringList kServiceKeys = {AppSettings::kCrashReporterAppId, AppSettings::kPushAppKey,
                                  AppSettings::kShareAppKey,         AppSettings::kQQAppId,
                                  AppSettings::kQQAppKey,            AppSettings::kWeChatAppId,
                                  AppSettings::kWeChatAppSecret,     AppSettings::kWeChatMchId,
                                  AppSettings::kWeChatApiKey};

// The client pointed at the sample server as run.sh does it.
class SmokeTest : public AppTestFixture
{
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        // Port 0 is passed, so every address below is read back from the server only after start.
        ASSERT_TRUE(server.start("127.0.0.1", 0));
        AppSettings &settings = AppSettings::shared();
        const QString host = QString::fromStdString(server.baseAddress());
        // These values take effect in-process only through a later launchAgain or launch, which
        // each test here calls itself.
        settings.setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        settings.setValue(AppSettings::kBaseUrl, QString::fromStdString(server.apiBaseUrl()));
        settings.setValue(AppSettings::kWebHost, host);
        settings.setValue(AppSettings::kAdUrl, host + QStringLiteral("/welcome.png"));
    }
    void TearDown() override
    {
        AppTestFixture::TearDown();
        // Runs after the fixture's own teardown, so BaseNetApi's process-wide base URL follows
        // AppSettings again and no longer points at this test's server, which stops next.
        BaseNetApi::setBaseUrl(AppSettings::shared().baseUrl());
        server.stop();
    }

    // The environment run.sh gives the client, plus `extra`.
    QProcessEnvironment clientEnvironment() const
    {
        // Starts from the test runner's environment, so inherited variables reach the client
        // unless a test removes them, as the sandbox and engine-log tests do.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString host = QString::fromStdString(server.baseAddress());
        env.insert(QStringLiteral("PMQ_BASE_URL"), QString::fromStdString(server.apiBaseUrl()));
        env.insert(QStringLiteral("PMQ_WEB_HOST"), host);
        env.insert(QStringLiteral("PMQ_AD_URL"), host + QStringLiteral("/welcome.png"));
        env.insert(QStringLiteral("PMQ_ALLOW_PLAIN_HTTP"), QStringLiteral("true"));
        // The child draws offscreen, so it needs no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A sanitized client shows web pages too: the engine's own frees are let through there
        // as in this binary (see WebEngineAsanDefaults.cpp).
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":new_delete_type_mismatch=0"));
        return env;
    }

    // One server per test: started in SetUp, stopped last in TearDown.
    SampleServer server;
};

} // namespace

TEST_F(SmokeTest, TheClientStartsOnTheSampleServerShowsTheShellAndSignsIn)
{
    // Relaunch so the app reads the server addresses SetUp just stored.
    launchAgain();
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    ASSERT_TRUE(shell());
    EXPECT_TRUE(shownStack()->topViewController()->view()->isVisible());
    EXPECT_TRUE(qobject_cast<MainViewController *>(shownStack()->topViewController()));
    EXPECT_EQ(BaseNetApi::baseUrl(), QString::fromStdString(server.apiBaseUrl()));
    // The launch advertisement has to go within 2 s, or the test fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate->lunchView()->isVisible(); }, 2000));

    // The password is sent as the MD5 digest of the plain text, hashed by the same StringUtil
    // helper the app uses.
    LoginNetApi login(QStringLiteral("13800138000"), StringUtil::getmd5WithString(QStringLiteral("123456")));
    bool done = false;
    // Both callbacks set done, so a failed request ends the wait too; isCorrectResult then tells
    // success from failure and prints the response.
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
    // Asks the client to quit after painting once; it reports this by printing "first-frame" on
    // stdout, checked below.
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    // waitForFinished fails if the client is still running after 20 s, which also catches a start
    // failure.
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
    // The condition exists only for an effective user id of 0, so other users skip.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a run as root shows this";
    QProcess client;
    QProcessEnvironment env = clientEnvironment();
    // Both variables are removed so that only the client itself can turn the sandbox off.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_COMMUNITY_PAGE"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    // 60 s, since loading a web page takes far longer than a first frame.
    ASSERT_TRUE(client.waitForFinished(60000));
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    const QString log = QString::fromUtf8(client.readAllStandardError());
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << log.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("community-page: loaded 圈子"))) << out.toStdString() << log.toStdString();
    // Exactly one notice from the client: none means the sandbox was not turned off, two means it
    // was reported twice.
    EXPECT_EQ(log.count(QStringLiteral("sandbox is turned off")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Sandboxing disabled"))) << "the engine's own notice repeats it: " << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("--no-sandbox"))) << log.toStdString();
}

namespace {

// One case of the console test: name becomes the test's name, environment is added to the client's
// environment, and reported and notReported are searched in stderr.
struct EngineLogCase
{
    const char *name;
    QMap<QString, QString> environment;
    // What the engine's report of its set-up at the first page shows: nothing when it is quiet.
    QString reported;
    // A switch the report must not list.
    QString notReported = QString();
};

// Adds no members: the parameter feeds the SmokeTest fixture's client runs.
class EngineLogTest : public SmokeTest, public ::testing::WithParamInterface<EngineLogCase>
{
};

} // namespace

// The console of run.sh must show the sample server's SMS codes: the web engine keeps its own log
// to fatal errors unless the user chose otherwise, and the client's own lines stay.
TEST_P(EngineLogTest, TheCommunityPageLeavesTheConsoleToTheClientUnlessTheUserAskedForTheEnginesLog)
{
    const QString program = QStringLiteral(PMQ_CLIENT_EXECUTABLE);
    if (program.isEmpty())
        GTEST_SKIP() << "the client program is not known to this build";
    QProcess client;
    QProcessEnvironment env = clientEnvironment();
    // The user's own logging and engine settings are cleared, so only a case's environment can
    // turn the engine's log on.
    for (const char *name : {"QTWEBENGINE_CHROMIUM_FLAGS", "QT_LOGGING_RULES", "QT_LOGGING_CONF"})
        env.remove(QString::fromLatin1(name));
    for (auto it = GetParam().environment.cbegin(); it != GetParam().environment.cend(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_COMMUNITY_PAGE"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    ASSERT_TRUE(client.waitForFinished(60000));
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    const QString log = QString::fromUtf8(client.readAllStandardError());
    // ASSERT, not EXPECT: without the page the log checks below would prove nothing.
    ASSERT_TRUE(out.contains(QStringLiteral("community-page: loaded"))) << out.toStdString() << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("pmq.webview: web engine module loaded"))) << log.toStdString();
    // An empty reported means the engine must stay silent: neither its context category nor its
    // "Init Parameters" report may show.
    if (GetParam().reported.isEmpty()) {
        EXPECT_FALSE(log.contains(QStringLiteral("qt.webenginecontext"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Init Parameters"))) << log.toStdString();
    } else {
        EXPECT_TRUE(log.contains(GetParam().reported)) << log.toStdString();
    }
    if (!GetParam().notReported.isEmpty()) {
        EXPECT_FALSE(log.contains(GetParam().notReported)) << log.toStdString();
    }
}

// Three cases: nothing set keeps the engine quiet; asking for the report shows the client's own
// "log-level 3"; a user's --log-level=1 must appear as "log-level 1" with no "log-level 3" beside
// it.
INSTANTIATE_TEST_SUITE_P(
    Consoles, EngineLogTest,
    ::testing::Values(
        EngineLogCase{"NothingSet", {}, QString()},
        // The report lists the engine's switches: the client's log level is among them.
        EngineLogCase{"EngineReportAskedFor",
                      {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=true")}},
                      QStringLiteral("log-level 3")},
        EngineLogCase{"EngineFlagsOfTheUsersOwn",
                      {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=true")},
                       {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--log-level=1")}},
                      QStringLiteral("log-level 1"), QStringLiteral("log-level 3")}),
    [](const ::testing::TestParamInfo<EngineLogCase> &info) { return std::string(info.param.name); });

// run.sh gives every stand-in a made-up key: each service is on, and no value reaches the log.
TEST_F(SmokeTest, RunShTurnsEveryStandInOnWithoutLoggingAKey)
{
    // The settings file is checked before the skip below, so these checks run even without a
    // client program.
    const QMap<QString, QString> settings = runShSettings();
    ASSERT_FALSE(settings.isEmpty()) << PMQ_SAMPLE_SETTINGS_FILE;
    for (const QString &key : kServiceKeys)
        EXPECT_FALSE(settings.value(QStringLiteral("PMQ_") + key.toUpper()).isEmpty()) << key.toStdString();
    EXPECT_EQ(settings.value(QStringLiteral("PMQ_WECHAT_API_KEY")).size(), 32) << "a merchant key has 32 characters";

    const QString program = QStringLiteral(PMQ_CLIENT_EXECUTABLE);
    if (program.isEmpty())
        GTEST_SKIP() << "the client program is not known to this build";
    QProcess client;
    QProcessEnvironment env = clientEnvironment();
    // Added on top of clientEnvironment, so a file entry with the same name replaces that server
    // address.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("PMQ_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(program, {});
    ASSERT_TRUE(client.waitForFinished(20000));
    EXPECT_EQ(client.exitCode(), 0);
    // stderr and stdout are joined, so a key printed to either stream is caught.
    const QString log = QString::fromUtf8(client.readAllStandardError() + client.readAllStandardOutput());
    // " off: " in the log is taken to mean some service was reported off.
    EXPECT_FALSE(log.contains(QStringLiteral(" off: "))) << log.toStdString();
    for (const QString &key : kServiceKeys) {
        const QString value = settings.value(QStringLiteral("PMQ_") + key.toUpper());
        EXPECT_FALSE(log.contains(value)) << key.toStdString() << " is logged";
    }
}

// What a user of run.sh meets on the community tab: the page, its share button, the share sheet
// listing the platforms, and the post page behind it.
TEST_F(SmokeTest, WithRunShsSettingsTheCommunityPageSharesToEveryPlatform)
{
    const QMap<QString, QString> settings = runShSettings();
    ASSERT_FALSE(settings.isEmpty());
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        AppSettings::shared().setValue(settingKey(it.key()), it.value());
    launchAgain();
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    ScreenDriver driver(delegate->window());
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !delegate->lunchView()->isVisible(); }));

    tapItem(TabBarViewController::Community);
    QVH5ViewController *page = nullptr;
    // spinUntil keeps the event loop running for up to 15 s until a web page is on top, done
    // loading and at full progress; page stays set for later steps.
    ASSERT_TRUE(ScreenDriver::spinUntil([&] {
        page = qobject_cast<QVH5ViewController *>(shownStack()->topViewController());
        return page && page->webView() && !page->webView()->isLoading() && page->webView()->progress() >= 1.0;
    }, 15000));
    ASSERT_TRUE(ScreenDriver::spinUntil([&] { return page->title() == QStringLiteral("圈子"); }));
    ASSERT_TRUE(driver.waitForShown(QStringLiteral("h5Share")));
    driver.screenshot(QStringLiteral("web-page-share-button"));

    ASSERT_TRUE(driver.tap(QStringLiteral("h5Share")));
    ActionSheet *sheet = ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    // Four buttons in this order, the last being cancel; the comparison checks both titles and
    // order.
    EXPECT_EQ(sheet->buttonTitles(),
              (QStringList{QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("QQ好友"),
                           QStringLiteral("取消")}));
    // The post page must be pushed onto the shown stack before the sheet is photographed.
    ASSERT_TRUE(ScreenDriver::spinUntil([&] { return qobject_cast<QVPublishViewController *>(shownStack()->topViewController()); }));
    // Let the push animation end before the picture is taken.
    ScreenDriver::processEvents(400);
    driver.screenshot(QStringLiteral("share-sheet-platforms"));

    // Tapping the first platform must record a request in ShareService; the last request must name
    // the WeChat session platform.
    ASSERT_TRUE(driver.tapAlertButton(QStringLiteral("微信好友")));
    ASSERT_TRUE(ScreenDriver::spinUntil([] { return !ShareService::shared().shareRequests().isEmpty(); }));
    EXPECT_EQ(ShareService::shared().shareRequests().last().platform, int(ShareService::WeChatSession));
}

/*
 * Exercises the process-wide AppSettings object. Each test points PMQ_SETTINGS at a JSON file in a
 * temporary directory, or at a file that does not exist, then calls reload() and checks the
 * resulting values, the server URL checks and the problems list. Environment variables override
 * file values. The fixture unsets them and reloads in TearDown, so the next test starts without
 * this test's overrides. One test captures log output through a message handler, and a
 * parameterised suite checks which URL schemes isAllowedServerUrl accepts.
 */
#include "platform/AppSettings.h"
#include "platform/Application.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Messages collected while the handler is installed. This is global because a QtMessageHandler is
// a plain function pointer and cannot carry state of its own.
QStringList g_log;

// Keeps only the message text, so the test can search every line logged during reload for the
// marker value.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log << message;
}

// Points the settings at a file of this test and puts everything back afterwards.
class AppSettingsTest : public ::testing::Test
{
protected:
    // Unsets every variable the tests may set, then reloads so the shared instance is rebuilt
    // without this test's file, environment or setValue changes.
    void TearDown() override
    {
        for (const char *name : {"PMQ_SETTINGS", "PMQ_BASE_URL", "PMQ_ALLOW_PLAIN_HTTP", "PMQ_WECHAT_APP_ID"})
            qunsetenv(name);
        AppSettings::shared().reload();
    }

    // Writes the text to settings.json in the temporary directory, replacing any earlier content,
    // and points PMQ_SETTINGS at it. Settings only see the file after the next reload().
    QString writeFile(const QByteArray &text)
    {
        const QString path = m_dir.path() + QStringLiteral("/settings.json");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        file.close();
        qputenv("PMQ_SETTINGS", path.toUtf8());
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

// A path in the empty temporary directory names a file that cannot be read. Only built-in values
// remain, and that single failure is the one entry in problems().
TEST_F(AppSettingsTest, BuiltInDefaultsUseHttpsAndLeaveEveryServiceKeyEmpty)
{
    qputenv("PMQ_SETTINGS", (m_dir.path() + QStringLiteral("/absent.json")).toUtf8());
    AppSettings &settings = AppSettings::shared();
    settings.reload();
    EXPECT_EQ(settings.baseUrl(), AppSettings::kDefaultBaseUrl);
    EXPECT_TRUE(settings.baseUrl().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(settings.baseUrl().endsWith(QStringLiteral("/pmq/app/v3/")));
    EXPECT_FALSE(settings.allowPlainHttp());
    // None of the nine service keys has a built-in value, so hasValue is false for each when no
    // file or environment supplies them.
    for (const QString &key : {AppSettings::kCrashReporterAppId, AppSettings::kPushAppKey, AppSettings::kShareAppKey,
                               AppSettings::kQQAppId, AppSettings::kQQAppKey, AppSettings::kWeChatAppId,
                               AppSettings::kWeChatAppSecret, AppSettings::kWeChatMchId, AppSettings::kWeChatApiKey})
        EXPECT_FALSE(settings.hasValue(key)) << key.toStdString();
    EXPECT_EQ(settings.problems().size(), 1) << "a named file that cannot be read is reported";
}

TEST_F(AppSettingsTest, FileValuesAreReadAndTheEnvironmentWins)
{
    const QString path = writeFile(R"({"base_url": "https://api.test/pmq/app/v3", "web_host": "https://web.test/",
                                       "wechat_app_id": "wxfile", "allow_plain_http": false})");
    // The file says wxfile and the environment says wxenv. Reading back wxenv shows that the
    // environment overrides the file, while the file's other values still apply.
    qputenv("PMQ_WECHAT_APP_ID", "wxenv");
    AppSettings &settings = AppSettings::shared();
    settings.reload();
    EXPECT_EQ(settings.fileName(), path);
    EXPECT_EQ(settings.baseUrl(), QStringLiteral("https://api.test/pmq/app/v3/")) << "a trailing slash is added";
    EXPECT_EQ(settings.webHost(), QStringLiteral("https://web.test"));
    EXPECT_EQ(settings.value(AppSettings::kWeChatAppId), QStringLiteral("wxenv"));
    EXPECT_TRUE(settings.problems().isEmpty());
}

TEST_F(AppSettingsTest, TheHotlineIsASettingWithABuiltInNumber)
{
    qputenv("PMQ_SETTINGS", (m_dir.path() + QStringLiteral("/absent.json")).toUtf8());
    AppSettings &settings = AppSettings::shared();
    settings.reload();
    EXPECT_EQ(settings.servicePhone(), AppSettings::kDefaultServicePhone);
    // Spaces around the file value are trimmed when it is read.
    writeFile(R"({"service_phone": " 0539-8123456 "})");
    settings.reload();
    EXPECT_EQ(settings.servicePhone(), QStringLiteral("0539-8123456"));
    // setValue changes the live value without a reload. An empty string falls back to
    // kDefaultServicePhone rather than giving an empty hotline.
    settings.setValue(AppSettings::kServicePhone, QString());
    EXPECT_EQ(settings.servicePhone(), AppSettings::kDefaultServicePhone) << "an empty setting keeps the built-in number";
}

TEST_F(AppSettingsTest, TheNotificationAnswerSettingIsWhatThePhonesUserAllows)
{
    qputenv("PMQ_SETTINGS", (m_dir.path() + QStringLiteral("/absent.json")).toUtf8());
    AppSettings &settings = AppSettings::shared();
    settings.reload();
    Application &phone = Application::shared();
    // Clears any scripted answer first, so the kNotificationAnswer setting alone decides what
    // registerUserNotificationSettings grants.
    phone.setUserNotificationAnswer(std::nullopt);
    phone.registerUserNotificationSettings(7);
    EXPECT_EQ(phone.currentUserNotificationTypes(), 7) << "no setting: all that is asked";
    settings.setValue(AppSettings::kNotificationAnswer, QStringLiteral("0"));
    phone.registerUserNotificationSettings(7);
    EXPECT_EQ(phone.currentUserNotificationTypes(), 0);
    // The setting behaves as a mask on what is asked: 10 & 7 = 2 (1010 & 0111 = 0010). Only a type
    // that is both asked for and allowed is granted.
    settings.setValue(AppSettings::kNotificationAnswer, QStringLiteral("10"));
    phone.registerUserNotificationSettings(7);
    EXPECT_EQ(phone.currentUserNotificationTypes(), 2) << "only what is asked";
    // A test's scripted answer comes first.
    phone.setUserNotificationAnswer(4);
    phone.registerUserNotificationSettings(7);
    EXPECT_EQ(phone.currentUserNotificationTypes(), 4);
    // Resets the scripted answer and the granted types, since Application::shared() outlives this
    // test and the fixture's TearDown only touches AppSettings.
    phone.setUserNotificationAnswer(std::nullopt);
    phone.setUserNotificationTypes(0);
}

TEST_F(AppSettingsTest, PlainHttpNeedsTheExplicitSwitch)
{
    // An http base URL without the switch is refused. The default is kept, and the one problem
    // names allow_plain_http, pointing at the setting that would permit it.
    writeFile(R"({"base_url": "http://127.0.0.1:8080/pmq/app/v3/"})");
    AppSettings &settings = AppSettings::shared();
    settings.reload();
    EXPECT_EQ(settings.baseUrl(), AppSettings::kDefaultBaseUrl);
    ASSERT_EQ(settings.problems().size(), 1);
    EXPECT_TRUE(settings.problems().first().contains(QStringLiteral("allow_plain_http")));

    // The environment turns the switch on. After reload the same file's http URL is accepted, and
    // so is another http server URL.
    qputenv("PMQ_ALLOW_PLAIN_HTTP", "1");
    settings.reload();
    EXPECT_EQ(settings.baseUrl(), QStringLiteral("http://127.0.0.1:8080/pmq/app/v3/"));
    EXPECT_TRUE(settings.isAllowedServerUrl(QUrl(QStringLiteral("http://127.0.0.1/"))));
}

TEST_F(AppSettingsTest, ABrokenFileFallsBackToTheBuiltInSettings)
{
    // Unparsable JSON discards the whole file. fileName() is then empty and exactly one problem is
    // recorded.
    writeFile("{ not json");
    AppSettings &settings = AppSettings::shared();
    settings.reload();
    EXPECT_EQ(settings.baseUrl(), AppSettings::kDefaultBaseUrl);
    EXPECT_EQ(settings.problems().size(), 1);
    EXPECT_TRUE(settings.fileName().isEmpty());

    // Valid JSON whose base_url is not a URL also leaves the default in place.
    writeFile(R"({"base_url": "not a url at all"})");
    settings.reload();
    EXPECT_EQ(settings.baseUrl(), AppSettings::kDefaultBaseUrl);
}

TEST_F(AppSettingsTest, KeyValuesNeverReachTheLog)
{
    // The marker string appears both as a key value and inside a refused http base URL, and ad_url
    // uses ftp. Reload therefore has problems to report and logs something, as the non-empty check
    // below requires.
    writeFile(R"({"wechat_api_key": "S3CRET-KEY-VALUE", "base_url": "http://S3CRET-KEY-VALUE.test/", "ad_url": "ftp://x"})");
    g_log.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    AppSettings::shared().reload();
    qInstallMessageHandler(previous);
    EXPECT_FALSE(g_log.isEmpty());
    // Neither logged lines nor problems() may contain the marker, yet value() must still return it
    // unchanged.
    for (const QString &line : std::as_const(g_log))
        EXPECT_FALSE(line.contains(QStringLiteral("S3CRET"))) << line.toStdString();
    for (const QString &line : AppSettings::shared().problems())
        EXPECT_FALSE(line.contains(QStringLiteral("S3CRET"))) << line.toStdString();
    EXPECT_EQ(AppSettings::shared().value(AppSettings::kWeChatApiKey), QStringLiteral("S3CRET-KEY-VALUE"));
}

// One row of the scheme table: the URL, whether plain HTTP is switched on for it, and whether
// isAllowedServerUrl should accept it. The name becomes the test's suffix.
struct UrlCase
{
    const char *name;
    const char *url;
    bool plainHttpAllowed;
    bool accepted;
};

class ServerUrlTest : public ::testing::TestWithParam<UrlCase>
{
protected:
    // Reloads to drop the kAllowPlainHttp value that the test set through setValue.
    void TearDown() override { AppSettings::shared().reload(); }
};

TEST_P(ServerUrlTest, OnlyHttpsOrSwitchedOnHttp)
{
    const UrlCase &c = GetParam();
    // The check reflects setValue at once, without a reload.
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, c.plainHttpAllowed ? QStringLiteral("true") : QStringLiteral("false"));
    EXPECT_EQ(AppSettings::shared().isAllowedServerUrl(QUrl(QString::fromUtf8(c.url))), c.accepted);
}

// Scheme matching ignores case, so HTTPS is accepted. The switch only widens https to http: ftp
// and file stay refused even when it is on.
INSTANTIATE_TEST_SUITE_P(Schemes, ServerUrlTest,
                         ::testing::Values(UrlCase{"https", "https://a.test/", false, true},
                                           UrlCase{"httpOff", "http://a.test/", false, false},
                                           UrlCase{"httpOn", "http://a.test/", true, true},
                                           UrlCase{"upperCaseHttps", "HTTPS://a.test/", false, true},
                                           UrlCase{"ftpEvenWhenOn", "ftp://a.test/", true, false},
                                           UrlCase{"fileEvenWhenOn", "file:///etc/passwd", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

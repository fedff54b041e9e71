/*
 * Exercises the shared upload and download manager against a local sample server. Each fixture
 * test points the settings at that server and signs in the sample user by calling the server's
 * login handler directly. It then starts asynchronous transfers whose callbacks fill a
 * mutex-guarded Report, and the test thread polls that report with waitForReport before asserting.
 * Other suites check that unsafe object keys fail without storing anything, that token parsing
 * reads only the data object, that expiry needs more than five minutes of margin, and that the raw
 * storage routes refuse unsigned or climbing requests. SetUp and TearDown reset the signed-in user
 * and rebuild the client, so each test starts without a signed-in user and with a client built
 * from its own settings.
 */
#include "SampleServer.h"

#include "model/GlobalData.h"
#include "net/OSSManager.h"
#include "platform/AppSettings.h"
#include "platform/Dispatch.h"
#include "platform/Hud.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <optional>

namespace {

// The sample user's password is "123456".
const char kSamplePasswordMd5[] = "e14fcd72fc01736928c70c08a0328de5";

// Renders a 48x32 image of one color and encodes it as JPEG at quality 90 into memory. JPEG is
// lossy, so the round-trip test checks a pixel within a tolerance rather than exactly.
QByteArray jpegOf(const QColor &color)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return data;
}

// What the worker reported, read back on the test's thread.
struct Report
{
    // Taken by each callback before it writes and by waitForReport before it reads, because the
    // completions arrive on the storage client's worker while the test thread polls.
    std::mutex mutex;
    // Stays empty until a completion arrives; waitForReport treats has_value as the sign that the
    // transfer finished.
    std::optional<bool> success;
    QImage image;
    // Starts true, so an expectation of a worker-thread completion fails unless a callback
    // actually overwrites it.
    bool onMainThread = true;
    // Running total and expected size from the latest progress call; after the round trip both
    // must equal the payload size.
    qint64 lastTotal = 0;
    qint64 lastExpected = 0;
    int progressCalls = 0;
    // Counts completion calls, so the download-error test can prove that none arrived at all.
    int completions = 0;
};

class OSSManagerTest : public ::testing::Test
{
protected:
    // The server must be running before its URL is stored as the base URL. The self info is
    // cleared before the client is rebuilt from settings, so the new client is made with nobody
    // signed in.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kBaseUrl, QString::fromStdString(server.apiBaseUrl()));
        AppSettings::shared().setValue(OSSManager::kEndpointSetting, QString());
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        OSSManager::sharedManager()->initOSSClientWithEndPoint(OSSManager::endpointFromSettings());
        // Forgets earlier HUD texts so checks only see what this test produced.
        Hud::clearShownTexts();
    }

    // The client is rebuilt with an empty URL and the settings are reloaded, undoing what SetUp
    // wrote, before the server stops.
    void TearDown() override
    {
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
        OSSManager::sharedManager()->initOSSClientWithEndPoint(QUrl());
        AppSettings::shared().reload();
        server.stop();
    }

    // Calls the server's login handler directly instead of going over HTTP, and requires a success
    // value of "0". The data member is dumped to text and parsed again with Qt to build the
    // UserInfoModel that becomes the self info.
    void signInSampleUser()
    {
        const SampleApi::Json answer =
            server.api().handle("getUserLogin", {{"userName", "pmq_sample"}, {"userPassword", kSamplePasswordMd5}});
        ASSERT_EQ(answer.value("success", ""), "0");
        const QJsonObject data = QJsonDocument::fromJson(QByteArray::fromStdString(answer["data"].dump())).object();
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(data));
    }

    // Both callbacks capture the report by reference, so it must outlive the transfer; each test
    // keeps it on its stack and waits on it. The progress callback ignores its first argument and
    // keeps only the total and the expected size.
    static void upload(const QByteArray &data, const QString &key, Report &report)
    {
        OSSManager::sharedManager()->uploadObjectAsyncWithData(
            data, key,
            [&report](bool ok) {
                std::lock_guard lock(report.mutex);
                report.success = ok;
                report.onMainThread = Dispatch::isMainThread();
                ++report.completions;
            },
            [&report](qint64, qint64 total, qint64 expected) {
                std::lock_guard lock(report.mutex);
                report.lastTotal = total;
                report.lastExpected = expected;
                ++report.progressCalls;
            });
    }

    static void download(const QString &key, Report &report)
    {
        OSSManager::sharedManager()->downloadObjectAsyncWithFileName(key, [&report](bool ok, const QImage &image) {
            std::lock_guard lock(report.mutex);
            report.success = ok;
            report.image = image;
            report.onMainThread = Dispatch::isMainThread();
            ++report.completions;
        });
    }

    // Runs the Qt event loop through qWaitFor until a completion sets success or timeoutMs passes
    // (5000 by default). It returns false on timeout, which is the expected outcome in the
    // download-error test.
    static bool waitForReport(Report &report, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&report] {
                std::lock_guard lock(report.mutex);
                return report.success.has_value();
            },
            timeoutMs);
    }

    SampleServer server;
};

// After the upload the fake storage must hold exactly one object. Downloading the same key must
// then decode back to a 48x32 image whose pixel stays within 12 of the red 200 and green 30 that
// were written.
TEST_F(OSSManagerTest, AvatarUploadAndReadBackRoundTripOnTheWorker)
{
    signInSampleUser();
    const QByteArray jpeg = jpegOf(QColor(200, 30, 30));
    Report up;
    upload(jpeg, QStringLiteral("pmq_sample.png"), up);
    ASSERT_TRUE(waitForReport(up));
    EXPECT_TRUE(*up.success);
    EXPECT_FALSE(up.onMainThread) << "completions come on the storage client's worker";
    EXPECT_GE(up.progressCalls, 1);
    EXPECT_EQ(up.lastTotal, jpeg.size());
    EXPECT_EQ(up.lastExpected, jpeg.size());
    EXPECT_TRUE(QTest::qWaitFor([] { return !Hud::isVisible(); }, 3000)) << "the progress HUD is dismissed at the end";
    EXPECT_EQ(server.accountRoutes().storage().objectCount(), 1u);

    Report down;
    download(QStringLiteral("pmq_sample.png"), down);
    ASSERT_TRUE(waitForReport(down));
    EXPECT_TRUE(*down.success);
    EXPECT_FALSE(down.onMainThread);
    ASSERT_FALSE(down.image.isNull());
    EXPECT_EQ(down.image.size(), QSize(48, 32));
    const QColor pixel = down.image.pixelColor(10, 10);
    EXPECT_NEAR(pixel.red(), 200, 12);
    EXPECT_NEAR(pixel.green(), 30, 12);
}

// Stopping the server after sign-in makes the token request fail. The upload must still complete,
// reporting false, rather than stay silent.
TEST_F(OSSManagerTest, UploadFailsWhenTheTokenCannotBeFetched)
{
    signInSampleUser();
    server.stop();
    Report up;
    upload(jpegOf(Qt::blue), QStringLiteral("pmq_sample.png"), up);
    ASSERT_TRUE(waitForReport(up));
    EXPECT_FALSE(*up.success);
}

// An empty payload uploads successfully, but reading it back must report false and deliver a null
// image.
TEST_F(OSSManagerTest, AnObjectWithNoDataReportsNoAndNoImage)
{
    signInSampleUser();
    Report up;
    upload(QByteArray(), QStringLiteral("pmq_sample.png"), up);
    ASSERT_TRUE(waitForReport(up));
    ASSERT_TRUE(*up.success);
    Report down;
    download(QStringLiteral("pmq_sample.png"), down);
    ASSERT_TRUE(waitForReport(down));
    EXPECT_FALSE(*down.success);
    EXPECT_TRUE(down.image.isNull());
}

// An unknown key yields no completion at all, so the 700 ms wait times out and completions stays
// 0.
TEST_F(OSSManagerTest, ADownloadErrorReportsNothing)
{
    signInSampleUser();
    Report down;
    download(QStringLiteral("nobody_here.png"), down);
    EXPECT_FALSE(waitForReport(down, 700));
    EXPECT_EQ(down.completions, 0);
}

// Three uploads in order. With nobody signed in, the write is refused. After sign-in, a key for
// another user is refused, and a key matching the sample user's name succeeds, which shows that
// the client follows the sign-in.
TEST_F(OSSManagerTest, CredentialsLetAUserWriteOnlyItsOwnAvatar)
{
    Report anonymous;
    upload(jpegOf(Qt::green), QStringLiteral("pmq_sample.png"), anonymous);
    ASSERT_TRUE(waitForReport(anonymous));
    EXPECT_FALSE(*anonymous.success) << "nobody signed in: read-only credentials";

    signInSampleUser();
    Report other;
    upload(jpegOf(Qt::green), QStringLiteral("someone_else.png"), other);
    ASSERT_TRUE(waitForReport(other));
    EXPECT_FALSE(*other.success);

    Report own;
    upload(jpegOf(Qt::green), QStringLiteral("pmq_sample.png"), own);
    ASSERT_TRUE(waitForReport(own));
    EXPECT_TRUE(*own.success) << "a new client follows the sign-in";
}

struct KeyCase
{
    const char *name;
    const char *key;
};

// Reuses the whole fixture, so each bad key is tried with a signed-in user and a live server.
class OSSManagerKeyTest : public OSSManagerTest, public ::testing::WithParamInterface<KeyCase>
{
};

// Every key in the table, whether empty, a parent reference, nested, containing a backslash or
// containing a newline, must fail the upload and leave the storage with no objects.
TEST_P(OSSManagerKeyTest, KeysThatCouldLeaveTheBucketNeverReachAPath)
{
    signInSampleUser();
    Report up;
    upload(jpegOf(Qt::black), QString::fromUtf8(GetParam().key), up);
    ASSERT_TRUE(waitForReport(up));
    EXPECT_FALSE(*up.success);
    EXPECT_EQ(server.accountRoutes().storage().objectCount(), 0u);
}

// The naming lambda turns each case name into the test suffix, for example
// Keys/OSSManagerKeyTest.KeysThatCouldLeaveTheBucketNeverReachAPath/DotDot.
INSTANTIATE_TEST_SUITE_P(Keys, OSSManagerKeyTest,
                         ::testing::Values(KeyCase{"Empty", ""}, KeyCase{"DotDot", ".."}, KeyCase{"Climbing", "../pmq_sample.png"},
                                           KeyCase{"Nested", "a/pmq_sample.png"}, KeyCase{"Backslash", "..\\x.png"},
                                           KeyCase{"Control", "pmq\n.png"}),
                         [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// parseToken takes the four credential fields from the data object inside the reply envelope. A
// reply without data gives a token with empty fields rather than an error.
TEST(OSSManagerTokenTest, TokenIsReadFromDataWithoutTheEnvelope)
{
    const OssClient::FederationToken token = OSSManager::parseToken(
        R"({"success":"1","data":{"AccessKeyId":"id","AccessKeySecret":"secret","SecurityToken":"tok","Expiration":"2030-01-01T00:00:00Z"}})");
    EXPECT_EQ(token.accessKeyId, QStringLiteral("id"));
    EXPECT_EQ(token.accessKeySecret, QStringLiteral("secret"));
    EXPECT_EQ(token.securityToken, QStringLiteral("tok"));
    EXPECT_EQ(token.expirationTimeInGMTFormat, QStringLiteral("2030-01-01T00:00:00Z"));

    const OssClient::FederationToken empty = OSSManager::parseToken(R"({"success":"0"})");
    EXPECT_TRUE(empty.accessKeyId.isEmpty());
    EXPECT_TRUE(empty.securityToken.isEmpty());
}

// An expiry as the server may write it, and whether credentials with it still serve a transfer
// started at 08:00:00 UTC.
struct ExpiryCase
{
    const char *name;
    const char *expiration;
    bool usable;
};

// Lets gtest print a parameter by its case name in failure output instead of dumping the struct's
// bytes.
void PrintTo(const ExpiryCase &row, std::ostream *os)
{
    *os << row.name;
}

class TokenExpiryTest : public ::testing::TestWithParam<ExpiryCase>
{
};

// The clock is fixed at 08:00 UTC, and isUsableAt must demand strictly more than five minutes of
// life. So an expiry at 08:05:01Z passes and one at 08:05:00Z fails.
TEST_P(TokenExpiryTest, CredentialsServeOnlyWhenTheyLastFiveMinutesMore)
{
    OssClient::FederationToken token;
    token.expirationTimeInGMTFormat = QString::fromUtf8(GetParam().expiration);
    const QDateTime now(QDate(2026, 12, 15), QTime(8, 0), QTimeZone::utc());
    EXPECT_EQ(token.isUsableAt(now), GetParam().usable);
}

// The +08:00 rows show that offsets are converted: 16:05+08:00 is the same instant as 08:05Z and
// fails, while 16:06+08:00 is 08:06Z and passes. Text that is not a date, or an empty string,
// counts as unusable.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenExpiryTest,
    ::testing::Values(ExpiryCase{"FarAhead", "2030-01-01T00:00:00Z", true},
                      ExpiryCase{"JustOverFiveMinutes", "2026-12-15T08:05:01Z", true},
                      ExpiryCase{"ExactlyFiveMinutes", "2026-12-15T08:05:00Z", false},
                      ExpiryCase{"AnotherZoneSameMoment", "2026-12-15T16:05:00+08:00", false},
                      ExpiryCase{"AnotherZoneLater", "2026-12-15T16:06:00+08:00", true},
                      ExpiryCase{"Past", "2026-12-15T07:00:00Z", false},
                      ExpiryCase{"NotADate", "tomorrow", false},
                      ExpiryCase{"Empty", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

// tokenUrl appends the postImageOss path and a bucketName query to the stored base URL. The reload
// afterwards restores the settings changed here.
TEST(OSSManagerTokenTest, TokenUrlUsesTheStartUpRootNotTheRequestLayersSwitch)
{
    AppSettings::shared().setValue(AppSettings::kBaseUrl, QStringLiteral("https://api.example.org/pmq/app/v3/"));
    EXPECT_EQ(OSSManager::tokenUrl().toString(),
              QStringLiteral("https://api.example.org/pmq/app/v3/postImageOss?bucketName=pmq-header"));
    AppSettings::shared().reload();
}

// Talks to a fresh sample server over raw HTTP. An unsigned PUT must get 403, and both an encoded
// climb and a bare parent reference must not get 200. None of the three may store an object.
TEST(ObjectStorageRoutesTest, StorageRefusesUnsignedAndClimbingRequests)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result unsigned_ = client.Put("/oss/pmq-header/pmq_sample.png", "x", "image/jpeg");
    ASSERT_TRUE(unsigned_);
    EXPECT_EQ(unsigned_->status, 403);
    const httplib::Result climbing = client.Get("/oss/pmq-header/..%2F..%2Fetc%2Fpasswd");
    ASSERT_TRUE(climbing);
    EXPECT_NE(climbing->status, 200);
    const httplib::Result dots = client.Get("/oss/pmq-header/..");
    ASSERT_TRUE(dots);
    EXPECT_NE(dots->status, 200);
    EXPECT_EQ(server.accountRoutes().storage().objectCount(), 0u);
    server.stop();
}

// The callables are set inside a scope that ends before they are called. Calling them still adds 1
// and 10 to calls, giving 11, so the manager keeps its own copies. Setting nullptr clears them
// again.
TEST_F(OSSManagerTest, TheKeptBlocksAreCopiesOfWhatWasSet)
{
    int calls = 0;
    OSSManager *manager = OSSManager::sharedManager();
    EXPECT_FALSE(manager->block());
    EXPECT_FALSE(manager->progressBlock());
    {
        OSSManager::UploadCompletion done = [&calls](bool) { ++calls; };
        manager->setBlock(done);
        manager->setProgressBlock([&calls](qint64, qint64, qint64) { calls += 10; });
    }
    manager->block()(true);
    manager->progressBlock()(1, 1, 1);
    EXPECT_EQ(calls, 11) << "the copies outlive what they were made from";
    manager->setBlock(nullptr);
    manager->setProgressBlock(nullptr);
    EXPECT_FALSE(manager->block());
}

} // namespace

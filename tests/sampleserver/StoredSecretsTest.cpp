// What the state database's files give away when copied: no session id, payment token or
// password digest as the client sends them, whether made now or carried over from the older layout.
#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleDatabase.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef PMQ_SAMPLE_FIXTURES_DIR
#define PMQ_SAMPLE_FIXTURES_DIR ""
#endif

namespace {

using SampleAccount::kPhone;
using SampleAccount::kPasswordMd5;
using SampleAccount::kNewPasswordMd5;

using Json = SampleApi::Json;

const std::string kOtherPhone = "13605390618";

// A database of the older layout as the server of that layout left it: the sample user signed in
// (this session, made to live for a century) with its nickname changed, a balance payment, a
// UnionPay payment prepared with the balance's share and waiting for its notice (this id and
// this sheet token), and the other user's password changed to "654321".
const std::string kFixture = "sample-server-layout1.db";
const std::string kFixtureSession = "217724b693f7874e2006cf005d828d15";
const std::string kFixturePrepayId = "202612160722306775298";
const std::string kFixtureToken = "2558498494fe6524ce0551c789934dbd";
const std::string kFixtureNickName = "旧版里改过的名字";

std::filesystem::path folderOf(const QTemporaryDir &dir)
{
    return std::filesystem::path(dir.path().toStdString());
}

// Every byte of the database's files in `folder`: the file, its log and the log's index.
std::string databaseBytes(const std::filesystem::path &folder)
{
    std::string bytes;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(SampleDatabase::kFileName, 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

// The secrets of `secrets` that the files of `folder` hold as they are.
std::vector<std::string> secretsFound(const std::filesystem::path &folder, const std::vector<std::string> &secrets)
{
    const std::string bytes = databaseBytes(folder);
    std::vector<std::string> found;
    for (const std::string &secret : secrets) {
        if (bytes.find(secret) != std::string::npos)
            found.push_back(secret);
    }
    return found;
}

std::string sessionOf(const Json &login)
{
    return login["success"] == "0" ? login["data"]["sessionId"].get<std::string>() : std::string();
}

Json signIn(SampleApi &api, const std::string &phone, const std::string &md5)
{
    return api.handle("getUserLogin", {{"userName", phone}, {"userPassword", md5}});
}

} // namespace

TEST(StoredSecretsTest, TheFilesKeepNoSessionIdTokenOrPasswordDigestAsSent)
{
    QTemporaryDir dir;
    const std::filesystem::path file = folderOf(dir) / SampleDatabase::kFileName;
    std::vector<std::string> secrets{kPasswordMd5, kNewPasswordMd5};
    std::string session;
    {
        SampleApi api(SampleServer::defaultDataDir(), file);
        const std::string first = sessionOf(signIn(api, kPhone, kPasswordMd5));
        const Json prepared = api.handle("postPayForStore", {{"sessionId", first}, {"storeId", "1001"}, {"totalFee", "500"},
                                                             {"accountType", "2"}, {"useBalance", "false"}});
        ASSERT_EQ(prepared["success"], "0") << prepared.dump();
        ASSERT_EQ(api.handle("postChangePassword", {{"sessionId", first}, {"oldPassword", kPasswordMd5}, {"newPassword", kNewPasswordMd5}})["success"],
                  "0");
        session = sessionOf(signIn(api, kPhone, kNewPasswordMd5));
        ASSERT_FALSE(session.empty());
        secrets.insert(secrets.end(), {first, session, prepared["data"].value(PaymentRoutes::kTokenField, std::string())});
        EXPECT_EQ(secretsFound(folderOf(dir), secrets), std::vector<std::string>()) << "while the server runs (its log too)";
        EXPECT_EQ(api.database().value("SELECT passwordHash FROM users WHERE userName = 'pmq_sample'").value_or("").rfind("$argon2id$", 0), 0u);
    }
    EXPECT_EQ(secretsFound(folderOf(dir), secrets), std::vector<std::string>()) << "after it stopped";

    // What the files keep still proves them.
    SampleApi again(SampleServer::defaultDataDir(), file);
    EXPECT_EQ(again.handle("getUserInfo", {{"sessionId", session}})["success"], "0");
    EXPECT_FALSE(sessionOf(signIn(again, kPhone, kNewPasswordMd5)).empty());
    EXPECT_TRUE(sessionOf(signIn(again, kPhone, kPasswordMd5)).empty());
}

// A database of the older layout is carried over when it is opened: its users, sessions and
// pending payments go on, and from then on only digests of their secrets are in its files.
TEST(StoredSecretsTest, ADatabaseOfTheOlderLayoutIsCarriedOverWithItsSecretsDigested)
{
    QTemporaryDir dir;
    const std::filesystem::path file = folderOf(dir) / SampleDatabase::kFileName;
    std::filesystem::copy_file(std::filesystem::path(PMQ_SAMPLE_FIXTURES_DIR) / kFixture, file);
    std::int64_t pendingEndsMs = 0;
    {
        SampleDatabase old(file);
        ASSERT_EQ(old.value("PRAGMA user_version"), "1");
        pendingEndsMs = std::stoll(old.value("SELECT json_extract(body, '$.expiresAtMs') FROM payments WHERE prepayId = ?", {kFixturePrepayId})
                                       .value_or("0"));
    }
    ASSERT_GT(pendingEndsMs, 0);

    SampleApi api(SampleServer::defaultDataDir(), file);
    EXPECT_FALSE(api.isNewDatabase());
    ASSERT_EQ(api.database().notes().size(), 1u);
    EXPECT_NE(api.database().notes().front().find("carried over"), std::string::npos) << api.database().notes().front();
    EXPECT_EQ(api.database().value("PRAGMA user_version"), std::to_string(SampleDatabase::kSchemaVersion));
    // The pending payment is as young as it was then.
    api.setClock([&] { return SampleApi::WallClock::time_point(std::chrono::milliseconds(pendingEndsMs - 60000)); });

    const Json info = api.handle("getUserInfo", {{"sessionId", kFixtureSession}});
    ASSERT_EQ(info["success"], "0") << "the session still signs the client in";
    EXPECT_EQ(info["data"]["nickName"], kFixtureNickName);
    EXPECT_FALSE(sessionOf(signIn(api, kPhone, kPasswordMd5)).empty());
    EXPECT_FALSE(sessionOf(signIn(api, kOtherPhone, kNewPasswordMd5)).empty()) << "a changed password too";
    EXPECT_TRUE(sessionOf(signIn(api, kOtherPhone, kPasswordMd5)).empty());
    const std::string balance = info["data"].value("balance", std::string());
    const Json paid = api.handle(PaymentRoutes::kNotifyRoute, {{"channel", "unionpay"}, {"prepay_id", kFixturePrepayId},
                                                               {"result", "success"}, {PaymentRoutes::kTokenField, kFixtureToken}});
    EXPECT_EQ(paid["data"].value("state", std::string()), "paid") << "its sheet's token settles it: " << paid.dump();
    EXPECT_NE(api.handle("getUserInfo", {{"sessionId", kFixtureSession}})["data"].value("balance", std::string()), balance)
        << "with the balance's share";

    EXPECT_EQ(secretsFound(folderOf(dir), {kFixtureSession, kFixtureToken, kPasswordMd5, kNewPasswordMd5}), std::vector<std::string>());
    SampleApi reopened(SampleServer::defaultDataDir(), file);
    EXPECT_TRUE(reopened.database().notes().empty()) << "carried over once";
    EXPECT_EQ(reopened.handle("getUserInfo", {{"sessionId", kFixtureSession}})["success"], "0");
}

struct StateFolder
{
    const char *name;
    // The folder's rights before the server opens its database there; none: it is not there yet.
    int before;
    int after;
};

class StateFolderTest : public ::testing::TestWithParam<StateFolder>
{
};

TEST_P(StateFolderTest, IsItsOwnersAlone)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = folderOf(dir) / "state";
    if (GetParam().before >= 0) {
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), static_cast<mode_t>(GetParam().before));
    }
    SampleApi api(SampleServer::defaultDataDir(), folder / SampleDatabase::kFileName);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Folders, StateFolderTest,
                         ::testing::Values(StateFolder{"Made", -1, 0700}, StateFolder{"FoundOpenToReaders", 0755, 0700},
                                           // One that everybody writes to (such as /tmp) is not the server's to close.
                                           StateFolder{"FoundSharedWithEverybody", 01777, 01777}),
                         [](const ::testing::TestParamInfo<StateFolder> &info) { return std::string(info.param.name); });

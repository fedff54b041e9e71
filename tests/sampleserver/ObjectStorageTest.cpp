/*
 * These tests cover an object store that takes a signed PUT or GET only with short-lived
 * credentials that stay bound to a user's session. SignedRequest builds the string to sign from
 * the verb, Content-MD5, content type, HTTP date, security-token header and bucket/key path, then
 * signs it with the issued secret. The fixture sends puts through it, and a session check that
 * sessionLive switches on and off stands in for sign-out. Further cases cover the date window,
 * unreadable dates, digest mismatches and fresh secrets. Over HTTP, SampleServer's token route,
 * refusal after logout and an avatar kept across a restart through the database file are checked.
 */
#include "ObjectStorage.h"
#include "SampleDatabase.h"
#include "SampleServer.h"

#include <httplib.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;

// Every request here names this one bucket and key, and together they form the path at the end of
// each signed string.
const char kBucket[] = "pmq-header";
const char kKey[] = "pmq_sample.png";
const char kType[] = "image/png";
const char kPasswordMd5[] = "e14fcd72fc01736928c70c08a0328de5"; // "123456"

// One signed object request, built as the client's storage worker builds it.
struct SignedRequest
{
    // Made by httpDate from the request's time point; the same text is both signed and sent, so
    // shifting `at` moves the date without breaking the signature.
    std::string date;
    // Left empty when no digest is given, which still leaves an empty line in the signed string.
    std::string contentMd5;
    std::string token;
    std::string authorization;

    SignedRequest(const ObjectStorage::Json &credentials, const std::string &verb, const std::string &type, std::string md5 = {},
                  ObjectStorage::Clock::time_point at = ObjectStorage::Clock::now())
        : date(ObjectStorage::httpDate(at))
        , contentMd5(std::move(md5))
        , token(credentials.value("SecurityToken", std::string()))
    {
        // For a PUT of image/png with no digest this gives
        // "PUT\n\nimage/png\n<date>\nx-oss-security-token:<token>\n/pmq-header/pmq_sample.png".
        const std::string toSign = verb + "\n" + contentMd5 + "\n" + type + "\n" + date + "\nx-oss-security-token:" + token + "\n/"
            + kBucket + "/" + kKey;
        // The header reads "OSS <AccessKeyId>:<signature>".
        authorization = "OSS " + credentials.value("AccessKeyId", std::string()) + ":"
            + ObjectStorage::sign(toSign, credentials.value("AccessKeySecret", std::string()));
    }
};

// The storage with a session check the test turns on and off.
class ObjectStorageTest : public ::testing::Test
{
protected:
    ObjectStorageTest()
    {
        // A session passes only if its id is "live" while sessionLive is true, so setting
        // sessionLive to false acts as a sign-out without any server.
        storage.setSessionCheck([this](const std::string &sessionId) { return sessionId == "live" && sessionLive; });
    }

    // The body is not part of the signed string; only `md5`, when given, ties the request to its
    // content.
    ObjectStorage::Outcome put(const ObjectStorage::Json &credentials, const std::string &data, const std::string &md5 = {},
                               ObjectStorage::Clock::time_point at = ObjectStorage::Clock::now())
    {
        const SignedRequest request(credentials, "PUT", kType, md5, at);
        return storage.put(kBucket, kKey, data, kType, request.contentMd5, request.date, request.token, request.authorization);
    }

    ObjectStorage storage;
    bool sessionLive = true;
};

} // namespace

TEST_F(ObjectStorageTest, CredentialsOfASessionEndWithIt)
{
    // The credentials are issued for session "live", so they pass the check only while sessionLive
    // holds.
    const ObjectStorage::Json credentials = storage.issueToken(kBucket, "pmq_sample", "live");
    ASSERT_EQ(put(credentials, "picture"), ObjectStorage::Outcome::Ok);
    sessionLive = false;
    // The same, still-correct signature is refused once the session has ended.
    EXPECT_EQ(put(credentials, "another picture"), ObjectStorage::Outcome::Denied) << "signed out or expired";
    std::string data;
    const SignedRequest read(credentials, "GET", std::string());
    EXPECT_EQ(storage.get(kBucket, kKey, read.date, read.token, read.authorization, data), ObjectStorage::Outcome::Denied);
    // objectData reads the store without any signature, showing the first body was kept and the
    // refused one was not.
    EXPECT_EQ(storage.objectData(kBucket, kKey), "picture");
}

struct DateCase
{
    const char *name;
    // The offset is added to the current time before signing, so the date moves while the
    // signature stays correct.
    std::chrono::seconds offset;
    ObjectStorage::Outcome outcome;
};

class ObjectStorageDateTest : public ObjectStorageTest, public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(ObjectStorageDateTest, OnlyARequestDatedWithinFifteenMinutesIsTaken)
{
    const ObjectStorage::Json credentials = storage.issueToken(kBucket, "pmq_sample", "live");
    EXPECT_EQ(put(credentials, "picture", {}, ObjectStorage::Clock::now() + GetParam().offset), GetParam().outcome);
}

// The cases bracket the limit at ten and sixteen minutes, both in the past and in the future.
INSTANTIATE_TEST_SUITE_P(Dates, ObjectStorageDateTest,
                         ::testing::Values(DateCase{"Now", 0s, ObjectStorage::Outcome::Ok},
                                           DateCase{"TenMinutesOld", -10min, ObjectStorage::Outcome::Ok},
                                           DateCase{"ReplayedAfterSixteenMinutes", -16min, ObjectStorage::Outcome::Denied},
                                           DateCase{"SixteenMinutesAhead", 16min, ObjectStorage::Outcome::Denied}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ObjectStorageTest, ARequestWithoutAReadableDateIsRefused)
{
    const ObjectStorage::Json credentials = storage.issueToken(kBucket, "pmq_sample", "live");
    // Each date is signed correctly as given, so a refusal can only come from the date itself.
    for (const char *date : {"", "yesterday", "2026-12-15T10:00:00Z"}) {
        const std::string toSign = std::string("PUT\n\n") + kType + "\n" + date + "\nx-oss-security-token:"
            + credentials.value("SecurityToken", std::string()) + "\n/" + kBucket + "/" + kKey;
        const std::string authorization = "OSS " + credentials.value("AccessKeyId", std::string()) + ":"
            + ObjectStorage::sign(toSign, credentials.value("AccessKeySecret", std::string()));
        EXPECT_EQ(storage.put(kBucket, kKey, "x", kType, {}, date, credentials.value("SecurityToken", std::string()), authorization),
                  ObjectStorage::Outcome::Denied)
            << date;
    }
}

TEST_F(ObjectStorageTest, ABodyThatDoesNotMatchItsContentMd5IsRefused)
{
    const ObjectStorage::Json credentials = storage.issueToken(kBucket, "pmq_sample", "live");
    EXPECT_EQ(put(credentials, "changed on the way", ObjectStorage::contentMd5Of("picture")), ObjectStorage::Outcome::BadDigest);
    EXPECT_EQ(storage.objectCount(), 0u);
    EXPECT_EQ(put(credentials, "picture", ObjectStorage::contentMd5Of("picture")), ObjectStorage::Outcome::Ok);
    // The digest of an empty body is pinned to a fixed base64 value.
    EXPECT_EQ(ObjectStorage::contentMd5Of(""), "1B2M2Y8AsgTpgAmY7PhCfg==");
}

TEST_F(ObjectStorageTest, SecretsAreFreshEachTime)
{
    // Two tokens issued with the same inputs must still differ in both secret and token.
    const ObjectStorage::Json a = storage.issueToken(kBucket, "pmq_sample", "live");
    const ObjectStorage::Json b = storage.issueToken(kBucket, "pmq_sample", "live");
    EXPECT_NE(a["AccessKeySecret"], b["AccessKeySecret"]);
    EXPECT_NE(a["SecurityToken"], b["SecurityToken"]);
    EXPECT_EQ(a["AccessKeySecret"].get<std::string>().size(), 32u);
}

// Over HTTP: the credentials a signed-in user fetched stop working once that user signs out.
TEST(ObjectStorageRoutesTest, CredentialsFetchedWithASessionAreRefusedAfterSignOut)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    const SampleApi::Json login = server.api().handle("getUserLogin", {{"userName", "pmq_sample"}, {"userPassword", kPasswordMd5}});
    ASSERT_EQ(login["success"], "0");
    const std::string session = login["data"]["sessionId"];
    httplib::Client client("127.0.0.1", server.port());
    // The token route takes the bucket and session id as query parameters; its "data" holds the
    // credentials used below.
    const httplib::Result token = client.Get("/pmq/app/v3/postImageOss?bucketName=pmq-header&sessionId=" + session);
    ASSERT_TRUE(token);
    const ObjectStorage::Json credentials = ObjectStorage::Json::parse(token->body)["data"];

    // The picture is signed afresh on every call, so the second put differs from the first only by
    // the logout between them.
    auto putPicture = [&] {
        const SignedRequest request(credentials, "PUT", kType);
        const httplib::Headers headers = {{"Date", request.date},
                                          {"x-oss-security-token", request.token},
                                          {"Authorization", request.authorization}};
        return client.Put("/oss/pmq-header/pmq_sample.png", headers, "picture", kType);
    };
    const httplib::Result before = putPicture();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->status, 200);

    // The logout goes through the API directly, while the put that follows goes over HTTP and must
    // get 403.
    ASSERT_EQ(server.api().handle("getUserLogout", {{"sessionId", session}})["success"], "0");
    const httplib::Result after = putPicture();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 403);
    server.stop();
}

// An avatar is kept with the rest of what the user did: a new server on the same database
// serves the same bytes.
TEST(ObjectStorageRoutesTest, AnAvatarOutlivesARestart)
{
    // QTemporaryDir removes its folder when destroyed, so the database file lasts only for this
    // test.
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / SampleDatabase::kFileName;
    // The length is given explicitly because the bytes include a NUL; building the string from the
    // literal alone would stop at that NUL.
    const std::string picture("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
    {
        SampleServer server(SampleServer::defaultDataDir(), SampleServer::defaultStaticDir(), file);
        ASSERT_TRUE(server.start());
        const SampleApi::Json login = server.api().handle("getUserLogin", {{"userName", "pmq_sample"}, {"userPassword", kPasswordMd5}});
        httplib::Client client("127.0.0.1", server.port());
        const httplib::Result token =
            client.Get("/pmq/app/v3/postImageOss?bucketName=pmq-header&sessionId=" + login["data"]["sessionId"].get<std::string>());
        ASSERT_TRUE(token);
        const SignedRequest request(ObjectStorage::Json::parse(token->body)["data"], "PUT", kType);
        const httplib::Headers headers = {{"Date", request.date}, {"x-oss-security-token", request.token}, {"Authorization", request.authorization}};
        const httplib::Result put = client.Put("/oss/pmq-header/pmq_sample.png", headers, picture, kType);
        ASSERT_TRUE(put);
        ASSERT_EQ(put->status, 200);
        // Stopping and leaving the scope destroy the first server before a second one opens the
        // same file.
        server.stop();
    }
    // This server is never started; its storage is read directly to show that the object came back
    // from the database file.
    SampleServer again(SampleServer::defaultDataDir(), SampleServer::defaultStaticDir(), file);
    EXPECT_EQ(again.accountRoutes().storage().objectData(kBucket, kKey), picture);
    EXPECT_EQ(again.accountRoutes().storage().objectCount(), 1u);
}

/*
 * Tests QVHttpClient's GET and POST calls against a local FakeServer, checking what reached the
 * wire and which of the two blocks ran with what answer. SetUp allows plain http, clears the HUD
 * record and stores a signed-in user with a session id. TearDown puts the timer scale back, lets
 * go any held reply and clears the user. Each test goes through call(), whose blocks write into an
 * Outcome, then waits with FakeServer::waitUntil until done() holds. A parameterised suite feeds
 * one bad answer per row and checks that the failure block runs exactly once.
 */
#include "net/QVHttpClient.h"

#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "platform/Hud.h"
#include "platform/Timer.h"
#include "support/FakeServer.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using R = FakeServer::Reply;

// What the blocks of one call were handed.
struct Outcome
{
    std::optional<QJsonObject> success;
    std::optional<QJsonObject> failure;
    // True as soon as either block has stored an answer, even an empty QJsonObject, since only the
    // optional being set counts.
    bool done() const { return success || failure; }
};

class PlainClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseNetApi::setAllowInsecureHttp(true);
        Hud::clearShownTexts();
        // A session id is stored on purpose: the first test then shows the client adds no
        // sessionId even when one exists.
        UserInfoModel user;
        user.setSessionId(QStringLiteral("session-of-the-user"));
        GlobalData::sharedInstance()->setSelfInfo(user);
    }
    void TearDown() override
    {
        // Undoes the scale set by the trickle test, so later tests do not run on the shortened
        // clock.
        Timer::setTimeScale(1.0);
        server.release();
        // Clears the stored user so no session carries over into the next test.
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
    // The path may carry its own query, as the first test's "?fixed=1" does; the port comes from
    // the running server.
    QString urlFor(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path); }
    void call(bool post, const QString &url, const QVariantMap &param, Outcome &outcome)
    {
        // Both lambdas hold outcome by reference, so each caller keeps its Outcome alive until
        // waitUntil has seen done().
        auto success = [&outcome](const QJsonObject &answer) { outcome.success = answer; };
        auto failure = [&outcome](const QJsonObject &answer) { outcome.failure = answer; };
        if (post)
            client.POSTAuthenticationWithUrl(url, param, success, failure);
        else
            client.GETAuthenticationWithUrl(url, param, success, failure);
    }

    FakeServer server;
    QVHttpClient client;
};

} // namespace

TEST_F(PlainClient, GetSendsTheParametersInTheQueryToTheUrlAsGivenAndHandsOverTheWholeAnswer)
{
    server.setReply(QStringLiteral("/other/api/lookup"),
                    R::raw(R"({"success":"0","message":"好","data":{"city":"临沂市"},"extra":[1,2]})"));
    Outcome outcome;
    // The URL already has a query, and the added value holds a space and an ampersand; the checks
    // below need both to arrive intact and merged.
    call(false, urlFor(QStringLiteral("/other/api/lookup?fixed=1")), {{QStringLiteral("q"), QStringLiteral("烧烤 & 啤酒")}}, outcome);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(outcome.success->value(QStringLiteral("data")).toObject().value(QStringLiteral("city")).toString(), QStringLiteral("临沂市"));
    // The success block gets the parsed body as a whole, keys beyond success, message and data
    // included.
    EXPECT_TRUE(outcome.success->contains(QStringLiteral("extra"))) << "the whole answer, not only its data";
    const RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_EQ(sent.path, QStringLiteral("/other/api/lookup"));
    EXPECT_EQ(sent.query.value(QStringLiteral("fixed")), QStringLiteral("1"));
    EXPECT_EQ(sent.query.value(QStringLiteral("q")), QStringLiteral("烧烤 & 啤酒"));
    // No sessionId appears even though SetUp stored a user with one.
    EXPECT_FALSE(sent.arguments().contains(QStringLiteral("sessionId"))) << "no session argument is added";
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
    // After the block has run, the client no longer counts the call as running.
    EXPECT_EQ(client.runningCount(), 0);
}

TEST_F(PlainClient, PostSendsTheParametersAsAForm)
{
    server.setReply(QStringLiteral("/feedback"), R::raw(R"({"success":0})"));
    Outcome outcome;
    call(true, urlFor(QStringLiteral("/feedback")), {{QStringLiteral("content"), QStringLiteral("a+b=c")}}, outcome);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return outcome.done(); }));
    // The body's success is the number 0 rather than the string "0", and it still counts as
    // success.
    EXPECT_TRUE(outcome.success) << "a number 0 reads as \"0\"";
    const RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    // The '+' and '=' in the value must come through the form unchanged, so the form encoding has
    // to escape them.
    EXPECT_EQ(sent.form.value(QStringLiteral("content")), QStringLiteral("a+b=c"));
    EXPECT_TRUE(sent.query.isEmpty());
}

struct FailureCase
{
    const char *name;
    R reply;
    // Whether the failure block receives the parsed body (true) or an empty object (false).
    bool keepsAnswer;
};

class PlainClientFailure : public PlainClient, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(PlainClientFailure, EveryOtherOutcomeRunsTheFailureBlockOnce)
{
    // The default reply answers any path, so the "/x" below gets it.
    server.setDefaultReply(GetParam().reply);
    Outcome outcome;
    int failures = 0;
    client.GETAuthenticationWithUrl(urlFor(QStringLiteral("/x")), {}, [&](const QJsonObject &a) { outcome.success = a; },
                                    [&](const QJsonObject &a) {
                                        outcome.failure = a;
                                        ++failures;
                                    });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.failure);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.failure->isEmpty(), !GetParam().keepsAnswer);
    // Waits another 50 ms with a predicate that never holds, giving a second failure call time to
    // show up before the count is checked.
    FakeServer::waitUntil([] { return false; }, 50);
    EXPECT_EQ(failures, 1);
}

// Only a JSON object body is handed to the failure block: success "1" and a missing success key
// keep it, while non-JSON, an array, a 500 status (even with success "0") and an empty 200 body
// give an empty object.
INSTANTIATE_TEST_SUITE_P(Answers, PlainClientFailure,
                         ::testing::Values(FailureCase{"RefusedBySuccessOne", R::raw(R"({"success":"1","message":"失败"})"), true},
                                           FailureCase{"NoSuccessKey", R::raw(R"({"data":{}})"), true},
                                           FailureCase{"NotJson", R::raw("<html>502</html>"), false},
                                           FailureCase{"JsonArray", R::raw("[1,2]"), false},
                                           FailureCase{"ServerError", R::raw(R"({"success":"0"})", 500), false},
                                           FailureCase{"EmptyBody", R::httpStatus(200), false}),
                         [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(PlainClient, PlainHttpIsRefusedWithoutTheSwitchAndBadUrlsNeverLeave)
{
    BaseNetApi::setAllowInsecureHttp(false);
    // Plain http with the switch off, an ftp scheme, an unparsable string and an empty URL are
    // each refused before any connection.
    for (const QString &url : {urlFor(QStringLiteral("/x")), QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("not a url"), QString()}) {
        Outcome outcome;
        call(false, url, {}, outcome);
        EXPECT_FALSE(outcome.done()) << "a refusal is reported later, never inside the call: " << url.toStdString();
        ASSERT_TRUE(FakeServer::waitUntil([&] { return outcome.done(); })) << url.toStdString();
        EXPECT_TRUE(outcome.failure) << url.toStdString();
    }
    // Zero requests at the server shows none of the four URLs left the client.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PlainClient, ARefusedConnectionAndATricklingAnswerFail)
{
    Outcome refused;
    call(false, FakeServer::refusedBaseUrl() + QStringLiteral("x"), {}, refused);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return refused.done(); }));
    EXPECT_TRUE(refused.failure);

    // 30 seconds become the floor of one second on the test clock.
    Timer::setTimeScale(0.01);
    // The trickled answer keeps the connection busy, so only the client's timeout can end the
    // call; the wait allows it up to 8000 ms.
    server.setDefaultReply(R::ok().trickled(50));
    Outcome trickled;
    call(false, urlFor(QStringLiteral("/slow")), {}, trickled);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return trickled.done(); }, 8000));
    EXPECT_TRUE(trickled.failure);
}

TEST_F(PlainClient, AClientGoneBeforeTheAnswerRunsNoBlock)
{
    server.setDefaultReply(R::ok().heldUntilReleased());
    Outcome outcome;
    {
        auto gone = std::make_unique<QVHttpClient>();
        gone->GETAuthenticationWithUrl(urlFor(QStringLiteral("/held")), {}, [&](const QJsonObject &a) { outcome.success = a; },
                                       [&](const QJsonObject &a) { outcome.failure = a; });
        // Waits until the server holds the request, so the client is destroyed with the call still
        // in flight.
        ASSERT_TRUE(FakeServer::waitUntil([&] { return server.heldCount() == 1; }));
        EXPECT_EQ(gone->runningCount(), 1);
    }
    server.release();
    FakeServer::waitUntil([] { return false; }, 100);
    // The blocks are still alive here, so this shows the destroyed client ran neither of them when
    // the answer came.
    EXPECT_FALSE(outcome.done());
}

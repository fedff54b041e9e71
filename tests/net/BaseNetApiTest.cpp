/*
 * Tests the request layer end to end against a local fake HTTP server. Each test gets a fresh
 * client aimed at that server and runs a scripted request whose path, method, arguments and
 * multipart body the test chooses. A recording object plays the loading, network-failure and
 * session-expiry delegate roles and logs each callback in order. The envelope table maps each kind
 * of answer, from a success envelope to a refused connection, to the result flag, the HUD texts
 * and the callback order. Other tests cover the four-transfer limit and its queue, stopping and
 * dropping requests, weak delegates, how arguments, cookies and session ids are sent, and URL
 * handling.
 */
#include "net/BaseNetApi.h"

#include "core/NetLoadingDelegate.h"
#include "core/NoNetWorkingDelegate.h"
#include "core/SessionExpireDelegate.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "platform/CookieStore.h"
#include "platform/Hud.h"
#include "platform/Timer.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkCookie>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A request whose path, method and arguments the test chooses.
class ScriptedApi : public BaseNetApi
{
public:
    // Defaults to a GET on a path relative to the base URL; a later test shows that a path
    // starting with http is used as a full URL.
    explicit ScriptedApi(QString path = QStringLiteral("scripted"), int method = RequestMethodGet)
        : m_path(std::move(path))
        , m_method(method)
    {
    }
    QString requestUrl() const override { return m_path; }
    int requestMethod() const override { return m_method; }
    // When m_withBase is set, the base arguments come first and the test's own arguments are
    // inserted over them, so a test key equal to a base key wins.
    QVariantMap requestArgument() const override
    {
        QVariantMap arguments = m_withBase ? getBaseArgument() : QVariantMap();
        for (auto it = m_arguments.cbegin(); it != m_arguments.cend(); ++it)
            arguments.insert(it.key(), it.value());
        return arguments;
    }
    bool hasMultipartBody() const override { return m_multipart; }
    // Adds one JPEG-typed file part named data with filename image; the multipart test expects
    // exactly these values on the server side.
    void appendMultipartParts(QHttpMultiPart *body) const override
    {
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
        file.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"data\"; filename=\"image\""));
        file.setBody(QByteArrayLiteral("\xff\xd8jpeg"));
        body->append(file);
    }

    QString m_path;
    int m_method;
    QVariantMap m_arguments;
    // Off by default, so requests carry no session id unless a test asks for base arguments.
    bool m_withBase = false;
    bool m_multipart = false;
};

// Plays the three roles and writes down, in order, what it was told.
class RecordingScreen : public QObject, public SessionExpireDelegate, public NetLoadingDelegate, public NoNetWorkingDelegate
{
public:
    void sessionIsExpire(QObject *) override { events << QStringLiteral("sessionIsExpire"); }
    void startLoading() override { events << QStringLiteral("startLoading"); }
    void stopLoading() override { events << QStringLiteral("stopLoading"); }
    void noNetWorking() override { events << QStringLiteral("noNetWorking"); }
    // Every delegate call, and through startRecorded the success or failure block, appends here,
    // so one list shows their relative order.
    QStringList events;
};

// Signing in here only puts a session id on an otherwise empty user held by the global data.
void signIn(const QString &sessionId)
{
    UserInfoModel user;
    user.setSessionId(sessionId);
    GlobalData::sharedInstance()->setSelfInfo(user);
}

void signOut()
{
    // Clearing the self info models a signed-out app; TearDown calls this so that no session
    // carries into the next test.
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
}

class RequestLayer : public ::testing::Test
{
protected:
    // Each test gets its own server, and FreshClient::startAt points the client at that server's
    // base URL.
    void SetUp() override
    {
        server = std::make_unique<FakeServer>();
        FreshClient::startAt(server->baseUrl());
    }
    void TearDown() override
    {
        // Restores the real time scale, releases any replies a test left held, and signs out,
        // since any test may have changed these.
        Timer::setTimeScale(1.0);
        server->release();
        signOut();
    }

    // Starts the request with blocks that write into the screen's event list.
    void startRecorded(BaseNetApi *api, RecordingScreen *screen)
    {
        api->startWithCompletionBlockWithSuccess(
            [screen](BaseNetApi *) { screen->events << QStringLiteral("success"); },
            [screen](BaseNetApi *) { screen->events << QStringLiteral("failure"); });
    }

    // A request counts as ended once either block has run; delegate calls alone do not count.
    static bool ended(const RecordingScreen &screen)
    {
        return screen.events.contains(QStringLiteral("success")) || screen.events.contains(QStringLiteral("failure"));
    }

    std::unique_ptr<FakeServer> server;
};

// One row of the envelope table: what the server (or the network) does, how the request is
// set up, and what the screen must see.
struct EnvelopeCase
{
    const char *name;
    FakeServer::Reply reply;
    // refused points the request at a port that refuses connections; timesOut shrinks the timer
    // scale so the time-out fires quickly.
    bool refused = false;
    bool timesOut = false;
    bool sessionDelegate = true;
    bool showError = true;
    // correct is the expected isCorrectResult, hud lists the texts the HUD must show, and events
    // is the full ordered callback list.
    bool correct = false;
    QStringList hud;
    QStringList events;
    // Whether the server may have acted although no envelope said so.
    bool outcomeUnknown = false;
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const EnvelopeCase &row, std::ostream *os)
{
    *os << row.name;
}

// Event names as RecordingScreen writes them, used to spell out the expected orders in the table.
const QString kStart = QStringLiteral("startLoading");
const QString kStop = QStringLiteral("stopLoading");
const QString kExpired = QStringLiteral("sessionIsExpire");
const QString kNoNet = QStringLiteral("noNetWorking");
const QString kSuccess = QStringLiteral("success");
const QString kFailure = QStringLiteral("failure");

// A minimal data object for success envelopes; its content is not examined.
QJsonObject someData()
{
    return QJsonObject{{QStringLiteral("dataList"), QJsonArray()}};
}

// The fields are name, reply, refused, timesOut, sessionDelegate, showError, correct, hud, events
// and outcomeUnknown. Any answer with a non-error status ends in the success block after
// stopLoading, whether or not its body is a valid envelope. HTTP errors, time-outs and refusals
// call noNetWorking and then the failure block. Only success 0, as text or as a number, counts as
// correct, whatever data holds.
std::vector<EnvelopeCase> envelopeCases()
{
    using R = FakeServer::Reply;
    // The generic connection-failure text, shown for bad bodies, HTTP errors, time-outs and
    // refusals unless showError is off.
    const QStringList failed{BaseNetApi::kConnectFailedText};
    // Success 2 calls sessionIsExpire before the success block only when a session delegate is
    // set. The message that comes with success 1 reaches the HUD only if it is non-empty text.
    return {
        {"SuccessZero", R::ok(someData()), false, false, true, true, true, {}, {kStart, kStop, kSuccess}},
        {"SuccessAsNumberZero", R::envelope(0, QString(), someData()), false, false, true, true, true, {}, {kStart, kStop, kSuccess}},
        {"DataNull", R::envelope(QStringLiteral("0"), QString(), QJsonValue::Null), false, false, true, true, true, {}, {kStart, kStop, kSuccess}},
        {"DataNotAnObject", R::envelope(QStringLiteral("0"), QString(), QStringLiteral("text")), false, false, true, true, true, {}, {kStart, kStop, kSuccess}},
        {"SessionExpiredTellsDelegate", R::envelope(QStringLiteral("2"), QStringLiteral("expired")), false, false, true, true, false, {}, {kStart, kStop, kExpired, kSuccess}},
        {"SessionExpiredWithoutDelegate", R::envelope(QStringLiteral("2"), QStringLiteral("expired")), false, false, false, true, false, {}, {kStart, kStop, kSuccess}},
        {"FailedWithEscapedMessage", R::raw(R"({"success":"1","message":"\\u767b\\u5f55\\u5931\\u8d25","data":null})"), false, false, true, true, false, {QStringLiteral("登录失败")}, {kStart, kStop, kSuccess}},
        {"FailedWithPlainMessage", R::envelope(QStringLiteral("1"), QStringLiteral("余额不足")), false, false, true, true, false, {QStringLiteral("余额不足")}, {kStart, kStop, kSuccess}},
        {"FailedWithEmptyMessage", R::envelope(QStringLiteral("1"), QString()), false, false, true, true, false, {}, {kStart, kStop, kSuccess}},
        {"FailedMessageSilenced", R::envelope(QStringLiteral("1"), QStringLiteral("余额不足")), false, false, true, false, false, {}, {kStart, kStop, kSuccess}},
        {"FailedMessageNotText", R::raw(R"({"success":"1","message":5})"), false, false, true, true, false, {}, {kStart, kStop, kSuccess}},
        {"BodyNotJson", R::raw("<html>busy</html>"), false, false, true, true, false, failed, {kStart, kStop, kSuccess}, true},
        {"BodyNotJsonSilenced", R::raw("<html>busy</html>"), false, false, true, false, false, {}, {kStart, kStop, kSuccess}, true},
        {"BodyJsonArray", R::raw(R"([{"success":"0"}])"), false, false, true, true, false, failed, {kStart, kStop, kSuccess}, true},
        {"EmptyBody", R::raw(""), false, false, true, true, false, failed, {kStart, kStop, kSuccess}, true},
        {"Status500", R::httpStatus(500), false, false, true, true, false, failed, {kStart, kStop, kNoNet, kFailure}, true},
        {"Status500CorrectBody", R::raw(R"({"success":"0"})", 500), false, false, true, true, false, failed, {kStart, kStop, kNoNet, kFailure}, true},
        {"Status404", R::httpStatus(404), false, false, true, true, false, failed, {kStart, kStop, kNoNet, kFailure}, true},
        {"Status500Silenced", R::httpStatus(500), false, false, true, false, false, {}, {kStart, kStop, kNoNet, kFailure}, true},
        {"TimeOut", R::ok().delayed(3000), false, true, true, true, false, failed, {kStart, kStop, kNoNet, kFailure}, true},
        // Never silent for long, never done: the time-out counts from sending, not from the last byte.
        {"TimeOutWhileTrickling", R::ok().trickled(50), false, true, true, true, false, failed, {kStart, kStop, kNoNet, kFailure}, true},
        {"Refused", R::ok(), true, false, true, true, false, failed, {kStart, kStop, kNoNet, kFailure}},
        {"RefusedSilenced", R::ok(), true, false, true, false, false, {}, {kStart, kStop, kNoNet, kFailure}},
    };
}

// Combines the fixture's server with one table row as the parameter.
class Envelope : public RequestLayer, public ::testing::WithParamInterface<EnvelopeCase>
{
};

TEST_P(Envelope, ResultMessageDelegatesAndBlock)
{
    const EnvelopeCase &row = GetParam();
    // Every request in the test gets this reply, unless the refused row sends the request
    // elsewhere.
    server->setDefaultReply(row.reply);
    if (row.refused)
        BaseNetApi::setBaseUrl(FakeServer::refusedBaseUrl());
    if (row.timesOut)
        Timer::setTimeScale(0.03); // the 10-second time-out becomes its floor of one second

    RecordingScreen screen;
    ScriptedApi api;
    api.setNeedShowError(row.showError);
    api.setNetLoadingDelegate(&screen);
    api.setNoNetWorkingDelegate(&screen);
    // Without this call the session delegate stays unset, which the SessionExpiredWithoutDelegate
    // row needs.
    if (row.sessionDelegate)
        api.setSessionDelegate(&screen);
    startRecorded(&api, &screen);
    // The 8-second wait leaves room for the one-second time-out rows; if the wait fails, the
    // events so far are printed.
    ASSERT_TRUE(FakeServer::waitUntil([&] { return ended(screen); }, 8000)) << screen.events.join(QLatin1Char(',')).toStdString();

    EXPECT_EQ(api.isCorrectResult(), row.correct);
    EXPECT_EQ(Hud::shownTexts(), row.hud);
    EXPECT_EQ(screen.events, row.events);
    // In the table this is true exactly where the request reached the server but no envelope was
    // accepted, including a 500 with a valid body; refused rows never reached the server and leave
    // it false.
    EXPECT_EQ(api.isOutcomeUnknown(), row.outcomeUnknown);
    // Failures also leave the operation finished.
    EXPECT_TRUE(api.requestOperation().isFinished());
}

INSTANTIATE_TEST_SUITE_P(AllAnswers, Envelope, ::testing::ValuesIn(envelopeCases()),
                         [](const ::testing::TestParamInfo<EnvelopeCase> &info) { return std::string(info.param.name); });

TEST_F(RequestLayer, AtMostFourTransfersAndTheFifthWaitsItsTurn)
{
    // Held replies keep every transfer open, so the fifth request must queue rather than finish.
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    std::vector<std::unique_ptr<ScriptedApi>> apis;
    RecordingScreen screens[5];
    for (int i = 0; i < 5; ++i) {
        apis.push_back(std::make_unique<ScriptedApi>(QStringLiteral("req%1").arg(i)));
        startRecorded(apis.back().get(), &screens[i]);
    }
    // Waits until the server sees four open transfers; the fifth request has been started but not
    // sent.
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 4; }));
    FakeServer::waitUntil([] { return false; }, 200); // give a fifth transfer the chance to slip out
    EXPECT_EQ(server->requestCount(), 4);
    EXPECT_EQ(BaseNetApi::runningCount(), 4);
    EXPECT_EQ(BaseNetApi::waitingCount(), 1);
    // A queued request already reports executing and not finished, the same as a running one.
    EXPECT_TRUE(apis[4]->requestOperation().isExecuting());
    EXPECT_FALSE(apis[4]->requestOperation().isFinished());

    // Finishing one transfer frees a slot, and the queued req4 is the next one sent.
    server->releaseOne();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->requestCount() == 5; }));
    EXPECT_EQ(server->lastRequest().endpoint, QStringLiteral("req4"));
    // maxActiveCount covers the whole test, so this shows the limit also held while req4 moved in.
    EXPECT_LE(server->maxActiveCount(), 4);

    server->release();
    ASSERT_TRUE(FakeServer::waitUntil([&] {
        for (const auto &screen : screens) {
            if (!ended(screen))
                return false;
        }
        return true;
    }));
    // Once every request has ended, both counters are back to 0.
    EXPECT_EQ(BaseNetApi::runningCount(), 0);
    EXPECT_EQ(BaseNetApi::waitingCount(), 0);
}

TEST_F(RequestLayer, StopTellsTheLoadingDelegateAndRunsNoBlock)
{
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    RecordingScreen screen;
    ScriptedApi api;
    api.setNetLoadingDelegate(&screen);
    api.setNoNetWorkingDelegate(&screen);
    startRecorded(&api, &screen);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));

    // stop reports stopLoading at once and runs neither block, even after the held reply is
    // released later.
    api.stop();
    EXPECT_EQ(screen.events, (QStringList{kStart, kStop}));
    EXPECT_TRUE(api.requestOperation().isFinished());
    server->release();
    FakeServer::waitUntil([] { return false; }, 150);
    EXPECT_EQ(screen.events, (QStringList{kStart, kStop}));
    // A stopped request shows no failure text either.
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
    EXPECT_EQ(BaseNetApi::runningCount(), 0);
}

TEST_F(RequestLayer, StoppingAWaitingRequestFreesItsPlaceInTheQueue)
{
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    std::vector<std::unique_ptr<ScriptedApi>> apis;
    RecordingScreen screens[6];
    for (int i = 0; i < 6; ++i) {
        apis.push_back(std::make_unique<ScriptedApi>(QStringLiteral("req%1").arg(i)));
        startRecorded(apis.back().get(), &screens[i]);
    }
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 4; }));
    // req4 is the first waiting request; stopping it leaves only req5 queued.
    apis[4]->stop();
    EXPECT_EQ(BaseNetApi::waitingCount(), 1);
    server->releaseOne();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->requestCount() == 5; }));
    // The freed slot goes to req5, skipping the stopped req4.
    EXPECT_EQ(server->lastRequest().endpoint, QStringLiteral("req5"));
    server->release();
    ASSERT_TRUE(FakeServer::waitUntil([&] { return ended(screens[5]); }));
    // The stopped request never gets a block.
    EXPECT_FALSE(ended(screens[4]));
}

TEST_F(RequestLayer, ARequestDroppedWhileRunningRunsNoBlock)
{
    server->setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    RecordingScreen screen;
    auto api = std::make_unique<ScriptedApi>();
    startRecorded(api.get(), &screen);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server->activeCount() == 1; }));
    // Destroying the request while its transfer is open must free the running slot and leave no
    // block to call into the destroyed object.
    api.reset();
    server->release();
    FakeServer::waitUntil([] { return false; }, 150);
    EXPECT_TRUE(screen.events.isEmpty());
    EXPECT_EQ(BaseNetApi::runningCount(), 0);
}

TEST_F(RequestLayer, DelegatesAreHeldWeakly)
{
    // A 500 reply takes the path that calls the network-failure delegate, which here has already
    // been destroyed.
    server->setDefaultReply(FakeServer::Reply::httpStatus(500));
    ScriptedApi api;
    bool failed = false;
    {
        // Destroyed at the closing brace; afterwards the getter returns null, and the request must
        // run without calling the destroyed object.
        RecordingScreen gone;
        api.setNetLoadingDelegate(&gone);
        api.setNoNetWorkingDelegate(&gone);
        api.setSessionDelegate(&gone);
    }
    EXPECT_EQ(api.netLoadingDelegate(), nullptr);
    // A null success block is allowed; only the failure block is expected here.
    api.startWithCompletionBlockWithSuccess(nullptr, [&](BaseNetApi *) { failed = true; });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return failed; }));
}

TEST_F(RequestLayer, CompletionNeverRunsInsideStart)
{
    // Refusing plain HTTP makes the request fail before it reaches the server, so the test checks
    // only when the callbacks arrive.
    BaseNetApi::setAllowInsecureHttp(false);
    RecordingScreen screen;
    ScriptedApi api;
    api.setNoNetWorkingDelegate(&screen);
    startRecorded(&api, &screen);
    // Nothing is recorded before start returns; the failure arrives later, during the wait.
    EXPECT_TRUE(screen.events.isEmpty());
    ASSERT_TRUE(FakeServer::waitUntil([&] { return ended(screen); }));
    // No loading delegate is set here, so only noNetWorking and the failure block appear.
    EXPECT_EQ(screen.events, (QStringList{kNoNet, kFailure}));
}

TEST_F(RequestLayer, PlainHttpIsRefusedUnlessAllowed)
{
    BaseNetApi::setAllowInsecureHttp(false);
    RecordingScreen screen;
    ScriptedApi api;
    startRecorded(&api, &screen);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return ended(screen); }));
    // With no delegates set, only the failure block is recorded, and the connection-failure text
    // still reaches the HUD.
    EXPECT_EQ(screen.events, QStringList{kFailure});
    EXPECT_EQ(Hud::shownTexts(), QStringList{BaseNetApi::kConnectFailedText});
    EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(RequestLayer, TheBuiltInRootUsesHttps)
{
    // Only the scheme and the path suffix are checked, not the host.
    EXPECT_TRUE(BaseNetApi::defaultBaseUrl().startsWith(QLatin1String("https://")));
    EXPECT_TRUE(BaseNetApi::defaultBaseUrl().endsWith(QLatin1String("/pmq/app/v3/")));
}

TEST_F(RequestLayer, SignedOutRequestCarriesNoSessionIdAtAll)
{
    ScriptedApi api;
    // Asks for base arguments while signed out, so the only argument sent should be page.
    api.m_withBase = true;
    api.m_arguments.insert(QStringLiteral("page"), QStringLiteral("1"));
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, [&](BaseNetApi *) { done = true; });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    const RecordedRequest request = server->lastRequest();
    EXPECT_FALSE(request.query.contains(QStringLiteral("sessionId")));
    EXPECT_FALSE(request.body.contains("sessionId"));
    EXPECT_EQ(request.arguments(), (QMap<QString, QString>{{QStringLiteral("page"), QStringLiteral("1")}}));
}

TEST_F(RequestLayer, TheSessionIdIsTakenWhenTheRequestStarts)
{
    ScriptedApi api;
    api.m_withBase = true;
    signIn(QStringLiteral("S-1"));
    bool done = false;
    // Switching to S-2 right after the start must not change what is sent, because the arguments
    // were already taken.
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    signIn(QStringLiteral("S-2"));
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(server->lastRequest().query.value(QStringLiteral("sessionId")), QStringLiteral("S-1"));
}

struct ExpiryCase
{
    const char *name;
    const char *sentWith; // the session signed in when the request started ("" for none)
    const char *now;      // the session signed in when the answer came (nullptr: signed out)
    bool told;
};

void PrintTo(const ExpiryCase &row, std::ostream *os)
{
    *os << row.name;
}

class ExpiryOfWhichSession : public RequestLayer, public ::testing::WithParamInterface<ExpiryCase>
{
};

// An expired-session answer speaks of the session the request was sent with: it signs out only
// while that session is still the one signed in.
TEST_P(ExpiryOfWhichSession, OnlyTheSessionItWasSentWithIsExpired)
{
    const ExpiryCase &row = GetParam();
    // Every answer says the session expired, delayed 150 ms so that the sign-in change below
    // happens first.
    server->setDefaultReply(FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("expired")).delayed(150));
    // An empty sentWith signs in with an empty id, which is then not sent at all.
    signIn(QString::fromLatin1(row.sentWith));
    RecordingScreen screen;
    ScriptedApi api;
    api.m_withBase = true;
    api.setSessionDelegate(&screen);
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    if (row.now)
        signIn(QString::fromLatin1(row.now));
    else
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(screen.events.contains(kExpired), row.told) << screen.events.join(QLatin1Char(',')).toStdString();
}

// The delegate is told only when the request was sent with a session that is still signed in when
// the answer arrives; a request sent without a session never tells it.
INSTANTIATE_TEST_SUITE_P(Table, ExpiryOfWhichSession,
                         ::testing::Values(ExpiryCase{"theSameSession", "S-1", "S-1", true},
                                           ExpiryCase{"anotherUserSignedInSince", "S-1", "S-2", false},
                                           ExpiryCase{"signedOutSince", "S-1", nullptr, false},
                                           ExpiryCase{"sentSignedOutAnswersForNobody", "", "S-2", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RequestLayer, AnEmptySessionIdIsNotSent)
{
    signIn(QString());
    ScriptedApi api;
    // getBaseArgument leaves out an empty session id, so a signed-in user with no id adds nothing.
    EXPECT_TRUE(api.getBaseArgument().isEmpty());
}

TEST_F(RequestLayer, GetSendsTheArgumentsAsTheQuery)
{
    ScriptedApi api(QStringLiteral("getSearchList"));
    // The keyword holds a space, an ampersand, a plus and an equals sign, all of which must
    // survive query encoding intact.
    api.m_arguments = {{QStringLiteral("keyword"), QStringLiteral("火锅 & 烧烤+1=2")}, {QStringLiteral("page"), QStringLiteral("1")}};
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    // The endpoint is appended to the base URL's /pmq/app/v3/ path.
    EXPECT_EQ(request.path, QStringLiteral("/pmq/app/v3/getSearchList"));
    EXPECT_EQ(request.query.value(QStringLiteral("keyword")), QStringLiteral("火锅 & 烧烤+1=2"));
    EXPECT_EQ(request.query.value(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(RequestLayer, PostSendsAUrlEncodedForm)
{
    ScriptedApi api(QStringLiteral("postFeedback"), BaseNetApi::RequestMethodPost);
    // The same reserved characters must round-trip through form encoding in the body.
    api.m_arguments = {{QStringLiteral("concent"), QStringLiteral("好+用 a&b=c")}, {QStringLiteral("type"), QStringLiteral("0")}};
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_TRUE(request.query.isEmpty());
    EXPECT_TRUE(request.headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("application/x-www-form-urlencoded")));
    EXPECT_EQ(request.form, (QMap<QString, QString>{{QStringLiteral("concent"), QStringLiteral("好+用 a&b=c")}, {QStringLiteral("type"), QStringLiteral("0")}}));
}

TEST_F(RequestLayer, MultipartCarriesTheArgumentsAsFieldsBesideTheFile)
{
    signIn(QStringLiteral("S-9"));
    ScriptedApi api(QStringLiteral("postPortrait"), BaseNetApi::RequestMethodPost);
    api.m_withBase = true;
    api.m_multipart = true;
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    const RecordedRequest request = server->lastRequest();
    EXPECT_TRUE(request.headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("multipart/form-data")));
    // With a multipart body the arguments become form fields; here the only one is the session id
    // from the base arguments.
    EXPECT_EQ(request.form, (QMap<QString, QString>{{QStringLiteral("sessionId"), QStringLiteral("S-9")}}));
    ASSERT_EQ(request.files.size(), 1);
    EXPECT_EQ(request.files[0].name, QStringLiteral("data"));
    EXPECT_EQ(request.files[0].fileName, QStringLiteral("image"));
    EXPECT_EQ(request.files[0].contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(request.files[0].data, QByteArrayLiteral("\xff\xd8jpeg"));
}

TEST_F(RequestLayer, APathStartingWithHttpIsUsedAsItStands)
{
    FakeServer other;
    // The full URL points at a second server. The request arriving there, and not at the fixture's
    // server, shows that the base URL was not prefixed.
    ScriptedApi api(QStringLiteral("http://127.0.0.1:%1/elsewhere/page").arg(other.port()));
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(other.lastRequest().path, QStringLiteral("/elsewhere/page"));
    EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(RequestLayer, TheBaseUrlCanBeReplacedAtRunTime)
{
    FakeServer other;
    // A request started after setBaseUrl goes to the new root.
    BaseNetApi::setBaseUrl(other.baseUrl());
    ScriptedApi api(QStringLiteral("getUserInfo"));
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(other.lastRequest().endpoint, QStringLiteral("getUserInfo"));
    EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(RequestLayer, TheSharedCookieStoreTravelsWithEveryRequest)
{
    // The cookie is set in the shared store before the request starts, scoped to the server's host
    // and every path.
    QNetworkCookie cookie("sessionID", "abc");
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    CookieStore::shared()->setCookie(cookie);
    ScriptedApi api;
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(server->lastRequest().cookies.value(QStringLiteral("sessionID")), QStringLiteral("abc"));
}

TEST_F(RequestLayer, TheAnswerTextAndStatusStayReadable)
{
    server->setDefaultReply(FakeServer::Reply::raw(R"({"success":"1","message":"x"})"));
    ScriptedApi api;
    // An operation that has not started does not report finished.
    EXPECT_FALSE(api.requestOperation().isFinished());
    bool done = false;
    api.startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, nullptr);
    EXPECT_TRUE(api.requestOperation().isExecuting());
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(api.responseString(), QStringLiteral(R"({"success":"1","message":"x"})"));
    // A failing envelope still leaves the raw body and the 200 status readable after completion.
    EXPECT_EQ(api.responseStatusCode(), 200);
}

TEST_F(RequestLayer, ASuccessBlockMayDeleteItsRequest)
{
    auto *api = new ScriptedApi;
    bool done = false;
    // The block deletes the request it was given; the layer must not touch it afterwards, and the
    // running count must still drop to 0.
    api->startWithCompletionBlockWithSuccess([&](BaseNetApi *request) {
        delete request;
        done = true;
    }, nullptr);
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_EQ(BaseNetApi::runningCount(), 0);
}

// The refused port of the failure rows stays refused however many servers the tests beside
// this one start: no server can listen on it while this run holds it.
TEST(RefusedPort, NoServerCanTakeItAndAConnectionIsRefused)
{
    // refusedBaseUrl returns the same port on each call, so every refused row in the run uses one
    // port.
    const QUrl refused(FakeServer::refusedBaseUrl());
    EXPECT_EQ(QUrl(FakeServer::refusedBaseUrl()).port(), refused.port()) << "one port for the whole run";
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, quint16(refused.port())));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(refused.port()));
    // The connection attempt must end within 3 seconds with a refusal, not a time-out.
    EXPECT_FALSE(socket.waitForConnected(3000));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

} // namespace

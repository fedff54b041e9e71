#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

// One part of a multipart form body as the fake server received it.
struct RecordedPart
{
    QString name;
    QString fileName;
    QString contentType;
    QByteArray data;
};

// One request as the fake server received it.
struct RecordedRequest
{
    // "GET", "POST" or "PUT" (an object sent to the storage route).
    QString method;
    // The whole path, e.g. "/pmq/app/v3/getStoreDetailInfo".
    QString path;
    // The path after the API root ("getStoreDetailInfo"), or the whole path when it is not under the root.
    QString endpoint;
    // The decoded query arguments of the URL.
    QMap<QString, QString> query;
    // The decoded fields of a URL-encoded form body, or the plain fields of a multipart body.
    QMap<QString, QString> form;
    // The cookies the client sent, by name.
    QMap<QString, QString> cookies;
    // The file parts of a multipart body.
    QList<RecordedPart> files;
    // The request headers by lower-case name.
    QMap<QString, QString> headers;
    // The raw body.
    QByteArray body;

    // The query arguments and the form fields together (what the request "sent" as arguments).
    QMap<QString, QString> arguments() const;
};

// An in-process HTTP server on 127.0.0.1 for tests: it records every request and answers
// from a per-test script. Handlers run on the server's threads; everything else is called
// from the test's thread.
class FakeServer
{
public:
    // What the server answers to one request.
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        // Milliseconds to wait before answering (a delay past the client's time-out).
        int delayMs = 0;
        // When set, the answer waits until release() is called (or the server shuts down).
        bool held = false;
        // When above 0, the body goes out one byte every this many milliseconds, without end
        // (until the client gives up or the server shuts down): a server that is never silent
        // for long yet never finishes.
        int trickleMs = 0;
        // When set, called on the server's thread once the answer is let go (after its hold and
        // delay) and before it is sent, with whether the client still holds the connection
        // open: the work of a stalled server that it carries out only then.
        std::function<void(bool clientConnected)> whenLetGo;
        // When set, the request is read whole (and any work carried out), then the connection is
        // closed without a byte of an answer: a connection that drops while the server works.
        bool dropsConnection = false;

        // A body sent as it stands.
        static Reply raw(const QByteArray &body, int status = 200);
        // The envelope {"success": success, "message": message, "data": data}; an undefined data is left out.
        static Reply envelope(const QJsonValue &success, const QString &message = QString(), const QJsonValue &data = QJsonValue(QJsonValue::Undefined));
        // A correct answer ("success" "0") with the given payload.
        static Reply ok(const QJsonValue &data = QJsonObject());
        // An empty body with the given status.
        static Reply httpStatus(int code);
        // This reply, answered after `ms` milliseconds.
        Reply delayed(int ms) const;
        // This reply, answered only once release() is called.
        Reply heldUntilReleased() const;
        // This reply, its body sent one byte every `ms` milliseconds, for ever.
        Reply trickled(int ms) const;
        // This reply, `work` called with whether the client is still connected once it is let go.
        Reply carryingOut(std::function<void(bool clientConnected)> work) const;
        // This reply never sent: the connection is closed instead, once it is let go.
        Reply droppingConnection() const;
        // The request read whole and its connection closed without an answer.
        static Reply dropped();
    };
    using Handler = std::function<Reply(const RecordedRequest &)>;

    // What one request of an endpoint meets, queued by a test (queueAnswer): a success answer
    // (a list of `rows` records, or a reply sent as it stands), a refusal ("success" "1"), a
    // transport failure (status 500) or an expired session ("success" "2"); any of them can be
    // held until the test releases it.
    struct Answer
    {
        enum Kind { Success, Refused, Transport, Expired } kind = Success;
        // How many records a success answer's list holds.
        int rows = 10;
        // Members of a success answer's "data" sent beside its list (a list's counts).
        QJsonObject fields = {};
        // When set, the success answer is this reply as it stands.
        std::optional<Reply> reply = std::nullopt;
        // Kept back until release() or releaseOne().
        bool waitsForRelease = false;

        Answer() = default;
        // A success answer that is `reply` as it stands.
        Answer(const Reply &reply);

        static Answer page(int rows);
        static Answer empty();
        static Answer refused();
        static Answer transport();
        static Answer expired();
        // `rows` records (ten by default), answered only once the server is released.
        static Answer held(int rows = 10);
        // This answer with `more` members in its success answer's "data".
        Answer with(const QJsonObject &more) const;
        // This answer, kept back until the server is released.
        Answer heldUntilReleased() const;
        // The reply for this answer: its failure, else its own reply or `success` (what the
        // endpoint answers when it succeeds), held when this answer is.
        Reply answered(const Reply &success) const;
    };

    // Starts listening on 127.0.0.1 at a free port; returns once the server runs.
    FakeServer();
    // Wakes every waiting answer and stops the server.
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    // The port the server listens on.
    int port() const;
    // "http://127.0.0.1:<port>/pmq/app/v3/", the API root clients are pointed at.
    QString baseUrl() const;
    // An API root on 127.0.0.1 at a port nothing listens on (a refused connection).
    static QString refusedBaseUrl();

    // The answer for requests whose endpoint is `endpoint`, from now on.
    void setReply(const QString &endpoint, const Reply &reply);
    // The answer for every endpoint without its own reply (a correct empty answer at first).
    void setDefaultReply(const Reply &reply);
    // A handler that decides every answer itself (replaces the per-endpoint replies). Returns once
    // no call of the handler it replaces is under way, so a fixture can let go of what that
    // handler reads (an empty handler at tear-down): the server itself stops only after the
    // fixture's own members are gone, while a request can still be in a handler.
    void setHandler(Handler handler);

    // The next request to `endpoint` meets `answer`; later ones meet theirs in order. Once an
    // endpoint's queue is empty its requests get the usual answer again. Without a handler the
    // queued success answers are the endpoint's reply (setReply) unless they carry their own;
    // a handler takes the queued answers itself (takeAnswer), to build the success answers.
    void queueAnswer(const QString &endpoint, const Answer &answer);
    // The answer queued first for `endpoint`, taken off its queue; none when the queue is empty.
    std::optional<Answer> takeAnswer(const QString &endpoint);

    // Lets every held answer of the requests recorded so far go.
    void release();
    // Lets the oldest held answer go.
    void releaseOne();
    // Waits until `count` answers are held, then lets every one go; whether they were all held
    // (one released before its answer is held would wait until the server goes).
    bool releaseWhenHeld(int count, int timeoutMs = 5000);
    // How many answers wait for a release right now (a request is recorded before its answer is
    // held; a release() made in between still lets that answer go).
    int heldCount() const;
    // How many of the answers held right now have lost their client: it closed the connection.
    int heldClientsGone() const;

    // Every request received so far, in arrival order.
    QList<RecordedRequest> requests() const;
    // The requests received so far for `endpoint`, in arrival order.
    QList<RecordedRequest> requestsTo(const QString &endpoint) const;
    // How many requests arrived so far.
    int requestCount() const;
    // The last request, or an empty record when none arrived.
    RecordedRequest lastRequest() const;
    // How many answers are being worked on right now (held or delayed included).
    int activeCount() const;
    // The most answers that were worked on at the same time.
    int maxActiveCount() const;
    // Forgets the recorded requests and the concurrency figures.
    void clearRequests();

    // Spins the event loop until `done` holds or `timeoutMs` passes; whether `done` held.
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);

private:
    void handle(const httplib::Request &req, httplib::Response &res);
    Reply replyFor(const RecordedRequest &request) const;
    // takeAnswer with the lock held.
    std::optional<Answer> takeQueued(const QString &endpoint);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_shuttingDown = false;
    // How many requests were recorded (never reset); each takes its place in this order.
    quint64 m_recorded = 0;
    // Held answers of requests recorded before this place go.
    quint64 m_releasedBefore = 0;
    // The places of the answers waiting for a release now, and of those let go one by one.
    std::set<quint64> m_held;
    std::set<quint64> m_releasedOne;
    // The connection of each answer held now, by its place.
    std::map<quint64, int> m_heldSockets;
    QList<RecordedRequest> m_requests;
    std::map<QString, Reply> m_replies;
    std::map<QString, std::deque<Answer>> m_queues;
    Reply m_defaultReply;
    Handler m_handler;
    // Calls of a handler under way, each of the handler it started with.
    int m_handlerCalls = 0;
    std::condition_variable m_handlerDone;
    int m_active = 0;
    int m_maxActive = 0;
};

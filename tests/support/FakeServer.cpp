#include "support/FakeServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace {

const QString kApiRoot = QStringLiteral("/pmq/app/v3/");

// The server's end of the connection from the client's `clientPort` to `serverPort`: the
// library hands a handler no socket, so it is found among the process's open files.
int serverSocketOf(int serverPort, int clientPort)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int fd = std::stoi(name);
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localLength = sizeof(local);
        socklen_t peerLength = sizeof(peer);
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) == 0 && local.sin_family == AF_INET
            && ntohs(local.sin_port) == serverPort && ::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) == 0
            && ntohs(peer.sin_port) == clientPort)
            return fd;
    }
    return -1;
}

// Whether the client of a connection the server still holds has closed its end: the request
// was read whole, so anything readable now is its end of the stream.
bool clientHasClosed(int socket)
{
    if (socket < 0)
        return false;
    pollfd poller{socket, short(POLLIN | POLLRDHUP), 0};
    if (::poll(&poller, 1, 0) <= 0)
        return false;
    if (poller.revents & (POLLRDHUP | POLLHUP | POLLERR))
        return true;
    char byte = 0;
    return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Decodes "a=1&b=%E4%B8%AD+x" the way a form or query is meant: '+' is a blank.
QMap<QString, QString> decodePairs(const QByteArray &text)
{
    QMap<QString, QString> pairs;
    if (text.isEmpty())
        return pairs;
    const QList<QByteArray> items = text.split('&');
    for (const QByteArray &item : items) {
        if (item.isEmpty())
            continue;
        const int eq = item.indexOf('=');
        QByteArray key = eq < 0 ? item : item.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        key.replace('+', ' ');
        value.replace('+', ' ');
        pairs.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                     QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return pairs;
}

QMap<QString, QString> decodeCookies(const QString &header)
{
    QMap<QString, QString> cookies;
    const QStringList items = header.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QString trimmed = item.trimmed();
        const int eq = trimmed.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        cookies.insert(trimmed.left(eq), trimmed.mid(eq + 1));
    }
    return cookies;
}

} // namespace

QMap<QString, QString> RecordedRequest::arguments() const
{
    QMap<QString, QString> all = query;
    for (auto it = form.cbegin(); it != form.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

FakeServer::Reply FakeServer::Reply::raw(const QByteArray &body, int status)
{
    Reply reply;
    reply.body = body;
    reply.status = status;
    return reply;
}

FakeServer::Reply FakeServer::Reply::envelope(const QJsonValue &success, const QString &message, const QJsonValue &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("success"), success);
    object.insert(QStringLiteral("message"), message);
    if (!data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    return raw(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

FakeServer::Reply FakeServer::Reply::ok(const QJsonValue &data)
{
    return envelope(QStringLiteral("0"), QString(), data);
}

FakeServer::Reply FakeServer::Reply::httpStatus(int code)
{
    Reply reply;
    reply.status = code;
    reply.contentType = "text/plain";
    return reply;
}

FakeServer::Reply FakeServer::Reply::delayed(int ms) const
{
    Reply reply = *this;
    reply.delayMs = ms;
    return reply;
}

FakeServer::Reply FakeServer::Reply::heldUntilReleased() const
{
    Reply reply = *this;
    reply.held = true;
    return reply;
}

FakeServer::Reply FakeServer::Reply::trickled(int ms) const
{
    Reply reply = *this;
    reply.trickleMs = ms;
    return reply;
}

FakeServer::Reply FakeServer::Reply::carryingOut(std::function<void(bool clientConnected)> work) const
{
    Reply reply = *this;
    reply.whenLetGo = std::move(work);
    return reply;
}

FakeServer::Reply FakeServer::Reply::droppingConnection() const
{
    Reply reply = *this;
    reply.dropsConnection = true;
    return reply;
}

FakeServer::Reply FakeServer::Reply::dropped()
{
    return Reply().droppingConnection();
}

FakeServer::Answer::Answer(const Reply &reply)
    : reply(reply)
{
}

FakeServer::Answer FakeServer::Answer::page(int rows)
{
    Answer answer;
    answer.rows = rows;
    return answer;
}

FakeServer::Answer FakeServer::Answer::empty()
{
    return page(0);
}

FakeServer::Answer FakeServer::Answer::refused()
{
    Answer answer;
    answer.kind = Refused;
    return answer;
}

FakeServer::Answer FakeServer::Answer::transport()
{
    Answer answer;
    answer.kind = Transport;
    return answer;
}

FakeServer::Answer FakeServer::Answer::expired()
{
    Answer answer;
    answer.kind = Expired;
    return answer;
}

FakeServer::Answer FakeServer::Answer::held(int rows)
{
    return page(rows).heldUntilReleased();
}

FakeServer::Answer FakeServer::Answer::with(const QJsonObject &more) const
{
    Answer answer = *this;
    for (auto it = more.begin(); it != more.end(); ++it)
        answer.fields.insert(it.key(), it.value());
    return answer;
}

FakeServer::Answer FakeServer::Answer::heldUntilReleased() const
{
    Answer answer = *this;
    answer.waitsForRelease = true;
    return answer;
}

FakeServer::Reply FakeServer::Answer::answered(const Reply &success) const
{
    Reply out;
    switch (kind) {
    case Refused:
        out = Reply::envelope(QStringLiteral("1"), QStringLiteral("查询失败"));
        break;
    case Transport:
        out = Reply::httpStatus(500);
        break;
    case Expired:
        out = Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期"));
        break;
    case Success:
        out = reply ? *reply : success;
        break;
    }
    return waitsForRelease ? out.heldUntilReleased() : out;
}

FakeServer::FakeServer()
    : m_server(std::make_unique<httplib::Server>())
    , m_defaultReply(Reply::ok())
{
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    // One request per connection: an idle kept-alive connection would hold stop() for seconds.
    m_server->set_keep_alive_max_count(1);
    // The body is a second write: without this it waits for the client's delayed acknowledgement.
    m_server->set_tcp_nodelay(true);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the loop runs would leave the thread listening for ever.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shuttingDown = true;
    }
    m_wake.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

int FakeServer::port() const
{
    return m_port;
}

QString FakeServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(kApiRoot);
}

QString FakeServer::refusedBaseUrl()
{
    // The port is held for the whole run by a socket that is bound but never listens: a
    // connection to it is refused at once. A port merely free a moment ago could be taken by the
    // server of another test running beside this one, which would then get this test's requests.
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            qFatal("no local port to hold for refused connections");
        }
        // The socket stays open until the process ends.
        return quint16(ntohs(address.sin_port));
    }();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kApiRoot);
}

void FakeServer::setReply(const QString &endpoint, const Reply &reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[endpoint] = reply;
}

void FakeServer::setDefaultReply(const Reply &reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultReply = reply;
}

void FakeServer::setHandler(Handler handler)
{
    Handler replaced;
    std::unique_lock<std::mutex> lock(m_mutex);
    replaced = std::exchange(m_handler, std::move(handler));
    m_handlerDone.wait(lock, [this] { return m_handlerCalls == 0; });
    lock.unlock();
    // The old handler (and what it holds) goes outside the lock: its captures may call back.
}

void FakeServer::queueAnswer(const QString &endpoint, const Answer &answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queues[endpoint].push_back(answer);
}

std::optional<FakeServer::Answer> FakeServer::takeAnswer(const QString &endpoint)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return takeQueued(endpoint);
}

std::optional<FakeServer::Answer> FakeServer::takeQueued(const QString &endpoint)
{
    const auto it = m_queues.find(endpoint);
    if (it == m_queues.end() || it->second.empty())
        return std::nullopt;
    Answer answer = it->second.front();
    it->second.pop_front();
    return answer;
}

bool FakeServer::releaseWhenHeld(int count, int timeoutMs)
{
    const bool held = waitUntil([this, count] { return heldCount() >= count; }, timeoutMs);
    release();
    return held;
}

void FakeServer::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every request recorded so far, also one whose handler has not yet said to hold it.
        m_releasedBefore = m_recorded;
    }
    m_wake.notify_all();
}

int FakeServer::heldCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_held.size());
}

int FakeServer::heldClientsGone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(m_heldSockets.cbegin(), m_heldSockets.cend(), [](const auto &held) { return clientHasClosed(held.second); }));
}

void FakeServer::releaseOne()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_held.empty()) {
            m_releasedOne.insert(*m_held.begin());
            m_held.erase(m_held.begin());
        }
    }
    m_wake.notify_all();
}

QList<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QList<RecordedRequest> FakeServer::requestsTo(const QString &endpoint) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : requests()) {
        if (request.endpoint == endpoint)
            found << request;
    }
    return found;
}

int FakeServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_requests.size());
}

RecordedRequest FakeServer::lastRequest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

int FakeServer::activeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active;
}

int FakeServer::maxActiveCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxActive;
}

void FakeServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_maxActive = m_active;
}

bool FakeServer::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

FakeServer::Reply FakeServer::replyFor(const RecordedRequest &request) const
{
    const auto it = m_replies.find(request.endpoint);
    return it != m_replies.end() ? it->second : m_defaultReply;
}

void FakeServer::handle(const httplib::Request &req, httplib::Response &res)
{
    RecordedRequest request;
    request.method = QString::fromStdString(req.method);
    request.path = QString::fromStdString(req.path);
    request.endpoint = request.path.startsWith(kApiRoot) ? request.path.mid(kApiRoot.size()) : request.path;
    const std::string::size_type mark = req.target.find('?');
    if (mark != std::string::npos)
        request.query = decodePairs(QByteArray::fromStdString(req.target.substr(mark + 1)));
    for (const auto &[name, value] : req.headers)
        request.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
    request.cookies = decodeCookies(request.headers.value(QStringLiteral("cookie")));
    request.body = QByteArray::fromStdString(req.body);
    if (req.is_multipart_form_data()) {
        for (const auto &[name, part] : req.files) {
            if (part.filename.empty()) {
                request.form.insert(QString::fromStdString(name), QString::fromStdString(part.content));
                continue;
            }
            RecordedPart file;
            file.name = QString::fromStdString(part.name);
            file.fileName = QString::fromStdString(part.filename);
            file.contentType = QString::fromStdString(part.content_type);
            file.data = QByteArray::fromStdString(part.content);
            request.files.append(file);
        }
    } else if (request.headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("application/x-www-form-urlencoded"))) {
        request.form = decodePairs(request.body);
    }

    Reply reply;
    Handler handler;
    quint64 seq = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.append(request);
        // The place in arrival order is taken with the recording, so a release() made as soon
        // as a test sees the request lets this answer go too, even when a handler decides to
        // hold it only afterwards.
        seq = m_recorded++;
        ++m_active;
        m_maxActive = std::max(m_maxActive, m_active);
        handler = m_handler;
        if (!handler) {
            reply = replyFor(request);
            if (const std::optional<Answer> queued = takeQueued(request.endpoint))
                reply = queued->answered(reply);
        } else
            ++m_handlerCalls;
    }
    // A test's handler may call back into the server, so it runs outside the lock.
    if (handler) {
        reply = handler(request);
        handler = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_handlerCalls;
        }
        m_handlerDone.notify_all();
    }
    // Only an answer held back, carrying work out or dropping its connection asks after its client.
    const int socket = reply.held || reply.whenLetGo || reply.dropsConnection ? serverSocketOf(m_port, req.remote_port) : -1;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (reply.held && seq >= m_releasedBefore) {
            m_held.insert(seq);
            m_heldSockets[seq] = socket;
            m_wake.wait(lock, [&] { return m_shuttingDown || seq < m_releasedBefore || m_releasedOne.count(seq) > 0; });
            m_held.erase(seq);
            m_heldSockets.erase(seq);
            m_releasedOne.erase(seq);
        }
        if (reply.delayMs > 0)
            m_wake.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [&] { return m_shuttingDown; });
        --m_active;
        // A server going away carries nothing out: the test that scripted the work has ended.
        if (m_shuttingDown)
            reply.whenLetGo = nullptr;
    }
    // Outside the lock: the work may call back into the server.
    if (reply.whenLetGo)
        reply.whenLetGo(!clientHasClosed(socket));
    if (reply.dropsConnection && socket >= 0) {
        // The library closes the socket itself once the handler returns: shutting it down now
        // sends the client the end of the stream before any answer, and the answer the library
        // writes then goes nowhere.
        ::shutdown(socket, SHUT_RDWR);
        res.status = 200;
        return;
    }
    res.status = reply.status;
    if (reply.trickleMs > 0) {
        const std::string body = reply.body.isEmpty() ? std::string(" ") : reply.body.toStdString();
        const int every = reply.trickleMs;
        res.set_chunked_content_provider(reply.contentType.toStdString(),
                                         [this, body, every](std::size_t offset, httplib::DataSink &sink) {
                                             std::unique_lock<std::mutex> lock(m_mutex);
                                             if (m_wake.wait_for(lock, std::chrono::milliseconds(every),
                                                                 [&] { return m_shuttingDown; }))
                                                 return false;
                                             lock.unlock();
                                             return sink.write(&body[offset % body.size()], 1);
                                         });
        return;
    }
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString().c_str());
}

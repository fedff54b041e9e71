#include "SampleServer.h"

#include "GuardedHttpServer.h"
#include "PaymentRoutes.h"
#include "SamplePages.h"
#include "ShippedHistory.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef PMQ_SAMPLE_DATA_DIR
#define PMQ_SAMPLE_DATA_DIR "data"
#endif
#ifndef PMQ_SAMPLE_STATIC_DIR
#define PMQ_SAMPLE_STATIC_DIR "static"
#endif

namespace {

const std::string kApiRoot = "/pmq/app/v3/";
const std::string kRegisterPage = "/pmq/resources/wap/register.html";
// The largest request body on any path; the object store takes less (ObjectStorage::kMaxObjectSize).
constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;
// Enough workers that a client's idle connections (requests, pictures, pages) never starve a
// request, and more than one address may hold (GuardedHttpServer), so one slow sender leaves
// workers for everybody else.
constexpr std::size_t kWorkers = 48;

// A page name under /static/ may only use plain characters; nothing climbs out of the folder.
bool isSafePageName(const std::string &name)
{
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-' || c == '/';
        if (!plain)
            return false;
    }
    return true;
}

// The query arguments and the fields of a URL-encoded form body; the first value of a repeated argument wins.
SampleApi::Args argumentsOf(const httplib::Request &req)
{
    SampleApi::Args args;
    for (const auto &[key, value] : req.params)
        args.emplace(key, value);
    // A form body that the transport did not split into arguments.
    if (req.method == "POST" && args.empty() && !req.body.empty()
        && req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        httplib::Params form;
        httplib::detail::parse_query_text(req.body, form);
        for (const auto &[key, value] : form)
            args.emplace(key, value);
    }
    return args;
}

// The value of the cookie `name` the request carries ("" when none).
std::string cookieOf(const httplib::Request &req, const std::string &name)
{
    const std::string header = req.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::string pair = header.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.rfind(name + "=", 0) == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return std::string();
}

std::string readWhole(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string contentTypeFor(const std::filesystem::path &path)
{
    const std::string ext = path.extension().string();
    if (ext == ".html" || ext == ".htm")
        return "text/html; charset=utf-8";
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg")
        return "image/jpeg";
    if (ext == ".js")
        return "application/javascript; charset=utf-8";
    if (ext == ".css")
        return "text/css; charset=utf-8";
    return "application/octet-stream";
}

} // namespace

std::filesystem::path SampleServer::defaultDataDir()
{
    return std::filesystem::path(PMQ_SAMPLE_DATA_DIR);
}

std::filesystem::path SampleServer::defaultStaticDir()
{
    return std::filesystem::path(PMQ_SAMPLE_STATIC_DIR);
}

SampleServer::SampleServer(std::filesystem::path dataDir, std::filesystem::path staticDir, const std::filesystem::path &databaseFile,
                           bool reset, AccountSecrets::Cost passwordCost)
    : m_server(std::make_unique<GuardedHttpServer>())
    , m_api(std::move(dataDir), databaseFile, reset, passwordCost)
    , m_staticDir(std::move(staticDir))
{
    // One answer per connection: stopping never waits for an idle client's connection to time out.
    m_server->set_keep_alive_max_count(1);
    // Headers and body go out as separate writes: without this the body waits for the client's
    // delayed acknowledgement (about 40 ms a request).
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(kMaxBodyBytes);
    setReadTimeout(kDefaultReadTimeout);
    std::ifstream communityFile(m_api.dataDir() / "community.json");
    SampleApi::Json community = communityFile ? SampleApi::Json::parse(communityFile, nullptr, false) : SampleApi::Json();
    // The posts are shipped history too, dated as the API dates the rest.
    ShippedHistory::move(community, m_api.shippedHistoryDays());
    m_pages = std::make_unique<SamplePages>(m_api, community);
    install();
}

SampleServer::~SampleServer()
{
    stop();
}

SampleApi &SampleServer::api()
{
    return m_api;
}

int SampleServer::port() const
{
    return m_port;
}

std::string SampleServer::baseAddress() const
{
    return "http://" + m_host + ":" + std::to_string(m_port);
}

std::string SampleServer::apiBaseUrl() const
{
    return baseAddress() + kApiRoot;
}

std::string SampleServer::withHost(std::string text) const
{
    const std::string marker = "{host}";
    const std::string address = baseAddress();
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + address.size()))
        text.replace(at, marker.size(), address);
    return text;
}

AccountRoutes &SampleServer::accountRoutes()
{
    return m_accountRoutes;
}

void SampleServer::setReadTimeout(std::chrono::milliseconds timeout)
{
    // A sender that goes quiet for this long loses its connection and frees its worker.
    m_server->set_read_timeout(timeout);
}

void SampleServer::setRequestDeadline(std::chrono::milliseconds deadline)
{
    m_server->setRequestDeadline(deadline);
}

void SampleServer::setConnectionsPerAddress(std::size_t count)
{
    m_server->setConnectionsPerAddress(count);
}

void SampleServer::install()
{
    // A client keeps several connections open (requests, pictures, web pages); each open one holds
    // a worker until it idles out, so there are enough workers that none waits for another.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    m_server->set_keep_alive_timeout(2);
    m_accountRoutes.install(*m_server);
    auto api = [this](const httplib::Request &req, httplib::Response &res) {
        const std::string path = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
        answerWithFaults(path, res, [&] {
            SampleApi::Json answer = m_api.handle(path, argumentsOf(req), req.remote_addr, GuardedHttpServer::isSenderConnected);
            // A prepared payment's token goes to the sandbox's sheet as a cookie of the sandbox's
            // own path, which no page script reads; the answer keeps the protocol's fields.
            if (answer.contains("data") && answer["data"].is_object() && answer["data"].contains(PaymentRoutes::kTokenField)) {
                const std::string token = answer["data"].value(PaymentRoutes::kTokenField, std::string());
                answer["data"].erase(PaymentRoutes::kTokenField);
                const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(PaymentRoutes::kPendingLifetime).count();
                res.set_header("Set-Cookie", PaymentRoutes::kTokenField + "=" + token + "; Path=/sandbox/pay; Max-Age="
                                                 + std::to_string(lifetime) + "; HttpOnly; SameSite=Strict");
            }
            res.set_content(withHost(SampleApi::answerText(answer)), "application/json; charset=utf-8");
        });
    };
    const std::string apiPattern = kApiRoot + "([A-Za-z0-9_]*)";
    m_server->Get(apiPattern, api);
    m_server->Post(apiPattern, api);
    // The payment sandbox: the payment stand-ins' sheets report what the user chose here.
    m_server->Post("/" + PaymentRoutes::kNotifyRoute, [this](const httplib::Request &req, httplib::Response &res) {
        answerWithFaults(PaymentRoutes::kNotifyRoute, res, [&] {
            SampleApi::Args args = argumentsOf(req);
            const std::string token = cookieOf(req, PaymentRoutes::kTokenField);
            if (!token.empty())
                args.emplace(PaymentRoutes::kTokenField, token);
            res.set_content(withHost(SampleApi::answerText(
                                m_api.handle(PaymentRoutes::kNotifyRoute, args, req.remote_addr, GuardedHttpServer::isSenderConnected))),
                            "application/json; charset=utf-8");
        });
    });

    m_server->Get("/static/(.*)", [this](const httplib::Request &req, httplib::Response &res) {
        const std::string name = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
        std::filesystem::path file = m_staticDir / name;
        std::error_code error;
        if (isSafePageName(name) && std::filesystem::is_directory(file, error))
            file /= "index.html";
        if (isSafePageName(name) && std::filesystem::is_regular_file(file, error)) {
            std::string body = readWhole(file);
            if (contentTypeFor(file).rfind("text/html", 0) == 0) {
                // A page shows its visitor: it is made for the session its cookie names, never kept.
                std::map<std::string, std::string> query;
                for (const auto &[key, value] : req.params)
                    query.emplace(key, value);
                body = m_pages->render(std::move(body), req.get_header_value("Cookie"), query);
                res.set_header("Cache-Control", "no-store");
            }
            res.set_content(contentTypeFor(file).rfind("text/", 0) == 0 ? withHost(body) : body, contentTypeFor(file));
            return;
        }
        // Every other page of the web host shows one plain sample page.
        const std::string page = readWhole(m_staticDir / "sample.html");
        res.set_content(page.empty() ? std::string("<html><body>sample</body></html>") : withHost(page), "text/html; charset=utf-8");
    });

    // The page an invitation link opens: it shows the code the link carries.
    m_server->Get(kRegisterPage, [this](const httplib::Request &req, httplib::Response &res) {
        std::string page = withHost(readWhole(m_staticDir / "register" / "index.html"));
        const std::string marker = "{inviteID}";
        if (const std::size_t at = page.find(marker); at != std::string::npos)
            page.replace(at, marker.size(), SamplePages::htmlEscaped(req.get_param_value("inviteID")));
        res.set_content(page, "text/html; charset=utf-8");
    });

    m_server->Get("/welcome.png", [this](const httplib::Request &, httplib::Response &res) {
        const std::string picture = readWhole(m_staticDir / "welcome.png");
        if (picture.empty()) {
            res.status = 404;
            return;
        }
        res.set_content(picture, "image/png");
    });

    m_server->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        res.status = 200;
        res.set_content(SampleApi::answerText(SampleApi::fail("服务器繁忙,请稍后再试")), "application/json; charset=utf-8");
    });
    m_server->set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        // An unknown call under the API root answers with the envelope; other unknown paths stay
        // plain 404s, and every other error (a body too large, a bad request) keeps its status.
        if (res.status == 404 && req.path.rfind(kApiRoot, 0) == 0) {
            res.status = 200;
            res.set_content(SampleApi::answerText(SampleApi::fail("未知的请求")), "application/json; charset=utf-8");
        }
    });
}

bool SampleServer::bindTo(const std::string &host, int port)
{
    m_host = host;
    // The library's own options also share the port with whoever else listens on it
    // (SO_REUSEPORT): a taken port must be refused, not split between two servers. Reusing the
    // address still lets a server listen again at once on the port it just left.
    m_server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void *>(&yes), sizeof(yes));
    });
    if (port == 0) {
        m_port = m_server->bind_to_any_port(host);
    } else if (m_server->bind_to_port(host, port)) {
        m_port = port;
    } else {
        return false;
    }
    // A refused wider queue leaves the library's own: the server still serves.
    (void)m_server->widenAcceptQueue();
    return m_port > 0;
}

bool SampleServer::start(const std::string &host, int port)
{
    if (m_thread.joinable())
        return false;
    if (!bindTo(host, port))
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Stop must not run before the listening loop is up, or joining hangs.
    while (!m_server->is_running())
        std::this_thread::yield();
    return true;
}

bool SampleServer::run(const std::string &host, int port, const std::function<void(int)> &onListening)
{
    if (!bindTo(host, port))
        return false;
    if (onListening)
        onListening(m_port);
    return m_server->listen_after_bind();
}

void SampleServer::failNext(const std::string &path, Fault fault, int times)
{
    const std::lock_guard lock(m_faultMutex);
    if (times > 0)
        m_faults[path] = PendingFault{fault, times};
    else
        m_faults.erase(path);
}

void SampleServer::clearFaults()
{
    {
        const std::lock_guard lock(m_faultMutex);
        m_faults.clear();
    }
    releaseAll();
}

int SampleServer::heldCalls() const
{
    const std::lock_guard lock(m_faultMutex);
    return m_held;
}

int SampleServer::faultsMet() const
{
    const std::lock_guard lock(m_faultMutex);
    return m_faultsMet;
}

bool SampleServer::takeFault(const std::string &path, Fault &fault)
{
    const std::lock_guard lock(m_faultMutex);
    const auto it = m_faults.find(path);
    if (it == m_faults.end())
        return false;
    fault = it->second.fault;
    if (--it->second.times <= 0)
        m_faults.erase(it);
    ++m_faultsMet;
    return true;
}

void SampleServer::answerWithFaults(const std::string &path, httplib::Response &res, const std::function<void()> &answer)
{
    Fault fault = Fault::ServerError;
    if (!takeFault(path, fault)) {
        answer();
        return;
    }
    switch (fault) {
    case Fault::ServerError:
        res.status = 500;
        return;
    case Fault::NotJson:
        res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
        return;
    case Fault::TimeOut:
        hold();
        res.status = 503;
        return;
    case Fault::AnswerHeld:
        // Done, and the answer kept back past the client's deadline: it learns nothing of it.
        answer();
        hold();
        return;
    }
}

void SampleServer::hold()
{
    std::unique_lock lock(m_faultMutex);
    const unsigned release = m_releases;
    ++m_held;
    // Never longer than a minute: a forgotten hold must not keep a worker for good.
    m_released.wait_for(lock, std::chrono::minutes(1), [&] { return m_releases != release; });
    --m_held;
}

void SampleServer::releaseAll()
{
    {
        const std::lock_guard lock(m_faultMutex);
        ++m_releases;
    }
    m_released.notify_all();
}

bool SampleServer::setRefusing(bool refusing)
{
    if (refusing) {
        stop();
        return true;
    }
    if (m_thread.joinable())
        return true;
    return start(m_host, m_port);
}

void SampleServer::stop()
{
    // Held calls end first: the workers they keep are joined when the server stops.
    releaseAll();
    if (m_server->is_running())
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

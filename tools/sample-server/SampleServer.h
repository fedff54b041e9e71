#pragma once

#include "AccountRoutes.h"
#include "SampleApi.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
struct Response;
}

class GuardedHttpServer;
class SamplePages;

// The HTTP front of the sample server: the API under "/pmq/app/v3/" from the data directory,
// the sample web pages under "/static/" from the page folder (each page made for the visitor
// its session cookie names, see SamplePages), the launch-advertisement picture "/welcome.png",
// and the registration page "/pmq/resources/wap/register.html" that an invitation link opens,
// showing its "inviteID". "{host}" in the data and the pages stands for this server's own address.
class SampleServer
{
public:
    // The data directory checked in beside the server's sources.
    static std::filesystem::path defaultDataDir();
    // The folder of the sample web pages checked in beside the server's sources.
    static std::filesystem::path defaultStaticDir();

    // A server over the data of `dataDir` and the pages of `staticDir` that keeps what its users
    // do in the database file `databaseFile` (in memory when empty; thrown away first with
    // `reset`), its passwords hashed at `passwordCost`; nothing listens until start or run.
    explicit SampleServer(std::filesystem::path dataDir = defaultDataDir(), std::filesystem::path staticDir = defaultStaticDir(),
                          const std::filesystem::path &databaseFile = {}, bool reset = false,
                          AccountSecrets::Cost passwordCost = AccountSecrets::Cost::Light);
    ~SampleServer();
    SampleServer(const SampleServer &) = delete;
    SampleServer &operator=(const SampleServer &) = delete;

    // Starts listening on its own thread; port 0 picks a free port. False when the port cannot be bound.
    [[nodiscard]] bool start(const std::string &host = "127.0.0.1", int port = 0);
    // Listens on the calling thread until stop (the command-line server); port 0 picks a free
    // port. `onListening` is told the port once it is bound. False when the port cannot be bound.
    [[nodiscard]] bool run(const std::string &host, int port, const std::function<void(int port)> &onListening = {});
    // Stops listening and waits for the listening thread.
    void stop();
    // The port listened on (0 before start).
    [[nodiscard]] int port() const;
    // "http://host:port", the address clients use.
    [[nodiscard]] std::string baseAddress() const;
    // The API root clients use ("http://host:port/pmq/app/v3/").
    [[nodiscard]] std::string apiBaseUrl() const;
    // The API answered (for tests to read codes and change lifetimes).
    [[nodiscard]] SampleApi &api();
    // The avatar storage and its credentials route (for tests to look into the stored objects).
    [[nodiscard]] AccountRoutes &accountRoutes();
    // How long a connection may stay silent while its request is read (5 s unless changed); call before start.
    void setReadTimeout(std::chrono::milliseconds timeout);
    // How long a request may take to arrive whole, however it trickles in (10 s unless changed); call before start.
    void setRequestDeadline(std::chrono::milliseconds deadline);
    // How many connections one address may hold at once (24 unless changed); call before start.
    void setConnectionsPerAddress(std::size_t count);

    // What a call meets in place of its answer when a test switches a fault on.
    enum class Fault {
        ServerError, // status 500 with an empty body
        NotJson,     // status 200 with a body that is not JSON
        TimeOut,     // no answer until the call is released (releaseHeld) or the server stops
        AnswerHeld,  // carried out as usual, its answer held until the call is released
    };
    // The next `times` calls of the API path `path` (relative to the API root, "getUserLogin";
    // the payment sandbox's notice is PaymentRoutes::kNotifyRoute) meet `fault`; but for an
    // answer held, they never reach the API, so nothing they ask for is done.
    void failNext(const std::string &path, Fault fault, int times = 1);
    // Switches every pending fault off and lets the held calls go (they end with status 503).
    void clearFaults();
    // How many calls are held by a time-out or a held answer now.
    [[nodiscard]] int heldCalls() const;
    // How many calls met a fault since the server was made.
    [[nodiscard]] int faultsMet() const;
    // While refusing, nothing listens on the port (a connection is refused); switching back
    // listens on the same port again. False when the port cannot be bound again.
    [[nodiscard]] bool setRefusing(bool refusing);

    // The read time-out a server starts with.
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{5000};

private:
    void install();
    // Binds `host` at `port` (a free one for 0) and keeps both; false when it cannot.
    bool bindTo(const std::string &host, int port);
    std::string withHost(std::string text) const;
    // Takes the fault the next call of `path` meets, counted off; false when none.
    bool takeFault(const std::string &path, Fault &fault);
    // Answers a call of `path` with `answer`, or with the fault switched on for it.
    void answerWithFaults(const std::string &path, httplib::Response &res, const std::function<void()> &answer);
    void hold();
    void releaseAll();

    std::unique_ptr<GuardedHttpServer> m_server;
    SampleApi m_api;
    AccountRoutes m_accountRoutes{m_api};
    std::unique_ptr<SamplePages> m_pages;
    std::filesystem::path m_staticDir;
    std::thread m_thread;
    std::string m_host;
    int m_port = 0;

    struct PendingFault
    {
        Fault fault;
        int times;
    };
    mutable std::mutex m_faultMutex;
    std::condition_variable m_released;
    std::map<std::string, PendingFault> m_faults;
    int m_held = 0;
    int m_faultsMet = 0;
    unsigned m_releases = 0;
};

#pragma once

#include "AccountRoutes.h"
#include "SampleApi.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// The HTTP front of the sample server: the API under "/pmq/app/v3/" from the data directory,
// the sample web pages under "/static/" from the page folder, and the launch-advertisement
// picture "/welcome.png". "{host}" in the data and the pages stands for this server's own address.
class SampleServer
{
public:
    // The data directory checked in beside the server's sources.
    static std::filesystem::path defaultDataDir();
    // The folder of the sample web pages checked in beside the server's sources.
    static std::filesystem::path defaultStaticDir();

    // A server over the data of `dataDir` and the pages of `staticDir`; nothing listens until start or run.
    explicit SampleServer(std::filesystem::path dataDir = defaultDataDir(), std::filesystem::path staticDir = defaultStaticDir());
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

    // The read time-out a server starts with.
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{5000};

private:
    void install();
    std::string withHost(std::string text) const;

    std::unique_ptr<httplib::Server> m_server;
    SampleApi m_api;
    AccountRoutes m_accountRoutes{m_api};
    std::filesystem::path m_staticDir;
    std::thread m_thread;
    std::string m_host;
    int m_port = 0;
};

#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// The HTTP server of the sample server, guarded against slow senders: a request must arrive
// whole (request line, headers and body) within a total time from its connection's first turn,
// however it trickles in, and one address holds a bounded number of connections at once (one
// more is closed at once, before anything is read). One request per connection: its answer ends it.
// A handler may ask whether the sender of its request still holds the connection open.
class GuardedHttpServer : public httplib::Server
{
public:
    // Whether the sender of the request this thread answers has not closed its connection (true
    // on a thread that answers none).
    [[nodiscard]] static bool isSenderConnected();

    // How long a request may take to arrive whole unless changed.
    static constexpr std::chrono::milliseconds kDefaultRequestDeadline{10000};
    // How many connections one address may hold at once unless changed.
    static constexpr std::size_t kDefaultConnectionsPerAddress = 24;

    // Call before listening.
    void setRequestDeadline(std::chrono::milliseconds deadline);
    // Call before listening.
    void setConnectionsPerAddress(std::size_t count);
    // Lets as many new connections wait to be accepted as the system allows (the library lets five:
    // a burst of connections, many senders at once, had the rest refused and tried again only a
    // second later). Call once bound, before listening; false when the system refuses.
    [[nodiscard]] bool widenAcceptQueue();

private:
    // Takes over each accepted connection from the library's own handling.
    bool process_and_close_socket(socket_t sock) override;
    bool admit(const std::string &address);
    void release(const std::string &address);

    std::chrono::milliseconds m_requestDeadline = kDefaultRequestDeadline;
    std::size_t m_connectionsPerAddress = kDefaultConnectionsPerAddress;
    std::mutex m_mutex;
    std::map<std::string, std::size_t> m_open; // connections held now, by address
};

/*
 * Replaces httplib's per-connection handling with one that caps the open connections per peer
 * address, gives each request a total arrival deadline through its own stream, answers one request
 * and then closes the socket. In process_and_close_socket, admit counts the address under the
 * mutex, DeadlineStream wraps the socket, and the thread-local t_connection lets handlers probe
 * the peer through isSenderConnected. Afterwards release drops the count. The setters' values are
 * read for each connection, so they belong before listening.
 */
#include "GuardedHttpServer.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The connection whose request this worker thread answers (-1: none).
thread_local int t_connection = -1;

// Turns the library's seconds-and-microseconds time-out pair into milliseconds: 5 s with 250000 µs
// gives 5250 ms, and any remainder below a millisecond is dropped.
std::chrono::milliseconds millisecondsOf(time_t sec, time_t usec)
{
    return std::chrono::milliseconds(static_cast<long long>(sec) * 1000 + usec / 1000);
}

// Writes the numeric host and port of the peer or the local end. On any failure ip becomes empty
// and port -1, so admit counts all such connections under the empty address.
void addressOf(int sock, bool peer, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr *>(&address), &length)
                         : ::getsockname(sock, reinterpret_cast<sockaddr *>(&address), &length);
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (got != 0
        || ::getnameinfo(reinterpret_cast<sockaddr *>(&address), length, host, sizeof host, service, sizeof service,
                         NI_NUMERICHOST | NI_NUMERICSERV)
            != 0) {
        ip.clear();
        port = -1;
        return;
    }
    ip = host;
    port = std::atoi(service);
}

// Waits until `sock` is ready for `events` for at most `wait`; false on time-out or error.
bool waitFor(int sock, short events, std::chrono::milliseconds wait)
{
    // A fixed end time keeps the total wait bounded when poll is interrupted and restarted.
    const auto until = SteadyClock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
        if (left.count() < 0)
            return false;
        pollfd poller{sock, events, 0};
        // The wait is capped at 2^30 ms so that it fits poll's int argument.
        const int ready = ::poll(&poller, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready > 0)
            return true;
        // Only an interrupting signal retries; a time-out or any other error gives false.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// One connection's stream: every read waits at most the idle read time-out and never past the
// request's deadline, so a sender that trickles a byte now and then still loses its connection.
class DeadlineStream final : public httplib::Stream
{
public:
    DeadlineStream(int sock, SteadyClock::time_point deadline, std::chrono::milliseconds readTimeout,
                   std::chrono::milliseconds writeTimeout)
        : m_sock(sock)
        , m_deadline(deadline)
        , m_readTimeout(readTimeout)
        , m_writeTimeout(writeTimeout)
    {
    }

    bool is_readable() const override
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - SteadyClock::now());
        // Each wait is the smaller of the idle time-out and what remains of the deadline. With a
        // 10 s deadline and a 5 s read time-out, a sender that sends one byte every 4 s is still
        // cut off at 10 s.
        return left.count() > 0 && waitFor(m_sock, POLLIN, std::min(left, m_readTimeout));
    }

    bool is_writable() const override { return waitFor(m_sock, POLLOUT, m_writeTimeout); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (!is_readable())
            return -1;
        ssize_t got;
        do {
            // recv is retried only when a signal interrupted it; 0 (the peer closed) and other
            // errors go back to the library unchanged.
            got = ::recv(m_sock, ptr, size, 0);
        } while (got < 0 && errno == EINTR);
        return got;
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t sent;
        do {
            // MSG_NOSIGNAL stops a write to a closed peer from raising SIGPIPE, so the failure
            // comes back as -1 instead.
            sent = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(m_sock, true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(m_sock, false, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    int m_sock;
    SteadyClock::time_point m_deadline;
    std::chrono::milliseconds m_readTimeout;
    std::chrono::milliseconds m_writeTimeout;
};

} // namespace

bool GuardedHttpServer::isSenderConnected()
{
    // A thread outside process_and_close_socket has no connection to probe.
    if (t_connection < 0)
        return true;
    // A sender that gave up has closed its end: the stream has ended (or was reset) behind the
    // request already read. One request per connection, so nothing else may be waiting there.
    pollfd poller{t_connection, static_cast<short>(POLLIN | POLLRDHUP), 0};
    int ready;
    do {
        ready = ::poll(&poller, 1, 0);
    } while (ready < 0 && errno == EINTR);
    // Nothing is pending and there is no hang-up, so the connection is idle and still open.
    if (ready == 0)
        return true;
    if (ready < 0 || (poller.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0)
        return false;
    // The socket is readable with no hang-up flag, so one byte is peeked without being consumed; a
    // result of 0 means the stream ended and the sender closed.
    char byte;
    ssize_t got;
    do {
        got = ::recv(t_connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    // Waiting data, or no data after all, both mean the peer is still there; a reset or any other
    // error means it is gone.
    return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

void GuardedHttpServer::setRequestDeadline(std::chrono::milliseconds deadline)
{
    m_requestDeadline = deadline;
}

void GuardedHttpServer::setConnectionsPerAddress(std::size_t count)
{
    // A count of 0 is raised to 1, so every address may hold at least one connection.
    m_connectionsPerAddress = std::max<std::size_t>(count, 1);
}

bool GuardedHttpServer::widenAcceptQueue()
{
    // Listening again on a listening socket only changes how many connections may wait.
    return ::listen(svr_sock_, SOMAXCONN) == 0;
}

bool GuardedHttpServer::admit(const std::string &address)
{
    const std::lock_guard lock(m_mutex);
    // operator[] creates a zero count for an address not seen before.
    std::size_t &open = m_open[address];
    if (open >= m_connectionsPerAddress)
        return false;
    ++open;
    return true;
}

void GuardedHttpServer::release(const std::string &address)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_open.find(address);
    // Erasing an entry at zero keeps the map limited to the addresses that hold connections now.
    if (it != m_open.end() && --it->second == 0)
        m_open.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock)
{
    std::string address;
    int port = -1;
    addressOf(sock, true, address, port);
    bool answered = false;
    // A refused connection is closed below without anything being read, and the result stays
    // false.
    if (admit(address)) {
        // The deadline starts when this worker takes the connection, not when the connection was
        // accepted.
        DeadlineStream stream(sock, SteadyClock::now() + m_requestDeadline, millisecondsOf(read_timeout_sec_, read_timeout_usec_),
                              millisecondsOf(write_timeout_sec_, write_timeout_usec_));
        bool closed = false;
        t_connection = sock;
        // The request is processed as the connection's only one. Because exceptions are caught,
        // the reset of t_connection and the release below always run, so the per-address count
        // cannot leak.
        try {
            answered = process_request(stream, true, closed, {});
        } catch (...) {
            answered = false;
        }
        t_connection = -1;
        release(address);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return answered;
}

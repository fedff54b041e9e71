/*
 * Opens a TCP socket to a loopback port from a chosen source address, writes one hand-built
 * HTTP/1.1 request on it and reads what the server sends until it closes. It hands back only the
 * part after the header block. When socket creation, bind or connect fails, the constructor leaves
 * the descriptor at -1. Every other method checks that through isOpen, so a failed connection
 * makes send return false and answerBody return an empty string. close may run any number of
 * times, and the destructor calls it as well.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

RawConnection::RawConnection(int port, const std::string &fromAddress)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0)
        return;
    // A test that goes wrong fails instead of waiting for good.
    timeval limit{30, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // Binding before connect makes the kernel use fromAddress as the source, so the server sees
    // e.g. 127.0.0.2. sin_port stays 0, so any free local port is taken.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0
        || ::connect(m_socket, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0)
        close();
}

RawConnection::~RawConnection()
{
    close();
}

bool RawConnection::isOpen() const
{
    return m_socket >= 0;
}

bool RawConnection::send(const std::string &method, const std::string &path, const httplib::Params &params,
                         const httplib::Headers &headers)
{
    if (!isOpen())
        return false;
    const std::string query = httplib::detail::params_to_query_str(params);
    // The query goes on the request line only for GET. For POST it becomes the body below, and any
    // other method sends it nowhere. Example: GET /x with {a:1} gives "GET /x?a=1 HTTP/1.1".
    std::string request = method + " " + path + (method == "GET" && !query.empty() ? "?" + query : std::string())
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    if (method == "POST")
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(query.size()) + "\r\n\r\n" + query;
    else
        request += "\r\n";
    // ::send may write fewer bytes than asked, so the loop resumes from `sent` until all are out.
    // MSG_NOSIGNAL turns a peer that already closed into a failed return instead of a SIGPIPE that
    // would end the test process.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t now = ::send(m_socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (now <= 0)
            return false;
        sent += static_cast<std::size_t>(now);
    }
    return true;
}

std::string RawConnection::answerBody()
{
    std::string answer;
    char buffer[4096];
    ssize_t got;
    // Stops when recv returns 0 because the server closed, or when it fails, which includes the 30
    // second receive timeout. The body is everything after the first blank line, taken as raw
    // bytes.
    while (isOpen() && (got = ::recv(m_socket, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<std::size_t>(got));
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

void RawConnection::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    // Setting -1 makes any later call on this object, the destructor's included, leave the
    // descriptor alone.
    m_socket = -1;
}

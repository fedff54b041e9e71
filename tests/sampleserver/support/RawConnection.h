#pragma once

#include <httplib.h>

#include <string>

// One HTTP request over a plain socket that the test holds: it may come from another loopback
// address than 127.0.0.1, and the test closes it when it likes, as a client that gave up does.
class RawConnection
{
public:
    // Connects to `port` on 127.0.0.1 from `fromAddress` (any of 127.0.0.0/8).
    explicit RawConnection(int port, const std::string &fromAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    // Whether the connection was made and is not closed yet.
    [[nodiscard]] bool isOpen() const;
    // Sends a GET with `params` as its query, or a POST with them as its form body; false when it could not.
    bool send(const std::string &method, const std::string &path, const httplib::Params &params, const httplib::Headers &headers = {});
    // Reads until the server closes and gives the answer's body ("" when none came).
    [[nodiscard]] std::string answerBody();
    // Closes the connection at once.
    void close();

private:
    int m_socket = -1;
};

/*
 * Tests SampleServer as an HTTP server on loopback: API calls and static pages, the failure
 * envelope for bad input, port handling, body size limits, and idle or slow connections.
 * RawConnection opens a plain TCP socket, optionally from a second loopback address, so tests can
 * send partial requests and watch the server close them. parse turns an HTTP result into JSON, or
 * null when no answer came. Each test starts its own server on a free port.
 */
#include "SampleServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A raw connection to the server on loopback, closed when it goes.
class RawConnection
{
public:
    // A connection from `source` (another loopback address, "127.0.0.2") when given.
    explicit RawConnection(int port, const char *source = nullptr)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // Binding first makes the connection leave from the given address; if the bind fails, the
        // object stays unconnected.
        if (source && m_fd >= 0) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &local.sin_addr);
            if (::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
                return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port and address must be in network byte order.
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // connect is only tried on a valid socket; any failure leaves isConnected false.
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool isConnected() const { return m_connected; }
    // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE; success means the whole
    // text went out in one call.
    bool send(const std::string &text) const { return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size()); }
    // Whether the server closed the connection within `timeoutMs` (reading what it sent meanwhile).
    bool closedWithin(int timeoutMs) const
    {
        // The deadline is fixed once, so the repeated waits share one time budget.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buffer[512];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd poller{m_fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The extra millisecond keeps a remainder under 1 ms from truncating to a zero wait:
            // 0.4 ms left becomes a 1 ms poll. A timeout or error loops back to the deadline
            // check.
            if (::poll(&poller, 1, int(left.count()) + 1) <= 0)
                continue;
            // A return of 0 (orderly close) or an error such as a reset counts as closed; any data
            // read is dropped and the wait goes on.
            if (::recv(m_fd, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }

private:
    int m_fd;
    bool m_connected = false;
};

nlohmann::json parse(const httplib::Result &result)
{
    // A failed call yields null, so the checks that follow fail instead of reading a missing
    // response.
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

} // namespace

TEST(SampleServerTest, AnswersTheApiOverHttpOnLoopback)
{
    SampleServer server;
    // Port 0 lets the system pick a free port; port() reports the one bound.
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(server.apiBaseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/pmq/app/v3/");
    httplib::Client client("127.0.0.1", server.port());

    const nlohmann::json login = parse(client.Get("/pmq/app/v3/getUserLogin?userName=13800138000&userPassword=e14fcd72fc01736928c70c08a0328de5"));
    ASSERT_EQ(login["success"], "0") << login.dump();

    // POST arguments travel as a form body.
    const httplib::Params form = {{"nickName", "表单"}, {"sessionId", login["data"]["sessionId"].get<std::string>()}};
    const nlohmann::json changed = parse(client.Post("/pmq/app/v3/postChangeNickName", form));
    EXPECT_EQ(changed["success"], "0") << changed.dump();
    EXPECT_EQ(changed["data"]["nickName"], "表单");

    const nlohmann::json banners = parse(client.Get("/pmq/app/v3/getCarouselList"));
    const std::string url = banners["data"]["dataList"][0]["url"];
    // rfind from position 0 is a starts-with test: banner links must point at this server's static
    // folder.
    EXPECT_EQ(url.rfind(server.baseAddress() + "/static/", 0), 0u) << url;

    const httplib::Result page = client.Get("/static/community.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    server.stop();
}

TEST(SampleServerTest, PagesShareOneStylesheetAndScript)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result page = client.Get("/static/address/index.html");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("href=\"/static/page.css\""), std::string::npos);
    EXPECT_NE(page->body.find("src=\"/static/page.js\""), std::string::npos);
    for (const auto &[path, type] : {std::pair{"/static/page.css", "text/css"}, std::pair{"/static/page.js", "application/javascript"}}) {
        const httplib::Result file = client.Get(path);
        ASSERT_TRUE(file) << path;
        EXPECT_EQ(file->status, 200) << path;
        EXPECT_EQ(file->get_header_value("Content-Type").rfind(type, 0), 0u) << path;
        EXPECT_GT(file->body.size(), 100u) << path;
    }
    server.stop();
}

TEST(SampleServerTest, BadRequestsGetTheFailureEnvelopeNeverACrash)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    // An unknown name, an encoded NUL, extra path segments and a bad percent escape must each
    // still get 200 with success "1".
    for (const char *path : {"/pmq/app/v3/noSuchThing", "/pmq/app/v3/get%00Login", "/pmq/app/v3/a/b/c", "/pmq/app/v3/getUserLogin?userName=%ZZ"}) {
        const httplib::Result result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        const nlohmann::json answer = parse(result);
        EXPECT_EQ(answer["success"], "1") << path << " " << result->body;
    }
    const httplib::Result garbage = client.Post("/pmq/app/v3/getUserLogin", std::string("\xff\xfe=\x01&&==", 9), "application/x-www-form-urlencoded");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(parse(garbage)["success"], "1");

    // A climb out of the static folder: whatever the status, no password digest may come back.
    const httplib::Result escape = client.Get("/static/../users.json");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->body.find("passwordMd5"), std::string::npos) << "no file outside the page folder is served";
    EXPECT_TRUE(client.Get("/pmq/app/v3/getUserInfo")) << "the server still answers";
}

TEST(SampleServerTest, TwoServersGetTheirOwnPorts)
{
    SampleServer a;
    SampleServer b;
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    EXPECT_NE(a.port(), b.port());
    EXPECT_FALSE(a.start()) << "a running server does not start twice";
}

TEST(SampleServerTest, APortTakenByAnotherServerIsRefused)
{
    SampleServer first;
    ASSERT_TRUE(first.start());
    SampleServer second;
    // The second server must not share a port that is already in use.
    EXPECT_FALSE(second.start("127.0.0.1", first.port())) << "the port is not shared";
    httplib::Client client("127.0.0.1", first.port());
    const httplib::Result answer = client.Get("/pmq/app/v3/getAreaList");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << "the first server keeps answering";
    first.stop();
    // Rebinding straight after stop must work, so a stopped server leaves the port free for reuse.
    EXPECT_TRUE(second.start("127.0.0.1", first.port())) << "a port let go is free again at once";
}

TEST(SampleServerTest, OversizedBodiesAreRefusedWithTheirStatus)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    // 9 MiB exceeds the API body limit: the answer is 413, not an envelope carrying the
    // unknown-request text.
    const std::string nineMiB(9 * 1024 * 1024, 'a');
    const httplib::Result api = client.Post("/pmq/app/v3/getUserLogin", nineMiB, "application/x-www-form-urlencoded");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 413) << "not a 200 with an envelope";
    EXPECT_EQ(api->body.find("未知的请求"), std::string::npos);

    const std::string sixMiB(6 * 1024 * 1024, 'a');
    const httplib::Result object = client.Put("/oss/pmq-header/pmq_sample.png", sixMiB, "image/png");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->status, 413) << "the object store takes 5 MiB at most";

    const httplib::Result unknown = client.Get("/pmq/app/v3/noSuchThing");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200) << "an unknown call still gets the envelope";
    EXPECT_EQ(parse(unknown)["success"], "1");
    server.stop();
}

TEST(SampleServerTest, IdleConnectionsDoNotStarveARequest)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawConnection>> idle;
    // Sixteen connections that never send a byte; a real request must still be answered within the
    // 3 s read timeout.
    for (int i = 0; i < 16; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(idle.back()->isConnected());
    }
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(3, 0);
    const httplib::Result answer = client.Get("/pmq/app/v3/getCategoryList");
    ASSERT_TRUE(answer) << "sixteen idle connections hold no request back";
    EXPECT_EQ(parse(answer)["success"], "0");
    idle.clear();
    server.stop();
}

TEST(SampleServerTest, ASenderThatGoesQuietLosesItsConnection)
{
    SampleServer server;
    server.setReadTimeout(std::chrono::milliseconds(200));
    ASSERT_TRUE(server.start());
    RawConnection slow(server.port());
    ASSERT_TRUE(slow.isConnected());
    // The header promises 100 body bytes but only 9 follow, then nothing: the server has to drop
    // the connection.
    ASSERT_TRUE(slow.send("POST /pmq/app/v3/getUserLogin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nuserName="));
    EXPECT_TRUE(slow.closedWithin(5000)) << "the worker is freed, not held for ever";
    server.stop();
}

TEST(SampleServerTest, SlowSendersNeitherStarveOthersNorKeepTheirConnections)
{
    SampleServer server;
    // A limit on the whole request, apart from the idle read timeout, since a trickling sender is
    // never idle for long.
    server.setRequestDeadline(std::chrono::milliseconds(1500));
    ASSERT_TRUE(server.start());
    // Forty senders from one address, each sending a header line now and then and never the end
    // of its request: more than the workers, each quick enough for the idle read time-out.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->isConnected());
        slow.back()->send("GET /pmq/app/v3/getCategoryList HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // Bounded: at most 15 s of trickling, whatever the server does.
        for (int round = 0; round < 150 && !done; ++round) {
            for (const auto &connection : slow)
                connection->send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(3, 0);
    const httplib::Result answer = client.Get("/pmq/app/v3/getCategoryList");
    EXPECT_TRUE(answer) << "a plain request from another address is answered while the slow senders trickle";
    EXPECT_EQ(parse(answer)["success"], "0");
    for (const auto &connection : slow)
        EXPECT_TRUE(connection->closedWithin(5000)) << "a request that does not arrive whole in time loses its connection";
    // Stops the trickle and joins its thread before the connections and the server go away.
    done = true;
    trickle.join();
    server.stop();
}

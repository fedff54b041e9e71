/*
 * Tests SampleServer's fault injection: failNext arms a fault on one API path for a number of
 * calls, faultsMet counts the faults that struck, heldCalls counts calls a TimeOut fault is
 * holding until clearFaults or stop lets them go, and setRefusing closes and reopens the listening
 * port. Each test starts a server on a free loopback port, arms one fault, checks the faulty
 * answer, and then checks that the path answers correctly again.
 */
#include "SampleServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// The sample account's sign-in call; faults are armed on its path name, getUserLogin.
const std::string kLogin = "/pmq/app/v3/getUserLogin?userName=13800138000&userPassword=e14fcd72fc01736928c70c08a0328de5";

bool answersCorrectly(httplib::Client &client)
{
    const auto res = client.Get(kLogin);
    // "0" in success marks a successful envelope, as in the server's other tests.
    return res && res->status == 200 && nlohmann::json::parse(res->body, nullptr, false).value("success", "") == "0";
}

class SampleServerFaultTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start("127.0.0.1", 0)); }
    SampleServer server;
};

} // namespace

TEST_F(SampleServerFaultTest, AFaultMeetsOnlyItsPathForTheCallsCountedThenTheAnswersComeBack)
{
    httplib::Client client("127.0.0.1", server.port());
    // Two ServerError faults on getUserLogin only, so getCategoryList must answer normally.
    server.failNext("getUserLogin", SampleServer::Fault::ServerError, 2);
    const auto other = client.Get("/pmq/app/v3/getCategoryList");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "another path answers as ever";
    for (int call = 0; call < 2; ++call) {
        const auto res = client.Get(kLogin);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500) << "call " << call;
        // A server-error fault answers 500 with an empty body.
        EXPECT_TRUE(res->body.empty());
    }
    EXPECT_TRUE(answersCorrectly(client));
    // Only the two failed calls are counted; the third found the fault used up.
    EXPECT_EQ(server.faultsMet(), 2);
}

TEST_F(SampleServerFaultTest, ABodyThatIsNotJsonComesWithStatus200)
{
    httplib::Client client("127.0.0.1", server.port());
    server.failNext("getUserLogin", SampleServer::Fault::NotJson);
    const auto res = client.Get(kLogin);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // is_discarded is what a parse without exceptions gives for a body that is not JSON.
    EXPECT_TRUE(nlohmann::json::parse(res->body, nullptr, false).is_discarded()) << res->body;
    EXPECT_TRUE(answersCorrectly(client));
}

TEST_F(SampleServerFaultTest, ATimeOutHoldsTheCallUntilReleasedAndDoesNothingItAsked)
{
    server.failNext("getUserLogin", SampleServer::Fault::TimeOut);
    // The call runs on its own thread because the TimeOut fault blocks it until it is released.
    auto held = std::async(std::launch::async, [port = server.port()] {
        httplib::Client client("127.0.0.1", port);
        const auto res = client.Get(kLogin);
        return res ? res->status : -1;
    });
    // Waits until the server holds the call, so the 50 ms check below times a held call and not
    // one still being sent.
    while (server.heldCalls() == 0)
        std::this_thread::yield();
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "no answer while held";
    server.clearFaults();
    // A released call answers 503, not the real result.
    EXPECT_EQ(held.get(), 503);
    EXPECT_EQ(server.heldCalls(), 0);
    httplib::Client client("127.0.0.1", server.port());
    EXPECT_TRUE(answersCorrectly(client));
}

TEST_F(SampleServerFaultTest, StoppingLetsAHeldCallGo)
{
    server.failNext("getUserLogin", SampleServer::Fault::TimeOut);
    auto held = std::async(std::launch::async, [port = server.port()] {
        httplib::Client client("127.0.0.1", port);
        return static_cast<bool>(client.Get(kLogin));
    });
    while (server.heldCalls() == 0)
        std::this_thread::yield();
    // stop has to release the held call, or held.get() would wait for ever; the call's outcome is
    // not checked.
    server.stop();
    held.get();
    EXPECT_EQ(server.heldCalls(), 0);
}

TEST_F(SampleServerFaultTest, ARefusedPortListensAgainOnTheSamePortWithTheSameData)
{
    const int port = server.port();
    httplib::Client client("127.0.0.1", port);
    // A short connect timeout makes the refused call fail quickly.
    client.set_connection_timeout(std::chrono::seconds(2));
    ASSERT_TRUE(server.setRefusing(true));
    const auto refused = client.Get(kLogin);
    EXPECT_FALSE(refused);
    if (!refused) {
        // The refusal shows as a connection error, not as an HTTP status.
        EXPECT_EQ(refused.error(), httplib::Error::Connection);
    }
    ASSERT_TRUE(server.setRefusing(false));
    // The server listens again on the same port, so the client made earlier works unchanged.
    EXPECT_EQ(server.port(), port);
    EXPECT_TRUE(answersCorrectly(client));
}

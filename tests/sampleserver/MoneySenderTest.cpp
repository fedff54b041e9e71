// Money moves only for a sender that still waits: a client whose connection closed before the
// commit (it gave up at its deadline, and then looks for what happened) finds nothing moved.
#include "GuardedHttpServer.h"
#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/RawConnection.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

using SampleAccount::kPhone;
using SampleAccount::kPasswordMd5;

using Json = SampleApi::Json;

const std::string kApi = "/pmq/app/v3/";

// One money call as its client sends it.
struct Call
{
    std::string path;
    httplib::Params params;
    httplib::Headers headers;
};

struct MoneyCall
{
    const char *name;
    // Readies what the call needs (a card, a prepared payment) with the user's session and gives the call.
    Call (*ready)(SampleApi &api, const std::string &session);
};

Call withdrawal(SampleApi &api, const std::string &session)
{
    EXPECT_EQ(api.handle("getCheckCode4ChgMobile", {{"sessionId", session}, {"mobile", kPhone}})["success"], "0");
    const Json bound = api.handle("bindBankCard", {{"sessionId", session}, {"name", "王小明"}, {"cardId", "6228480012345678903"},
                                                   {"certifId", "37130219900520123X"}, {"identifying", api.lastSmsCode(kPhone)}});
    EXPECT_EQ(bound["success"], "0") << bound.dump();
    return {kApi + "withDraw", {{"sessionId", session}, {"amount", "2000"}}, {}};
}

Call balancePayment(SampleApi &, const std::string &session)
{
    return {kApi + "postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "6800"}, {"accountType", "3"}}, {}};
}

Call refund(SampleApi &, const std::string &session)
{
    // The sample user's paid, unused 68.00 order, paid from the balance.
    return {kApi + "postRefund", {{"sessionId", session}, {"orderId", "2016100211200103"}}, {}};
}

Call settlingNotice(SampleApi &api, const std::string &session)
{
    // UnionPay with the balance's share: the notice takes the balance and makes the order.
    const Json prepared = api.handle("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "20000"},
                                                         {"accountType", "2"}, {"useBalance", "true"}});
    EXPECT_EQ(prepared["success"], "0") << prepared.dump();
    const std::string prepayId = prepared["data"].value("prepay_id", std::string());
    const std::string token = prepared["data"].value(PaymentRoutes::kTokenField, std::string());
    return {"/" + PaymentRoutes::kNotifyRoute,
            {{"channel", "unionpay"}, {"prepay_id", prepayId}, {"result", "success"}},
            {{"Cookie", PaymentRoutes::kTokenField + "=" + token}}};
}

// Whether the client closes its connection while the call waits before its commit.
enum class Sender { GoesAway, Waits };

class MoneySenderTest : public ::testing::TestWithParam<std::tuple<MoneyCall, Sender>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start("127.0.0.1", 0));
        const Json login = api().handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}});
        session = login["data"].value("sessionId", std::string());
        ASSERT_FALSE(session.empty());
    }
    SampleApi &api() { return server.api(); }

    // What the user holds: the balance, the fund records and every order with its state.
    std::string holdings()
    {
        std::string held = api().handle("getUserInfo", {{"sessionId", session}})["data"].value("balance", std::string());
        held += " funds " + api().handle("getTopUpListForUser", {{"sessionId", session}, {"type", "0"}})["data"].value("count", std::string());
        for (const Json &order : api().orders().ordersOf("pmq_sample"))
            held += " " + order.value("orderId", std::string()) + ":" + order.value("status", std::string());
        return held;
    }

    // Sends `call` and answers it once the server has got as far as its commit: `leave` first
    // closes the client's end and lets the server see it go.
    Json sendHeldAtCommit(const Call &call, bool leave)
    {
        std::promise<void> reached;
        std::promise<void> released;
        std::shared_future<void> release = released.get_future().share();
        api().setBeforeMoneyCommit([&, release](const std::string &) {
            reached.set_value();
            release.wait();
            // The close reaches the server's end of the socket on its own time; a bounded look.
            for (int look = 0; leave && look < 1000 && GuardedHttpServer::isSenderConnected(); ++look)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        RawConnection connection(server.port());
        EXPECT_TRUE(connection.send("POST", call.path, call.params, call.headers));
        const bool arrived = reached.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        EXPECT_TRUE(arrived) << "the call reached its commit";
        if (leave)
            connection.close();
        released.set_value();
        const Json answer = leave || !arrived ? Json() : Json::parse(connection.answerBody(), nullptr, false);
        // Waits for the held call to end: it holds the API's lock until then.
        api().setBeforeMoneyCommit({});
        return answer;
    }

    SampleServer server;
    std::string session;
};

} // namespace

TEST_P(MoneySenderTest, MovesMoneyOnlyWhileItsSenderWaits)
{
    const auto &[money, sender] = GetParam();
    const Call call = money.ready(api(), session);
    const std::string before = holdings();

    const Json answer = sendHeldAtCommit(call, sender == Sender::GoesAway);
    if (sender == Sender::Waits) {
        EXPECT_EQ(answer.value("success", std::string()), "0") << answer.dump();
        EXPECT_NE(holdings(), before) << "the money moved";
        return;
    }
    EXPECT_EQ(holdings(), before) << "nothing moved for a sender that went away";

    // Nothing of it was kept, not even that it was sent: the same call sent again by a client that
    // waits is carried out, once.
    RawConnection again(server.port());
    ASSERT_TRUE(again.send("POST", call.path, call.params, call.headers));
    const Json retried = Json::parse(again.answerBody(), nullptr, false);
    EXPECT_EQ(retried.value("success", std::string()), "0") << retried.dump();
    EXPECT_NE(holdings(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MoneySenderTest,
    ::testing::Combine(::testing::Values(MoneyCall{"Withdrawal", withdrawal}, MoneyCall{"BalancePayment", balancePayment},
                                         MoneyCall{"Refund", refund}, MoneyCall{"SettlingNotice", settlingNotice}),
                       ::testing::Values(Sender::GoesAway, Sender::Waits)),
    [](const ::testing::TestParamInfo<std::tuple<MoneyCall, Sender>> &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Sender::GoesAway ? "SenderGoesAway" : "SenderWaits");
    });

/*
 * Tests the order routes of the sample API against the shipped sample data: listing a user's
 * orders by status and page, reading an order's detail, paying for a deal and refunding it, and
 * refusing other users' orders or calls without a session. Every test gets a fresh SampleApi
 * loaded from the default data directory, and the fixture signs in the sample user in its
 * constructor, so each request carries that session. The helpers wrap the list, balance and
 * purchase calls and read fields with empty-string defaults. A missing field therefore fails an
 * expectation instead of ending the test.
 */
#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "StoreRoutes.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using SampleAccount::kPasswordMd5;

using Json = SampleApi::Json;


class OrderRoutesTest : public ::testing::Test
{
protected:
    OrderRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
        // Signing in here gives every test a session. An empty session means the sign-in was
        // refused, which the first test asserts against before relying on it.
        session = signIn();
    }

    std::string signIn()
    {
        const Json answer = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
        // Success "0" marks an accepted answer on every route here. Any other code yields an empty
        // session, so the missing data is never read.
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }
    Json list(const std::string &type, const std::string &page = "1")
    {
        // The type selects which orders the list holds: "0" is every order, "1" and "2" hold
        // status 1 and 2, and "3" holds both 3 and 4, as the first test checks. Pages are numbered
        // from 1.
        return api.handle("getMyPosts", {{"sessionId", session}, {"type", type}, {"page", page}});
    }
    // The ids of one page of a list.
    std::vector<std::string> idsOf(const std::string &type, const std::string &page = "1")
    {
        std::vector<std::string> ids;
        const Json answer = list(type, page);
        // An order without an orderId still adds an empty string, so the vector's size always
        // equals the page's row count.
        for (const Json &order : answer["data"]["dataList"])
            ids.push_back(order.value("orderId", std::string()));
        return ids;
    }
    std::string balance()
    {
        // The balance is kept as the server's text and never parsed, so tests can only check that
        // it moved and came back exactly.
        return api.handle("getUserInfo", {{"sessionId", session}})["data"].value("balance", std::string());
    }
    // One unit of deal 10012 of 老沂蒙火锅 (68 yuan: the sample user had its first order) paid from the balance.
    std::string buyFromBalance()
    {
        // totalFee is in fen: 6800 is one 68-yuan unit. accountType "3" pays from the balance and
        // settles in this call, with no notify step, unlike the accountType "2" payments further
        // down.
        const Json answer = api.handle("postPayForActivity", {{"sessionId", session}, {"totalFee", "6800"}, {"accountType", "3"},
                                                              {"useBalance", "true"}, {"storeId", "1001"}, {"activityId", "10012"},
                                                              {"activityCount", "1"}, {"isFirstOrder", "0"}});
        EXPECT_EQ(answer["success"], "0") << answer.dump();
        // The new order is taken as the first row of the all-orders list, relying on newest-first
        // order. An empty list returns an empty id for the caller's assertion to catch.
        const std::vector<std::string> ids = idsOf("0");
        return ids.empty() ? std::string() : ids.front();
    }

    // api holds this test's copy of the sample data. session is the sample user's, or empty if the
    // sign-in failed.
    SampleApi api;
    std::string session;
};

TEST_F(OrderRoutesTest, EachListHoldsTheOrdersOfItsStatusNewestFirst)
{
    // Every later call uses this session, so a failed sign-in stops the test here.
    ASSERT_FALSE(session.empty());
    const Json all = list("0");
    ASSERT_EQ(all["success"], "0") << all.dump();
    const Json &orders = all["data"]["dataList"];
    ASSERT_GE(orders.size(), 6U) << "the sample user has orders of each status and kind";
    std::vector<std::string> times;
    for (const Json &order : orders) {
        EXPECT_FALSE(order.contains("userName")) << "the owner is never sent";
        times.push_back(order.value("time", std::string()));
    }
    // The times are text. Sorted ascending from the back means descending from the front, which
    // works because the zero-padded date-time strings compare the same way as the times they show.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend())) << "newest first";

    // Each list type is paired with the statuses it may hold. Every list must also be non-empty,
    // so the status check is never vacuous.
    for (const auto &[type, statuses] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"1", {"1"}}, {"2", {"2"}}, {"3", {"3", "4"}}}) {
        const Json answer = list(type);
        const Json &page = answer["data"]["dataList"];
        EXPECT_FALSE(page.empty()) << "type " << type;
        for (const Json &order : page)
            EXPECT_NE(std::find(statuses.begin(), statuses.end(), order.value("status", std::string())), statuses.end())
                << "type " << type << ": " << order.dump();
    }
    // orderType "1" is a deal order and "2" a payment at a store. Page one must hold at least one
    // of each.
    bool deal = false, store = false;
    for (const Json &order : orders) {
        deal = deal || order.value("orderType", std::string()) == "1";
        store = store || order.value("orderType", std::string()) == "2";
    }
    EXPECT_TRUE(deal && store);
}

// The sample user's own orders fill more than one page, so paging shows in the client, and
// each reads as the payments record one: the price is what was paid, a deal order carries its
// deal's picture and content, and one still to use or to rate its 12-digit code.
TEST_F(OrderRoutesTest, TheSampleOrdersFillTwoPagesAndReadAsPaid)
{
    // Page two must hold orders and page three none. With ten orders to a page, the sample user
    // has between eleven and twenty orders.
    const std::vector<std::string> second = idsOf("0", "2");
    EXPECT_FALSE(second.empty());
    EXPECT_TRUE(idsOf("0", "3").empty());
    for (const char *page : {"1", "2"}) {
        // The answer is kept: a range over a member of the temporary would outlive it.
        const Json answer = list("0", page);
        for (const Json &order : answer["data"]["dataList"]) {
            const std::string id = order.value("orderId", std::string());
            // A list row's price must equal its total: the row always shows the amount paid, never
            // a unit price.
            EXPECT_EQ(order.value("price", std::string()), order.value("totalPrices", std::string())) << id;
            EXPECT_FALSE(order.value("imageURL", std::string()).empty()) << id;
            if (order.value("orderType", std::string()) != "1")
                continue;
            EXPECT_FALSE(order.value("content", std::string()).empty()) << id;
            const std::string status = order.value("status", std::string());
            // Orders with status 3 or 4 are not required to carry a code.
            if (status == "1" || status == "2") {
                EXPECT_EQ(order.value("promotionCode", std::string()).size(), 12U) << id;
            }
        }
    }
}

TEST_F(OrderRoutesTest, PagesHoldTenOrdersAndAnEmptyPageEndsTheList)
{
    // Today's: later than every shipped order, which the server dates to the days before.
    for (int i = 0; i < 12; ++i)
        api.orders().add({{"orderId", "P" + std::to_string(100 + i)}, {"userName", "pmq_sample"}, {"status", "1"},
                          {"time", SampleApi::localTimeText("%Y-%m-%d") + " 00:" + std::to_string(10 + i)}});
    // Twelve status-1 orders are added, timed 00:10 to 00:21 today. Page one takes the ten newest,
    // so P111 (00:21) leads, and the rest, together with the shipped status-1 orders, spill onto
    // page two.
    EXPECT_EQ(idsOf("1", "1").size(), 10U);
    EXPECT_EQ(idsOf("1", "1").front(), "P111");
    const std::vector<std::string> second = idsOf("1", "2");
    EXPECT_FALSE(second.empty());
    // Page two holds fewer than ten orders, so the list ends there and page nine is empty.
    EXPECT_LT(second.size(), 10U);
    EXPECT_TRUE(idsOf("1", "9").empty());
    // count is the size of the whole list as text, not of one page: page one's ten plus page
    // two's. This equality holds only because there is no third page.
    EXPECT_EQ(list("1")["data"]["count"], std::to_string(10 + second.size()));
}

TEST_F(OrderRoutesTest, ABalancePaymentComesFirstWithItsCodeAndARefundMovesItAndRestoresTheBalance)
{
    // The balance before is kept as text, so the refund must restore exactly the same figure.
    const std::string before = balance();
    const std::string orderId = buyFromBalance();
    ASSERT_FALSE(orderId.empty());
    EXPECT_NE(balance(), before);
    // The new order is the newest, so it heads the to-use list, type 1.
    EXPECT_EQ(idsOf("1").front(), orderId) << "first among the orders to use";
    const Json detail = api.handle("getOrderDetail", {{"sessionId", session}, {"orderId", orderId}});
    ASSERT_EQ(detail["success"], "0") << detail.dump();
    const std::string code = detail["data"].value("promotionCode", std::string());
    EXPECT_EQ(code.size(), 12U);
    // The code must be twelve decimal digits, checked one character at a time.
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) << code;
    EXPECT_EQ(detail["data"].value("content", std::string()),
              "单人小锅一份，含锅底、招牌羊肉一份、蔬菜拼盘一份和米饭一碗。周一至周日全天可用，无需预约；每人每次限用一张，仅限堂食，不可外带。")
        << "the deal's content, for the order's detail";

    // A refund moves the order to status 3, so it leaves list 1, appears in list 3 and returns the
    // 68 yuan to the balance.
    const Json refund = api.handle("postRefund", {{"sessionId", session}, {"orderId", orderId}});
    ASSERT_EQ(refund["success"], "0") << refund.dump();
    EXPECT_EQ(balance(), before) << "the money is back";
    const std::vector<std::string> used = idsOf("1");
    EXPECT_EQ(std::find(used.begin(), used.end(), orderId), used.end());
    const std::vector<std::string> done = idsOf("3");
    EXPECT_NE(std::find(done.begin(), done.end(), orderId), done.end());
    EXPECT_EQ(api.handle("getOrderDetail", {{"sessionId", session}, {"orderId", orderId}})["data"]["status"], "3");

    // A second refund gets success "1", the code the refusal cases below expect for an order that
    // may not be refunded, and the balance stays as it was.
    const Json again = api.handle("postRefund", {{"sessionId", session}, {"orderId", orderId}});
    EXPECT_EQ(again["success"], "1") << "a refunded order is not refunded twice";
    EXPECT_EQ(balance(), before);
}

// The detail shows "price x number" beside the total: its price is one unit's, while the list
// row's stays the total paid.
TEST_F(OrderRoutesTest, TheDetailOfADealOrderGivesTheUnitPriceAndTheListTheTotal)
{
    // The deal's prices are read from the store routes, so the test follows the data. nowPrice and
    // firstPrice are yuan text turned into fen, and both optionals are dereferenced as if they
    // parsed.
    const std::optional<Json> deal = api.storeRoutes().dealRecord("10011", nullptr);
    ASSERT_TRUE(deal);
    const std::int64_t now = *PaymentRoutes::fenFromYuan(deal->value("nowPrice", std::string()));
    const std::int64_t first = *PaymentRoutes::fenFromYuan(deal->value("firstPrice", std::string()));
    struct Purchase
    {
        const char *units;
        std::int64_t totalFen;
        std::int64_t unitFen;
    };
    // The sample user had its first order long ago and pays the deal's price.
    for (const Purchase &p : {Purchase{"2", 2 * now, now}, Purchase{"1", now, now}}) {
        // accountType "3" settles at once here too: no notify call follows before the new row is
        // read.
        const Json paid = api.handle("postPayForActivity",
                                     {{"sessionId", session}, {"totalFee", std::to_string(p.totalFen)}, {"accountType", "3"},
                                      {"storeId", "1001"}, {"activityId", "10011"}, {"activityCount", p.units}});
        ASSERT_EQ(paid["success"], "0") << paid.dump();
        // Row [0] of the all-orders list is taken as the order just paid.
        const Json row = list("0")["data"]["dataList"][0];
        EXPECT_EQ(row["price"], PaymentRoutes::yuanFromFen(p.totalFen)) << "the row reads the total";
        const Json detail = api.handle("getOrderDetail", {{"sessionId", session}, {"orderId", row["orderId"]}})["data"];
        // Two units at now fen each: the row shows 2*now, while the detail shows now as the price
        // and 2 as the number. The one-unit purchase gives all three the same value.
        EXPECT_EQ(detail["price"], PaymentRoutes::yuanFromFen(p.unitFen)) << p.units << " units";
        EXPECT_EQ(detail["number"], p.units);
        EXPECT_EQ(detail["totalPrices"], PaymentRoutes::yuanFromFen(p.totalFen));
    }
    // A user's first order has its first unit at the lower price: its units share the total, so the
    // line "price x number" reads as the total.
    const std::int64_t firstOrder = first + now;
    // The first unit costs firstPrice and the second nowPrice, so the total is first+now. The
    // detail's unit price is half of that when it is even, and otherwise nowPrice. For example,
    // 500 and 990 give 1490, so 745 a unit, while 501 and 990 give an odd 1491, which falls back
    // to 990.
    const std::int64_t shared = firstOrder % 2 == 0 ? firstOrder / 2 : now;
    // This user is treated as one whose first order this is, so the first unit gets the
    // first-order price.
    const Json login = api.handle("getUserLogin", {{"userName", "13605390618"}, {"userPassword", kPasswordMd5}});
    const std::string newcomer = login["data"].value("sessionId", std::string());
    ASSERT_FALSE(newcomer.empty()) << login.dump();
    // accountType "2" without the balance only prepares the payment. The order is paid once the
    // notify route receives "success" with this answer's prepay id and token.
    const Json prepared = api.handle("postPayForActivity", {{"sessionId", newcomer}, {"totalFee", std::to_string(firstOrder)},
                                                            {"accountType", "2"}, {"useBalance", "false"}, {"storeId", "1001"},
                                                            {"activityId", "10011"}, {"activityCount", "2"}});
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    ASSERT_EQ(api.handle(PaymentRoutes::kNotifyRoute, {{"channel", "unionpay"},
                                                        {"prepay_id", prepared["data"].value("prepay_id", std::string())},
                                                        {PaymentRoutes::kTokenField, prepared["data"].value(PaymentRoutes::kTokenField, std::string())},
                                                        {"result", "success"}})["success"],
              "0");
    const Json firstRow = api.handle("getMyPosts", {{"sessionId", newcomer}, {"type", "0"}, {"page", "1"}})["data"]["dataList"][0];
    EXPECT_EQ(firstRow["price"], PaymentRoutes::yuanFromFen(firstOrder));
    const Json firstDetail = api.handle("getOrderDetail", {{"sessionId", newcomer}, {"orderId", firstRow["orderId"]}})["data"];
    EXPECT_EQ(firstDetail["price"], PaymentRoutes::yuanFromFen(shared));
    EXPECT_EQ(firstDetail["totalPrices"], PaymentRoutes::yuanFromFen(firstOrder));
    // A sample order of one unit reads its total as the unit price, a store order its amount.
    for (const char *seeded : {"2016091818300101", "2016092519050102"}) {
        const Json detail = api.handle("getOrderDetail", {{"sessionId", session}, {"orderId", seeded}})["data"];
        EXPECT_EQ(detail["price"], detail["totalPrices"]) << seeded;
    }
}

// The details show the order's "phone" as "手机号码": the buyer's mobile, whoever sells and however it was paid.
TEST_F(OrderRoutesTest, ANewOrderCarriesTheBuyersMobile)
{
    const Json login = api.handle("getUserLogin", {{"userName", "13605390618"}, {"userPassword", kPasswordMd5}});
    const std::string newcomer = login["data"].value("sessionId", std::string());
    ASSERT_FALSE(newcomer.empty()) << login.dump();
    struct Purchase
    {
        const char *name;
        std::string session;
        const char *phone;
        const char *path;
        SampleApi::Args args;
    };
    // deal buys one unit of 10011 for 990 fen. atStore pays 3600 fen to store 1005 and names no
    // activity.
    const SampleApi::Args deal = {{"totalFee", "990"}, {"storeId", "1001"}, {"activityId", "10011"}, {"activityCount", "1"}};
    const SampleApi::Args atStore = {{"totalFee", "3600"}, {"storeId", "1005"}};
    // Each Purchase is copied for its iteration, so its args can be filled in without touching the
    // table.
    for (Purchase p : {Purchase{"a deal from the balance", session, "13800138000", "postPayForActivity", deal},
                       Purchase{"a store payment from the balance", session, "13800138000", "postPayForStore", atStore},
                       Purchase{"a newcomer's first deal through UnionPay", newcomer, "13605390618", "postPayForActivity", deal},
                       Purchase{"a newcomer's store payment through UnionPay", newcomer, "13605390618", "postPayForStore", atStore}}) {
        // Balance payments run under the sample user's session and the others under the
        // newcomer's, so the session alone decides the account type.
        const bool fromBalance = p.session == session;
        p.args["sessionId"] = p.session;
        p.args["accountType"] = fromBalance ? "3" : "2";
        p.args["useBalance"] = "false";
        // Only the newcomer's deal changes the fee. Their store payment that follows keeps the
        // 3600 fen.
        if (!fromBalance && std::string(p.path) == "postPayForActivity")
            p.args["totalFee"] = "500"; // the first unit at the first-order price
        const Json paid = api.handle(p.path, p.args);
        ASSERT_EQ(paid["success"], "0") << p.name << ": " << paid.dump();
        // A payment that is not from the balance is only recorded as an order after the notify
        // route confirms it.
        if (!fromBalance) {
            const Json notice = api.handle(PaymentRoutes::kNotifyRoute,
                                           {{"channel", "unionpay"},
                                            {"prepay_id", paid["data"].value("prepay_id", std::string())},
                                            {PaymentRoutes::kTokenField, paid["data"].value(PaymentRoutes::kTokenField, std::string())},
                                            {"result", "success"}});
            ASSERT_EQ(notice["success"], "0") << p.name << ": " << notice.dump();
        }
        const Json row = api.handle("getMyPosts", {{"sessionId", p.session}, {"type", "0"}, {"page", "1"}})["data"]["dataList"][0];
        const Json detail = api.handle("getOrderDetail", {{"sessionId", p.session}, {"orderId", row["orderId"]}})["data"];
        // The detail's phone must be the buyer's mobile in all four cases, whichever store sold
        // and however the order was paid.
        EXPECT_EQ(detail["storeId"], p.args["storeId"]) << p.name;
        EXPECT_EQ(detail["phone"], p.phone) << p.name;
    }
}

// One refused call: the route, the order it names, whether the session is sent, and the expected
// success code. "1" means the order is not the user's, is unknown or cannot be refunded; "2" means
// no session was sent.
struct Refusal
{
    const char *name;
    const char *path;
    const char *orderId;
    bool signedIn;
    const char *success;
};

class OrderRefusalTest : public OrderRoutesTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(OrderRefusalTest, IsRefused)
{
    // Another user's status-1 order, added for each case, which every case must leave untouched.
    api.orders().add({{"orderId", "OTHER-1"}, {"userName", "someone_else"}, {"status", "1"}, {"totalPrices", "9.90"}});
    const Refusal &c = GetParam();
    const std::string before = balance();
    SampleApi::Args args{{"orderId", c.orderId}};
    if (c.signedIn)
        args["sessionId"] = session;
    const Json answer = api.handle(c.path, args);
    EXPECT_EQ(answer["success"], c.success) << answer.dump();
    // A refusal may carry data, but never the order's code.
    EXPECT_FALSE(answer.contains("data") && answer["data"].contains("promotionCode")) << "nothing of the order is told";
    EXPECT_EQ(balance(), before);
    // Status 1 still shows that no case refunded or otherwise moved the other user's order.
    EXPECT_EQ((*api.orders().find("OTHER-1"))["status"], "1");
}

// The case names say which seeded order is used, done or still to use. The signed-out cases expect
// "2" whatever order they name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderRefusalTest,
    ::testing::Values(Refusal{"detailOfAnotherUsersOrder", "getOrderDetail", "OTHER-1", true, "1"},
                      Refusal{"detailOfAnUnknownOrder", "getOrderDetail", "NOPE", true, "1"},
                      Refusal{"detailSignedOut", "getOrderDetail", "2016091818300101", false, "2"},
                      Refusal{"refundOfAnotherUsersOrder", "postRefund", "OTHER-1", true, "1"},
                      Refusal{"refundOfAUsedOrder", "postRefund", "2016091818300101", true, "1"},
                      Refusal{"refundOfADoneOrder", "postRefund", "2016082018450105", true, "1"},
                      Refusal{"refundSignedOut", "postRefund", "2016100211200103", false, "2"},
                      Refusal{"listSignedOut", "getMyPosts", "", false, "2"}),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace

/*
 * Exercises the sample server's payment handling end to end: a payment is prepared through an API
 * route, a sandbox notice settles, cancels or fails it, and the test checks balance, orders and
 * fund records. The fixture builds a SampleApi on the default data directory, gives it a WeChat
 * merchant and a clock the tests can move, and signs in the sample user. Its helpers prepare deal
 * and store payments, keep each prepared payment's sheet token by prepay id, and attach that token
 * to later notices. Table-driven suites cover forged and repeated notices. Some tests run a real
 * SampleServer over HTTP, where the token travels as a cookie, and one reopens a state file to
 * check repeats after a restart.
 */
#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

using SampleAccount::kPasswordMd5;

// The user whose orders orderCount() counts; the tests treat it as the account the fixture signs
// in as "13800138000".
const char kUser[] = "pmq_sample";
// The second sample user, who has bought nothing yet.
const char kNewcomer[] = "pmq_linyi";
// Made up for the tests; never a real merchant's key.
const char kMerchantKey[] = "test0merchant0key000000000000032";

// Whether a text is exactly `count` decimal digits.
bool isDigits(const std::string &text, std::size_t count)
{
    // The size test comes first, so a longer or shorter text fails before any character is read;
    // an empty text passes only when `count` is zero.
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The sandbox sheet's notice of `result` for `prepayId`, with the sheet's `token` and `extra` pairs.
SampleApi::Args noticeOf(const std::string &channel, const std::string &prepayId, const std::string &result, const std::string &token,
                         SampleApi::Args extra = {})
{
    // emplace leaves a token already in `extra` in place, so a caller can send a forged or empty
    // token; the three fields below use operator[] and always take the given values.
    extra.emplace(PaymentRoutes::kTokenField, token);
    extra["channel"] = channel;
    extra["prepay_id"] = prepayId;
    extra["result"] = result;
    return extra;
}

// Each test gets a fresh SampleApi, so balances and orders start from the default data (a balance
// of 12850 fen) and nothing carries over between tests.
class PaymentRoutesTest : public ::testing::Test
{
protected:
    // clockNow is declared before api and so holds a time before the clock lambda is installed;
    // the lambda reads it on each call, so a test that advances clockNow moves the API's time.
    PaymentRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
        // WeChat notices are checked against kMerchantKey, which weChatPairs() also signs with.
        api.payments().setWeChatMerchant({"wx0000000000sample", "1900000001", kMerchantKey});
        api.setClock([this] { return clockNow; });
        // Signing in needs the merchant and clock already set, so it runs last.
        session = signIn();
    }

    std::string signIn()
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
        // An empty session comes back on any refused login, and later calls then fail on the
        // session rather than here.
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }
    std::string balance()
    {
        // Balances are fen written as decimal text, e.g. "12850" for 128.50 yuan; an answer
        // without a balance yields an empty string.
        return api.handle("getUserInfo", {{"sessionId", session}})["data"].value("balance", std::string());
    }
    // Counts orders of kUser only; the newcomer's orders need ordersOf(kNewcomer).
    std::size_t orderCount() { return api.orders().ordersOf(kUser).size(); }

    // Two units of deal 10011 of store 1001 (9.9 yuan each: the sample user had its first order).
    SampleApi::Json buyDeal(const std::string &totalFee, const std::string &accountType, const std::string &useBalance = "true",
                            const std::string &count = "2")
    {
        // totalFee is the client's total in fen, e.g. "1980" for two units at 9.90; the server
        // refuses a total that differs from its own, and every answer passes through remember().
        return remember(api.handle("postPayForActivity", {{"sessionId", session}, {"totalFee", totalFee}, {"accountType", accountType},
                                                          {"useBalance", useBalance}, {"storeId", "1001"}, {"activityId", "10011"},
                                                          {"activityCount", count}, {"isFirstOrder", "0"}}));
    }
    SampleApi::Json payStore(const std::string &totalFee, const std::string &accountType, const std::string &useBalance = "true")
    {
        // A store payment has no units, so the total is whatever amount the caller chooses, e.g.
        // "20000" for 200 yuan.
        return remember(api.handle("postPayForStore", {{"sessionId", session}, {"totalFee", totalFee}, {"accountType", accountType},
                                                       {"useBalance", useBalance}, {"storeId", "1001"}}));
    }
    // Keeps the sheet's token of a prepared payment, as the sandbox's sheet gets it.
    SampleApi::Json remember(SampleApi::Json answer)
    {
        // Only a successful answer that carries a prepay_id is recorded; other answers pass
        // through and leave `tokens` unchanged, while a repeated prepay_id would overwrite the
        // earlier token.
        if (answer["success"] == "0" && answer["data"].contains("prepay_id"))
            tokens[answer["data"]["prepay_id"]] = answer["data"].value(PaymentRoutes::kTokenField, std::string());
        return answer;
    }
    // The sandbox's notice, with the payment's own token unless `extra` brings one.
    SampleApi::Json notify(const std::string &channel, const std::string &prepayId, const std::string &result,
                           SampleApi::Args extra = {})
    {
        // tokens[prepayId] inserts an empty token for an id never prepared, so a notice for an
        // unknown payment goes out with an empty token.
        return api.handle(PaymentRoutes::kNotifyRoute, noticeOf(channel, prepayId, result, tokens[prepayId], std::move(extra)));
    }
    // Signs the sample user in over HTTP (its session in `sessionId`) and prepares a store payment
    // of 200 yuan through Alipay, the balance's share with `useBalance`; the prepare's answer.
    static httplib::Result prepareOverHttp(httplib::Client &client, const std::string &useBalance, std::string &sessionId)
    {
        // kPasswordMd5 is appended to the query unescaped, as the login route expects it.
        const auto login = client.Get("/pmq/app/v3/getUserLogin?userName=13800138000&userPassword=" + kPasswordMd5);
        // A failed login leaves `sessionId` empty, and the prepare below then goes out with an
        // empty session.
        sessionId = login ? SampleApi::Json::parse(login->body)["data"].value("sessionId", std::string()) : std::string();
        // accountType "0" picks Alipay, as the tests that notify on "alipay" after it show.
        return client.Post("/pmq/app/v3/postPayForStore", httplib::Params{{"sessionId", sessionId}, {"totalFee", "20000"}, {"accountType", "0"},
                                                                          {"useBalance", useBalance}, {"storeId", "1001"}});
    }
    // The pairs the phone signs and sends for a WeChat payment.
    static SampleApi::Args weChatPairs(const std::string &prepayId)
    {
        // Fixed nonce and timestamp keep the signature the same on every run, so the expected
        // digest in TheWeChatSignatureIsChecked stays valid.
        SampleApi::Args pairs = {{"appid", "wx0000000000sample"}, {"noncestr", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF"},
                                 {"package", "Sign=WXPay"},      {"partnerid", "1900000001"},
                                 {"prepayid", prepayId},          {"timestamp", "1472702400"}};
        // The signature is taken over the pairs before "sign" is added, so the sign field never
        // signs itself.
        pairs["sign"] = PaymentRoutes::weChatSign(pairs, kMerchantKey);
        return pairs;
    }

    // Starts at the real time; tests only move it forward, to expire pending payments or to step
    // past the repeat window.
    SampleApi::WallClock::time_point clockNow = SampleApi::WallClock::now();
    SampleApi api;
    std::string session;
    // Filled by remember() and read by notify(); it outlives any single payment, so a test can
    // send one payment's token with another's notice.
    std::map<std::string, std::string> tokens; // by prepay id
};

// accountType "3" pays from the balance alone: 12850 − 1980 = 10870 fen.
TEST_F(PaymentRoutesTest, ABalancePaymentLowersTheBalanceByTheTotalAndMakesTheOrder)
{
    ASSERT_EQ(balance(), "12850");
    const std::size_t before = orderCount();
    // The sample user's first deal order is long past: two units cost 2 × 9.90.
    const SampleApi::Json answer = buyDeal("1980", "3");
    ASSERT_EQ(answer["success"], "0") << answer.dump();
    EXPECT_EQ(balance(), "10870");
    ASSERT_EQ(orderCount(), before + 1);
    // front() is taken as the order just made, here the newest of kUser's orders.
    const SampleApi::Json order = api.orders().ordersOf(kUser).front();
    // orderType "1" marks a deal order; store payments make "2".
    EXPECT_EQ(order["orderType"], "1");
    EXPECT_EQ(order["status"], "1");
    EXPECT_EQ(order["number"], "2");
    EXPECT_EQ(order["totalPrices"], "19.80");
    // The promotion code is 12 digits and the order id 16, checked digit by digit.
    EXPECT_TRUE(isDigits(order["promotionCode"].get<std::string>(), 12)) << order.dump();
    EXPECT_TRUE(isDigits(order["orderId"].get<std::string>(), 16)) << order.dump();
}

// A user's first deal order pays the first-order price for its first unit; then the right has ended.
// The sample user's own deal orders ended its right before this run.
TEST_F(PaymentRoutesTest, OnlyAUsersFirstDealOrderHasTheFirstOrderPrice)
{
    // The sample user already holds deal orders, so the server prices its units at full price.
    EXPECT_FALSE(api.payments().hasFirstOrderRight(kUser)) << "the sample user holds older deal orders";
    // 1490 is the first-order total (5.00 + 9.90), refused for a user without the right; the
    // balance stays untouched.
    EXPECT_EQ(buyDeal("1490", "3")["success"], "1");
    EXPECT_EQ(balance(), "12850");

    // A second account signs in; its right is checked under kNewcomer.
    const SampleApi::Json login = api.handle("getUserLogin", {{"userName", "13605390618"}, {"userPassword", kPasswordMd5}});
    const std::string newcomer = login["data"].value("sessionId", std::string());
    ASSERT_FALSE(newcomer.empty()) << login.dump();
    EXPECT_TRUE(api.payments().hasFirstOrderRight(kNewcomer));
    // accountType "2" is UnionPay with no balance share, so each buy only prepares and nothing is
    // charged before a notice.
    auto buy = [&](const std::string &total) {
        return remember(api.handle("postPayForActivity", {{"sessionId", newcomer}, {"totalFee", total}, {"accountType", "2"},
                                                          {"useBalance", "false"}, {"storeId", "1001"}, {"activityId", "10011"},
                                                          {"activityCount", "2"}, {"isFirstOrder", "0"}}));
    };
    // While the right holds, the full 2 × 9.90 is not the server's total, so it is refused like
    // any other mismatch.
    EXPECT_EQ(buy("1980")["success"], "1") << "the first order pays the first-order price";
    // Neither a refused total nor a cancelled payment uses the right up.
    const SampleApi::Json cancelled = buy("1490");
    ASSERT_EQ(cancelled["success"], "0") << cancelled.dump();
    // The cancel is sent with the payment's own token, kept by remember() in the lambda.
    ASSERT_EQ(notify("unionpay", cancelled["data"]["prepay_id"], "cancel")["success"], "0");
    EXPECT_TRUE(api.payments().hasFirstOrderRight(kNewcomer));
    // The first unit at the first-order price: 5.00 + 9.90.
    const SampleApi::Json prepared = buy("1490");
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    // Only a settled notice makes the order and ends the right.
    ASSERT_EQ(notify("unionpay", prepared["data"]["prepay_id"], "success")["success"], "0");
    const std::vector<SampleApi::Json> orders = api.orders().ordersOf(kNewcomer);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders.front()["totalPrices"], "14.90");

    // The right has ended: the store page says so, and the same two units now cost 2 × 9.90.
    EXPECT_FALSE(api.payments().hasFirstOrderRight(kNewcomer));
    const SampleApi::Json store = api.handle("getStoreDetailInfo", {{"sessionId", newcomer}, {"storeId", "1001"}});
    // Once the right has ended, the store detail's first commodity reports isFirst "1".
    EXPECT_EQ(store["data"]["commodityList"][0]["isFirst"], "1");
    // With the right gone, the first-order total is refused and the full 1980 is accepted.
    EXPECT_EQ(buy("1490")["success"], "1");
    EXPECT_EQ(buy("1980")["success"], "0");
}

TEST_F(PaymentRoutesTest, ATotalThatDiffersFromTheServersIsRefused)
{
    // One fen under and over, a yuan-formatted text, the first-order price, an empty text and a
    // negative amount: none equals the server's 1980 fen.
    for (const char *total : {"1979", "1981", "19.80", "1490", "", "-1980"}) {
        const SampleApi::Json answer = buyDeal(total, "3");
        EXPECT_EQ(answer["success"], "1") << total;
        // Each refusal must carry a message for the client to show.
        EXPECT_FALSE(answer.value("message", std::string()).empty());
    }
    EXPECT_EQ(balance(), "12850");
}

TEST_F(PaymentRoutesTest, AShortBalanceIsRefusedAndChangesNothing)
{
    const std::size_t before = orderCount();
    // One fen over the 12850 balance, so the balance falls short and nothing is charged or
    // ordered.
    const SampleApi::Json answer = payStore("12851", "3");
    EXPECT_EQ(answer["success"], "1");
    EXPECT_EQ(answer["message"], "余额不足");
    EXPECT_EQ(balance(), "12850");
    EXPECT_EQ(orderCount(), before);
    // A total equal to the balance passes, leaving exactly 0.
    EXPECT_EQ(payStore("12850", "3")["success"], "0") << "exactly the balance pays";
    EXPECT_EQ(balance(), "0");
}

TEST_F(PaymentRoutesTest, AStoreAmountOfZeroIsRefused)
{
    // Zero is refused from the balance and through Alipay alike, and "00" is not let through as a
    // different text of the same amount.
    EXPECT_EQ(payStore("0", "3")["success"], "1");
    EXPECT_EQ(payStore("0", "0")["success"], "1");
    EXPECT_EQ(payStore("00", "3")["success"], "1");
    EXPECT_EQ(balance(), "12850");
}

TEST_F(PaymentRoutesTest, ATreasureShareCostsOneYuan)
{
    // Three shares at one yuan each make the 300 fen total; "acount" is the route's own field name
    // for the share count.
    const SampleApi::Json answer = api.handle("postPayForIndiana", {{"sessionId", session}, {"totalFee", "300"}, {"accountType", "3"},
                                                                   {"useBalance", "true"}, {"productId", "7"}, {"series", "12"},
                                                                   {"acount", "3"}});
    ASSERT_EQ(answer["success"], "0") << answer.dump();
    // 12850 − 300 = 12550 fen.
    EXPECT_EQ(balance(), "12550");
    ASSERT_EQ(api.payments().treasureShares().size(), 1u);
    EXPECT_EQ(api.payments().treasureShares().front().count, 3);
    // A count of zero with a zero total is refused.
    EXPECT_EQ(api.handle("postPayForIndiana", {{"sessionId", session}, {"totalFee", "0"}, {"accountType", "3"},
                                              {"productId", "7"}, {"series", "12"}, {"acount", "0"}})["success"],
              "1");
}

TEST_F(PaymentRoutesTest, WithoutASessionOrAChannelNothingIsPrepared)
{
    // An unknown session gets code "2", distinct from the "1" of other refusals.
    session = "nobody";
    EXPECT_EQ(payStore("100", "3")["success"], "2");
    session = signIn();
    // Channel codes outside the known ones, and an empty one, are refused after a valid sign-in.
    EXPECT_EQ(payStore("100", "4")["success"], "1");
    EXPECT_EQ(payStore("100", "")["success"], "1");
}

TEST_F(PaymentRoutesTest, AChannelPaymentIsSettledOnceWithTheBalanceShare)
{
    const std::size_t before = orderCount();
    // With the balance share on, the balance covers 12850 of the 20000 fen and Alipay is asked for
    // the remaining 7150.
    const SampleApi::Json prepared = payStore("20000", "0");
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    const std::string order = prepared["data"]["prepay_id"];
    // The prepay_id here is the Alipay order text, so its total_fee shows the channel's share in
    // yuan.
    EXPECT_NE(order.find("total_fee=\"71.50\""), std::string::npos) << "Alipay takes what the balance does not: " << order;
    EXPECT_EQ(balance(), "12850") << "nothing is taken before the channel pays";
    EXPECT_EQ(orderCount(), before);

    // The success notice takes the balance share, makes the store order (orderType "2") and closes
    // the payment.
    EXPECT_EQ(notify("alipay", order, "success")["success"], "0");
    EXPECT_EQ(balance(), "0");
    EXPECT_EQ(orderCount(), before + 1);
    EXPECT_EQ(api.orders().ordersOf(kUser).front()["orderType"], "2");

    // Fund records are counted so the repeat can be shown to add none.
    const std::size_t records = api.funds().recordsOf(kUser).size();
    const SampleApi::Json again = notify("alipay", order, "success");
    // A repeat gets success and the state "paid" rather than a refusal, yet no second charge or
    // order.
    EXPECT_EQ(again["success"], "0") << "a second notice is answered as the first: " << again.dump();
    EXPECT_EQ(again["data"]["state"], "paid");
    EXPECT_EQ(orderCount(), before + 1) << "and pays nothing again";
    EXPECT_EQ(balance(), "0");
    EXPECT_EQ(api.funds().recordsOf(kUser).size(), records);
}

TEST_F(PaymentRoutesTest, WithoutTheBalanceTheChannelPaysAll)
{
    // useBalance "false" leaves the whole 200 yuan to UnionPay, so the balance stays 12850.
    const SampleApi::Json prepared = payStore("20000", "2", "false");
    ASSERT_EQ(prepared["success"], "0");
    EXPECT_EQ(notify("unionpay", prepared["data"]["prepay_id"], "success")["success"], "0");
    EXPECT_EQ(balance(), "12850");
}

TEST_F(PaymentRoutesTest, ACancelOrFailureClosesThePaymentAndChangesNothing)
{
    const std::size_t before = orderCount();
    for (const char *result : {"cancel", "fail"}) {
        const SampleApi::Json prepared = buyDeal("1980", "2", "false");
        ASSERT_EQ(prepared["success"], "0");
        // UnionPay prepay ids are 21 decimal digits.
        const std::string tn = prepared["data"]["prepay_id"];
        EXPECT_TRUE(isDigits(tn, 21)) << tn;
        EXPECT_EQ(notify("unionpay", tn, result)["success"], "0");
        // After a cancel or failure, a later success with the same token is refused.
        EXPECT_EQ(notify("unionpay", tn, "success")["success"], "1") << "closed for good";
    }
    EXPECT_EQ(balance(), "12850");
    EXPECT_EQ(orderCount(), before);
}

TEST_F(PaymentRoutesTest, ANoticeOfAnUnknownPaymentOrAnotherChannelIsRefused)
{
    // notify() sends an empty token for an id never prepared; the refusal holds either way.
    EXPECT_EQ(notify("alipay", "nothing", "success")["success"], "1");
    const SampleApi::Json prepared = payStore("20000", "0");
    const std::string order = prepared["data"]["prepay_id"];
    // A notice on another channel than the one prepared is refused, and so is the result text
    // "paid"; neither closes the payment, as the last notice shows.
    EXPECT_EQ(notify("unionpay", order, "success")["success"], "1");
    EXPECT_EQ(notify("alipay", order, "paid")["success"], "1");
    EXPECT_EQ(notify("alipay", order, "success")["success"], "0") << "still open after the refused notices";
}

TEST_F(PaymentRoutesTest, TheWeChatSignatureIsChecked)
{
    // Computed outside the code: printf '%s' 'appid=wx0000000000sample&noncestr=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF&package=Sign=WXPay&partnerid=1900000001&prepayid=wx201609011200001234&timestamp=1472702400&key=test0merchant0key000000000000032' | md5sum
    EXPECT_EQ(PaymentRoutes::weChatSign(weChatPairs("wx201609011200001234"), kMerchantKey), "9ea9f533e310b2754c136ce4ff9d1207");

    const std::size_t before = orderCount();
    // accountType "1" is WeChat Pay, with no balance share.
    const SampleApi::Json prepared = buyDeal("1980", "1", "false");
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    const std::string prepayId = prepared["data"]["prepay_id"];
    SampleApi::Args forged = weChatPairs(prepayId);
    // Same pairs signed under a different key, so only the signature is wrong.
    forged["sign"] = PaymentRoutes::weChatSign(forged, "another0key00000000000000000032");
    // A bad signature is refused with its own message, before any charge or order.
    EXPECT_EQ(notify("wechat", prepayId, "success", forged)["message"], "签名错误");
    EXPECT_EQ(balance(), "12850");
    EXPECT_EQ(orderCount(), before);
    EXPECT_EQ(notify("wechat", prepayId, "success", weChatPairs(prepayId))["success"], "0");
    EXPECT_EQ(orderCount(), before + 1);
    // useBalance was "false", so the balance is untouched after WeChat pays.
    EXPECT_EQ(balance(), "12850") << "WeChat paid it all";

    // Its repeat is signed as WeChat Pay signs, or it is refused.
    EXPECT_EQ(notify("wechat", prepayId, "success", forged)["message"], "签名错误");
    // A correctly signed repeat is answered as settled without another order.
    const SampleApi::Json again = notify("wechat", prepayId, "success", weChatPairs(prepayId));
    EXPECT_EQ(again["success"], "0") << again.dump();
    EXPECT_EQ(again["data"]["state"], "paid");
    EXPECT_EQ(orderCount(), before + 1);
}

TEST_F(PaymentRoutesTest, WeChatPayNeedsTheMerchantKey)
{
    // An empty merchant leaves no key to sign with, so preparing a WeChat payment is refused.
    api.payments().setWeChatMerchant({});
    EXPECT_EQ(buyDeal("1980", "1", "false")["success"], "1");
}

TEST_F(PaymentRoutesTest, AChannelForNothingLeftIsRefused)
{
    // The balance alone covers 19.80, so a channel payment would have nothing left to collect and
    // is refused.
    EXPECT_EQ(buyDeal("1980", "0")["success"], "1") << "the balance covers it all";
    // Without the balance share the whole amount goes to the channel, which is accepted.
    EXPECT_EQ(buyDeal("1980", "0", "false")["success"], "0");
}

TEST_F(PaymentRoutesTest, TheSandboxNoticeArrivesOverHttp)
{
    // The server holds its own SampleApi, separate from the fixture's, so the payment is prepared
    // through server.api().
    SampleServer server;
    ASSERT_TRUE(server.start());
    const SampleApi::Json login = server.api().handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
    const std::string sid = login["data"]["sessionId"];
    const SampleApi::Json prepared = server.api().handle(
        "postPayForStore", {{"sessionId", sid}, {"totalFee", "20000"}, {"accountType", "0"}, {"useBalance", "false"}, {"storeId", "1001"}});
    ASSERT_EQ(prepared["success"], "0");
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Params form = {{"channel", "alipay"}, {"prepay_id", prepared["data"]["prepay_id"].get<std::string>()}, {"result", "success"}};
    // The token cookie follows another cookie, so the server must pick its own name out of the
    // Cookie header.
    const httplib::Headers cookie = {{"Cookie", "other=1; " + PaymentRoutes::kTokenField + "=" + prepared["data"][PaymentRoutes::kTokenField].get<std::string>()}};
    const auto response = client.Post("/sandbox/pay/notify", cookie, form);
    ASSERT_TRUE(response);
    EXPECT_EQ(SampleApi::Json::parse(response->body)["success"], "0") << response->body;
    // The same path under the API prefix is not taken as a notice.
    const auto underApi = client.Post("/pmq/app/v3/sandbox/pay/notify", form);
    ASSERT_TRUE(underApi);
    EXPECT_NE(SampleApi::Json::parse(underApi->body)["success"], "0") << "the notice is not an API call";
    server.stop();
}

TEST(PaymentAmounts, YuanTextsAreExactFen)
{
    // One decimal place is allowed: "9.9" is 990 fen and "5.0" is 500.
    EXPECT_EQ(PaymentRoutes::fenFromYuan("9.9"), 990);
    EXPECT_EQ(PaymentRoutes::fenFromYuan("19.99"), 1999);
    EXPECT_EQ(PaymentRoutes::fenFromYuan("68"), 6800);
    EXPECT_EQ(PaymentRoutes::fenFromYuan("5.0"), 500);
    // A third decimal, a text that is not a number, and an empty text each give no value.
    EXPECT_FALSE(PaymentRoutes::fenFromYuan("9.999"));
    EXPECT_FALSE(PaymentRoutes::fenFromYuan("免费"));
    EXPECT_FALSE(PaymentRoutes::fenFromYuan(""));
    // Fen are written back with exactly two decimals, padding small amounts: 5 becomes "0.05".
    EXPECT_EQ(PaymentRoutes::yuanFromFen(990), "9.90");
    EXPECT_EQ(PaymentRoutes::yuanFromFen(5), "0.05");
}

} // namespace

// A notice that does not come from the payer's own sheet, and what it meets.
struct ForgedNotice
{
    // Test name shown by PrintTo and the name generator below.
    const char *name;
    // The result text the forged notice claims.
    const char *result;
    const char *how; // "none": no token; "wrong": a made-up one; "other": another payment's; "signedOut": the payer's session ended
    // When set, the real sheet settles the payment first, so the forged notice is a repeat.
    bool afterPaying = false; // sent again once the payer's own sheet paid it
};

// gtest calls this to print a row, so failures show the row's name instead of its bytes.
void PrintTo(const ForgedNotice &row, std::ostream *os)
{
    *os << row.name;
}

// Runs the rows on the full fixture, so each row gets a fresh API and a signed-in user.
class ForgedNoticeTest : public PaymentRoutesTest, public ::testing::WithParamInterface<ForgedNotice>
{
};

TEST_P(ForgedNoticeTest, SettlesAndEndsNothing)
{
    const ForgedNotice &c = GetParam();
    const std::size_t before = orderCount();
    // The real payment: 20000 fen through UnionPay with the balance paying 12850.
    const SampleApi::Json prepared = payStore("20000", "2", "true");
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    const std::string tn = prepared["data"]["prepay_id"];
    // A second, unrelated payment whose token the "other" rows borrow.
    const SampleApi::Json other = payStore("300", "2", "false");
    if (c.afterPaying) {
        ASSERT_EQ(notify("unionpay", tn, "success")["success"], "0");
    }
    // How many orders exist beyond `before` when the forged notice arrives.
    const std::size_t settled = c.afterPaying ? 1 : 0;
    const std::size_t records = api.funds().recordsOf(kUser).size();
    const std::string how = c.how;
    SampleApi::Args extra;
    // "none" sends an explicitly empty token, overriding the kept one because noticeOf() keeps a
    // token already in `extra`.
    if (how == "none")
        extra[PaymentRoutes::kTokenField] = "";
    else if (how == "wrong")
        extra[PaymentRoutes::kTokenField] = std::string(32, 'a');
    else if (how == "other")
        extra[PaymentRoutes::kTokenField] = tokens[other["data"]["prepay_id"]];
    else
        EXPECT_EQ(api.handle("getUserLogout", {{"sessionId", session}})["success"], "0");
    // In the signed-out branch `extra` is empty, so the payer's own token goes out with a session
    // that has ended.
    const SampleApi::Json forged = notify("unionpay", tn, c.result, extra);
    EXPECT_EQ(forged["success"], "1") << forged.dump();
    EXPECT_EQ(forged["message"], "支付凭证无效");
    // A refused notice reveals no payment state, whatever the payment's condition.
    EXPECT_FALSE(forged["data"].contains("state")) << "it learns nothing of the payment";
    EXPECT_EQ(orderCount(), before + settled) << "no order was made";
    EXPECT_EQ(api.funds().recordsOf(kUser).size(), records);
    // balance() needs the ended session, so the signed-out rows stop after the checks that need
    // none.
    if (how == "signedOut")
        return;
    // Before settling nothing has been taken; after settling the balance share of 12850 is gone.
    EXPECT_EQ(balance(), c.afterPaying ? "0" : "12850");
    // For unpaid rows this settles the payment; for paid rows it is an accepted repeat.
    EXPECT_EQ(notify("unionpay", tn, "success")["success"], "0") << "the payment is still there for its payer's sheet";
    EXPECT_EQ(orderCount(), before + 1);
    EXPECT_EQ(balance(), "0");
}

// The lambda names each instance after its row, so the table's names appear in test output.
INSTANTIATE_TEST_SUITE_P(Table, ForgedNoticeTest,
                         ::testing::Values(ForgedNotice{"successWithoutToken", "success", "none"},
                                           ForgedNotice{"successWithMadeUpToken", "success", "wrong"},
                                           ForgedNotice{"successWithAnotherPaymentsToken", "success", "other"},
                                           ForgedNotice{"successAfterThePayerSignedOut", "success", "signedOut"},
                                           ForgedNotice{"cancelWithoutToken", "cancel", "none"},
                                           ForgedNotice{"cancelWithAnotherPaymentsToken", "cancel", "other"},
                                           ForgedNotice{"failureWithMadeUpToken", "fail", "wrong"},
                                           ForgedNotice{"repeatWithoutTokenOfAPaidOne", "success", "none", true},
                                           ForgedNotice{"repeatWithMadeUpTokenOfAPaidOne", "success", "wrong", true},
                                           ForgedNotice{"repeatWithAnotherPaymentsTokenOfAPaidOne", "success", "other", true},
                                           ForgedNotice{"repeatOfAPaidOneAfterThePayerSignedOut", "success", "signedOut", true},
                                           ForgedNotice{"cancelRepeatWithMadeUpTokenOfAPaidOne", "cancel", "wrong", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaymentRoutesTest, TheSheetsTokenEndsOnePaymentOnce)
{
    const SampleApi::Json prepared = payStore("20000", "0", "false");
    const std::string order = prepared["data"]["prepay_id"];
    const std::string token = tokens[order];
    // The sheet's token is 32 characters, the same length as the made-up ones the forged rows use.
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(notify("alipay", order, "cancel")["success"], "0");
    // A token ends one payment once: after its cancel, the same token cannot turn it into a
    // success.
    EXPECT_EQ(notify("alipay", order, "success", {{PaymentRoutes::kTokenField, token}})["success"], "1");
    EXPECT_EQ(balance(), "12850");
}

TEST_F(PaymentRoutesTest, PendingPaymentsExpireAndAUserHoldsOnlyAFew)
{
    // A pending UnionPay payment with no balance share.
    const SampleApi::Json prepared = payStore("20000", "2", "false");
    const std::string tn = prepared["data"]["prepay_id"];
    EXPECT_EQ(api.payments().pendingCount(), 1u);
    // One second past the pending lifetime is enough to expire it.
    clockNow += PaymentRoutes::kPendingLifetime + std::chrono::seconds(1);
    // An expired payment is answered as unknown and removed, not kept as closed.
    EXPECT_EQ(notify("unionpay", tn, "success")["message"], "支付单不存在") << "expired";
    EXPECT_EQ(api.payments().pendingCount(), 0u) << "and freed";
    EXPECT_EQ(balance(), "12850");

    std::string first;
    // Twenty-five payments, one second apart and each for a different amount, exceed the per-user
    // limit.
    for (int i = 0; i < 25; ++i) {
        const SampleApi::Json each = payStore(std::to_string(100 + i), "2", "false");
        ASSERT_EQ(each["success"], "0");
        if (i == 0)
            first = each["data"]["prepay_id"];
        clockNow += std::chrono::seconds(1);
    }
    // The count stops at the limit, with older pending payments dropped to make room.
    EXPECT_EQ(api.payments().pendingCount(), PaymentRoutes::kMaxPendingPerUser);
    // The first prepared is the one removed.
    EXPECT_EQ(notify("unionpay", first, "success")["message"], "支付单不存在") << "the oldest went first";
}

TEST_F(PaymentRoutesTest, TheSameBalancePaymentTwiceWithinSecondsIsRefused)
{
    const std::size_t before = orderCount();
    // A balance-only payment of 100 fen, settled at once.
    ASSERT_EQ(payStore("100", "3")["success"], "0");
    const SampleApi::Json again = payStore("100", "3");
    EXPECT_EQ(again["success"], "1");
    // The same amount to the same store again within seconds is refused with its own message, and
    // charges nothing.
    EXPECT_EQ(again["message"], "相同的支付刚刚已完成,请勿重复支付");
    EXPECT_EQ(balance(), "12750") << "charged once";
    EXPECT_EQ(orderCount(), before + 1);

    // 101 fen is another payment: 12750 − 101 = 12649.
    EXPECT_EQ(payStore("101", "3")["success"], "0") << "another amount is another payment";
    // Six seconds later the same 100 fen is accepted as new: 12649 − 100 = 12549.
    clockNow += std::chrono::seconds(6);
    EXPECT_EQ(payStore("100", "3")["success"], "0") << "after a few seconds it is a new payment";
    EXPECT_EQ(balance(), "12549");
}

TEST_F(PaymentRoutesTest, ARefundGoesBackTheWayItWasPaid)
{
    // Twenty units: 20 × 9.90 = 198.00, of which the balance pays 128.50 and Alipay 69.50.
    const SampleApi::Json prepared = buyDeal("19800", "0", "true", "20");
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    const std::string reference = prepared["data"]["prepay_id"];
    ASSERT_EQ(notify("alipay", reference, "success")["success"], "0");
    ASSERT_EQ(balance(), "0");
    const SampleApi::Json order = api.orders().ordersOf(kUser).front();
    // forClient() drops the paid-channel field, so clients never see how an order was paid.
    EXPECT_FALSE(SampleOrders::forClient(order).contains(SampleOrders::kPaidChannel)) << "how it was paid stays on the server";

    const std::string orderId = order["orderId"];
    // The refund returns the 12850 balance share to the balance and records the 6950 Alipay share
    // as a channel refund.
    ASSERT_EQ(api.handle("postRefund", {{"sessionId", session}, {"orderId", orderId}})["success"], "0");
    EXPECT_EQ(balance(), "12850") << "only the balance's share came back to the balance";
    ASSERT_EQ(api.payments().channelRefunds().size(), 1u);
    const PaymentRoutes::ChannelRefund back = api.payments().channelRefunds().front();
    EXPECT_EQ(back.channel, "alipay");
    // 19800 − 12850 = 6950 fen.
    EXPECT_EQ(back.fen, 6950);
    EXPECT_EQ(back.orderId, orderId);
    // The channel refund names both the order and the prepay id it was paid under.
    EXPECT_EQ(back.prepayId, reference);

    // All paid through UnionPay: nothing of it comes into the balance, so nothing can be withdrawn.
    const SampleApi::Json all = buyDeal("1980", "2", "false");
    // All of 1980 fen through UnionPay, none from the balance.
    ASSERT_EQ(notify("unionpay", all["data"]["prepay_id"], "success")["success"], "0");
    const std::string second = api.orders().ordersOf(kUser).front()["orderId"];
    ASSERT_EQ(api.handle("postRefund", {{"sessionId", session}, {"orderId", second}})["success"], "0");
    EXPECT_EQ(balance(), "12850");
    ASSERT_EQ(api.payments().channelRefunds().size(), 2u);
    // The whole 1980 goes back through the channel, and the balance stays 12850.
    EXPECT_EQ(api.payments().channelRefunds().back().fen, 1980);
}

// The notice's answer was lost (a dropped connection) and the sheet sends it again.
TEST_F(PaymentRoutesTest, ANoticeSentTwiceOverHttpIsAnsweredAsTheFirstAndPaysOnce)
{
    // A real server, so the sheet's token comes back as a Set-Cookie header.
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    std::string sid;
    const httplib::Result prepared = prepareOverHttp(client, "true", sid);
    ASSERT_TRUE(prepared);
    const std::string cookie = prepared->get_header_value("Set-Cookie");
    // Keeps only the name=value part of Set-Cookie, dropping attributes such as Path, as a browser
    // would send it back.
    const httplib::Headers sheet = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
    const httplib::Params form = {{"channel", "alipay"},
                                  {"prepay_id", SampleApi::Json::parse(prepared->body)["data"]["prepay_id"].get<std::string>()},
                                  {"result", "success"}};
    const std::size_t before = server.api().orders().ordersOf(kUser).size();
    const auto first = client.Post("/sandbox/pay/notify", sheet, form);
    // The same request twice, as a sheet resending after losing the first answer.
    const auto again = client.Post("/sandbox/pay/notify", sheet, form);
    ASSERT_TRUE(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(SampleApi::Json::parse(first->body)["data"]["state"], "paid") << first->body;
    // The repeat's body must match the first byte for byte.
    EXPECT_EQ(again->body, first->body);
    EXPECT_EQ(server.api().orders().ordersOf(kUser).size(), before + 1);
    const auto info = client.Get("/pmq/app/v3/getUserInfo?sessionId=" + sid);
    ASSERT_TRUE(info);
    // The balance share of 12850 is taken once, leaving 0.
    EXPECT_EQ(SampleApi::Json::parse(info->body)["data"]["balance"], "0") << "the balance share went once";
    server.stop();
}

TEST_F(PaymentRoutesTest, OverHttpTheTokenGoesToTheSandboxAsACookie)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    std::string sid;
    const httplib::Result prepared = prepareOverHttp(client, "false", sid);
    ASSERT_TRUE(prepared);
    const SampleApi::Json answer = SampleApi::Json::parse(prepared->body);
    ASSERT_EQ(answer["success"], "0") << prepared->body;
    // Over HTTP the token is sent only as a cookie, not in the JSON answer.
    EXPECT_FALSE(answer["data"].contains(PaymentRoutes::kTokenField)) << "the answer keeps the protocol's fields";
    const std::string cookie = prepared->get_header_value("Set-Cookie");
    // The cookie is limited to the sandbox paths and hidden from scripts.
    EXPECT_NE(cookie.find("Path=/sandbox/pay"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    const std::string pair = cookie.substr(0, cookie.find(';'));
    const httplib::Params form = {{"channel", "alipay"}, {"prepay_id", answer["data"]["prepay_id"].get<std::string>()}, {"result", "success"}};
    // Without the cookie the notice has no token and is refused as invalid.
    const auto without = client.Post("/sandbox/pay/notify", form);
    ASSERT_TRUE(without);
    EXPECT_EQ(SampleApi::Json::parse(without->body)["message"], "支付凭证无效");
    const auto with = client.Post("/sandbox/pay/notify", httplib::Headers{{"Cookie", pair}}, form);
    ASSERT_TRUE(with);
    EXPECT_EQ(SampleApi::Json::parse(with->body)["success"], "0") << with->body;
    server.stop();
}

// A notice sent again for a payment its sheet already settled, and what it is answered.
struct RepeatedNotice
{
    // Test name for output and PrintTo.
    const char *name;
    // Result of the first notice, which settles or closes the payment.
    const char *first;
    // Result of the notice sent after it.
    const char *repeat;
    bool balanceSpentMeanwhile; // the balance no longer holds the payment's share when the first notice comes
    // The expected success code of the repeat's answer.
    const char *success;
    // The expected message of the repeat; empty when it is accepted.
    const char *message;
    const char *state; // "" when the answer names none
};

// gtest calls this to print a row by its name.
void PrintTo(const RepeatedNotice &row, std::ostream *os)
{
    *os << row.name;
}

// Each row runs on a fresh fixture, so the balance starts at 12850.
class RepeatedNoticeTest : public PaymentRoutesTest, public ::testing::WithParamInterface<RepeatedNotice>
{
};

TEST_P(RepeatedNoticeTest, TellsHowThePaymentWasSettledAndChangesNothing)
{
    const RepeatedNotice &c = GetParam();
    // The balance pays 128.50 of it, UnionPay the rest.
    const SampleApi::Json prepared = payStore("20000", "2", "true");
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    const std::string tn = prepared["data"]["prepay_id"];
    // A 100 fen balance payment leaves 12750, short of the 12850 share; the rows show a success
    // notice then fails for a short balance while a cancel still closes the payment.
    if (c.balanceSpentMeanwhile) {
        ASSERT_EQ(payStore("100", "3")["success"], "0");
    }
    const SampleApi::Json first = notify("unionpay", tn, c.first);
    // Taken after the first notice, so the repeat must leave all three as they are.
    const std::string held = balance();
    const std::size_t orders = orderCount();
    const std::size_t records = api.funds().recordsOf(kUser).size();

    const SampleApi::Json again = notify("unionpay", tn, c.repeat);
    EXPECT_EQ(again["success"], c.success) << again.dump();
    EXPECT_EQ(again["message"], c.message);
    // An empty `state` means the answer must carry no state at all.
    if (*c.state) {
        EXPECT_EQ(again["data"]["state"], c.state) << again.dump();
    } else {
        EXPECT_FALSE(again["data"].contains("state")) << again.dump();
    }
    EXPECT_EQ(balance(), held);
    EXPECT_EQ(orderCount(), orders);
    EXPECT_EQ(api.funds().recordsOf(kUser).size(), records);
    // Sending the first notice again must still return exactly the first answer, even after the
    // differing repeat.
    EXPECT_EQ(notify("unionpay", tn, c.first), first) << "the first notice's repeat still gets the first answer";
    EXPECT_EQ(orderCount(), orders);
}

// The rows pair each first result with a repeat: same kind is accepted, a different kind is
// refused with the already-handled message, and cancel and fail count as one closed state.
INSTANTIATE_TEST_SUITE_P(
    Table, RepeatedNoticeTest,
    ::testing::Values(RepeatedNotice{"successOfAPaidOne", "success", "success", false, "0", "", "paid"},
                      RepeatedNotice{"cancelOfACancelledOne", "cancel", "cancel", false, "0", "", "closed"},
                      RepeatedNotice{"failureOfACancelledOne", "cancel", "fail", false, "0", "", "closed"},
                      RepeatedNotice{"cancelOfAFailedOne", "fail", "cancel", false, "0", "", "closed"},
                      RepeatedNotice{"successOfACancelledOne", "cancel", "success", false, "1", "支付单已处理", "closed"},
                      RepeatedNotice{"successOfAFailedOne", "fail", "success", false, "1", "支付单已处理", "closed"},
                      RepeatedNotice{"failureOfAPaidOne", "success", "fail", false, "1", "支付单已处理", "paid"},
                      RepeatedNotice{"cancelOfAPaidOne", "success", "cancel", false, "1", "支付单已处理", "paid"},
                      RepeatedNotice{"successOfOneTheBalanceFellShortOf", "success", "success", true, "1", "余额不足", ""},
                      RepeatedNotice{"cancelOfOneTheBalanceFellShortOf", "success", "cancel", true, "0", "", "closed"}),
    [](const auto &info) { return std::string(info.param.name); });

// The server keeps what settled a payment: a notice sent again after a restart on the same state
// is known as a repeat.
TEST(PaymentNoticeAfterRestart, IsAnsweredAsTheFirstAndChangesNothing)
{
    // The temporary directory and the state file in it are removed when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath(QStringLiteral("state.db")).toStdString();
    // What each settled payment needs to be replayed after the restart: its id, its token and the
    // first answer.
    struct Settled
    {
        std::string prepayId;
        std::string token;
        SampleApi::Json answer;
    };
    // Keyed by the result that settled the payment: one "success", one "cancel".
    std::map<std::string, Settled> byResult;
    std::size_t orders = 0;
    std::string balance;
    const auto balanceIn = [](SampleApi &api, const std::string &session) {
        return api.handle("getUserInfo", {{"sessionId", session}})["data"].value("balance", std::string());
    };
    std::string session;
    {
        SampleApi api(SampleServer::defaultDataDir(), file);
        session = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}})["data"].value("sessionId", std::string());
        ASSERT_FALSE(session.empty());
        // The success payment takes the full 12850 balance share; the cancel payment, prepared
        // after it, leaves the balance at 0.
        for (const char *result : {"success", "cancel"}) {
            const SampleApi::Json prepared = api.handle("postPayForStore", {{"sessionId", session}, {"totalFee", "20000"}, {"accountType", "2"},
                                                                            {"useBalance", "true"}, {"storeId", "1001"}});
            ASSERT_EQ(prepared["success"], "0") << prepared.dump();
            Settled &settled = byResult[result];
            settled.prepayId = prepared["data"]["prepay_id"];
            settled.token = prepared["data"][PaymentRoutes::kTokenField];
            settled.answer = api.handle(PaymentRoutes::kNotifyRoute, noticeOf("unionpay", settled.prepayId, result, settled.token));
            ASSERT_EQ(settled.answer["success"], "0") << settled.answer.dump();
        }
        orders = api.orders().ordersOf(kUser).size();
        balance = balanceIn(api, session);
        ASSERT_EQ(balance, "0");
    }

    // A new SampleApi on the same file, with no tokens or pending payments held in memory from the
    // first.
    SampleApi restarted(SampleServer::defaultDataDir(), file);
    for (const auto &[result, settled] : byResult) {
        // A made-up token is still refused after the restart.
        EXPECT_EQ(restarted.handle(PaymentRoutes::kNotifyRoute, noticeOf("unionpay", settled.prepayId, result, std::string(32, 'a')))["message"],
                  "支付凭证无效")
            << result;
        // The kept token brings back the exact first answer, read from the state file.
        EXPECT_EQ(restarted.handle(PaymentRoutes::kNotifyRoute, noticeOf("unionpay", settled.prepayId, result, settled.token)), settled.answer)
            << result;
    }
    // Orders and balance match what the first API left, so the repeats changed nothing.
    EXPECT_EQ(restarted.orders().ordersOf(kUser).size(), orders);
    EXPECT_EQ(balanceIn(restarted, session), balance);
}

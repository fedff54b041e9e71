/*
 * Takes payment for three kinds of purchase (one-yuan treasure shares, a store's deals, and a sum
 * paid at a store) and records refunds back to a paying channel. prepare prices each purchase from
 * the server's own data through purchaseFor and refuses a client total that differs. A balance
 * payment completes at once. A channel payment is kept in the payments table as a Pending record
 * under a new prepay id, with only digests of the session and of a one-time token. notify loads
 * that record, checks channel, token, live payer session and, for WeChat, the signature; settle
 * then closes it once, taking the balance share and calling complete, which writes the order or
 * the shares. Amounts are whole fen in 64 bits throughout, and yuan text appears only on orders.
 */
#include "PaymentRoutes.h"

#include "AccountSecrets.h"
#include "SampleApi.h"
#include "SampleDatabase.h"
#include "SampleOrders.h"
#include "SecureRandom.h"
#include "StoreRoutes.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>

namespace {

// The most units or shares one order may buy (keeps every total far inside 64 bits).
constexpr std::int64_t kMaxCount = 1000000;

// An empty string is refused, as are signs, spaces and points, so a string that passes is a plain
// run of decimal digits.
bool isDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A positive whole count of at most kMaxCount.
std::optional<std::int64_t> countFrom(const std::string &text)
{
    // The length check comes before stoll, so stoll never sees more than 7 digits and cannot
    // overflow; the range check then refuses 0, so "0000001" gives 1 and "1000001" is refused.
    if (!isDigits(text) || text.size() > 7)
        return std::nullopt;
    const std::int64_t count = std::stoll(text);
    if (count < 1 || count > kMaxCount)
        return std::nullopt;
    return count;
}

// "3" (the balance) and every unknown type both give null; prepare tells them apart by testing for
// "3" itself.
const char *channelName(const std::string &accountType)
{
    if (accountType == "0")
        return "alipay";
    if (accountType == "1")
        return "wechat";
    if (accountType == "2")
        return "unionpay";
    return nullptr;
}

// Digits an order id's sequence number is padded to.
constexpr std::size_t kSequenceDigits = 4;

} // namespace

PaymentRoutes::PaymentRoutes(SampleApi &api)
    : m_api(api)
{
}

// All four routes are money routes; notify takes no signed-in user and finds the payer through the
// session digest kept with the payment instead.
void PaymentRoutes::install()
{
    const auto money = SampleApi::RouteKind::Money;
    m_api.addRoute("postPayForIndiana", [this](const Args &args, const Json *user) { return prepare(Target::Indiana, args, user); }, money);
    m_api.addRoute("postPayForActivity", [this](const Args &args, const Json *user) { return prepare(Target::Activity, args, user); }, money);
    m_api.addRoute("postPayForStore", [this](const Args &args, const Json *user) { return prepare(Target::Store, args, user); }, money);
    m_api.addRoute(kNotifyRoute, [this](const Args &args, const Json *) { return notify(args); }, money);
}

void PaymentRoutes::setWeChatMerchant(WeChatMerchant merchant)
{
    m_weChat = std::move(merchant);
}

// Either mark ends the right: a row in firstOrdersUsed, which complete writes for every deal
// order, or any held order of orderType "1".
bool PaymentRoutes::hasFirstOrderRight(const std::string &userName) const
{
    if (m_api.database().value("SELECT 1 FROM firstOrdersUsed WHERE userName = ?", {userName}))
        return false;
    // A user who already holds a deal order, one of the sample's own among them, has had the first.
    const std::vector<Json> orders = m_api.orders().ordersOf(userName);
    return std::none_of(orders.begin(), orders.end(), [](const Json &order) { return order.value("orderType", std::string()) == "1"; });
}

std::vector<PaymentRoutes::TreasureShares> PaymentRoutes::treasureShares() const
{
    std::vector<TreasureShares> shares;
    // Rows come back in insertion order (seq); the count column is read with stoll.
    for (const SampleDatabase::Row &row :
         m_api.database().rows("SELECT userName, productId, series, count FROM treasureShares ORDER BY seq"))
        shares.push_back({row[0], row[1], row[2], std::stoll(row[3])});
    return shares;
}

// The enums are stored as ints, and fromJson reads every field back with a default, so a record
// missing fields still loads.
PaymentRoutes::Json PaymentRoutes::Pending::toJson() const
{
    return Json{{"channel", channel},
                {"userName", userName},
                {"target", static_cast<int>(target)},
                {"totalFen", totalFen},
                {"balanceShare", balanceShare},
                {"state", static_cast<int>(state)},
                {"sessionDigest", sessionDigest},
                {"tokenDigest", tokenDigest},
                {"settledBy", settledBy},
                {"expiresAtMs", expiresAtMs},
                {"order", order},
                {"shares", {{"userName", shares.userName}, {"productId", shares.productId}, {"series", shares.series}, {"count", shares.count}}}};
}

PaymentRoutes::Pending PaymentRoutes::Pending::fromJson(const Json &json)
{
    Pending pending;
    pending.channel = json.value("channel", std::string());
    pending.userName = json.value("userName", std::string());
    pending.target = static_cast<Target>(json.value("target", static_cast<int>(Target::Store)));
    pending.totalFen = json.value("totalFen", std::int64_t(0));
    pending.balanceShare = json.value("balanceShare", std::int64_t(0));
    // A record without a state loads as Closed, so notify never settles it.
    pending.state = static_cast<State>(json.value("state", static_cast<int>(State::Closed)));
    pending.sessionDigest = json.value("sessionDigest", std::string());
    pending.tokenDigest = json.value("tokenDigest", std::string());
    pending.settledBy = json.value("settledBy", std::string());
    pending.expiresAtMs = json.value("expiresAtMs", std::int64_t(0));
    pending.order = json.value("order", Json::object());
    const Json shares = json.value("shares", Json::object());
    pending.shares = {shares.value("userName", std::string()), shares.value("productId", std::string()),
                      shares.value("series", std::string()), shares.value("count", std::int64_t(0))};
    return pending;
}

std::optional<PaymentRoutes::Pending> PaymentRoutes::pendingOf(const std::string &prepayId) const
{
    // A prepay id with no row gives nothing, which notify answers as an unknown payment.
    const std::optional<std::string> body = m_api.database().value("SELECT body FROM payments WHERE prepayId = ?", {prepayId});
    if (!body)
        return std::nullopt;
    return Pending::fromJson(Json::parse(*body, nullptr, false));
}

void PaymentRoutes::keep(const std::string &prepayId, const Pending &pending)
{
    // Keeping under an id that is already held rewrites its body; this is how settle stores the
    // closed state over the prepared record.
    m_api.database().run("INSERT INTO payments (prepayId, body) VALUES (?, ?) ON CONFLICT (prepayId) DO UPDATE SET body = excluded.body",
                         {prepayId, pending.toJson().dump()});
}

std::size_t PaymentRoutes::pendingCount() const
{
    return static_cast<std::size_t>(std::stoll(m_api.database().value("SELECT count(*) FROM payments").value_or("0")));
}

void PaymentRoutes::refundToChannel(const ChannelRefund &refund)
{
    // The refunded order keeps what went back to its channel: the sandbox's record of it.
    m_api.orders().update(refund.orderId, [&](Json &order) { order[SampleOrders::kRefundedToChannel] = std::to_string(refund.fen); });
}

std::vector<PaymentRoutes::ChannelRefund> PaymentRoutes::channelRefunds() const
{
    std::vector<ChannelRefund> refunds;
    // The LIKE on the quoted key narrows the rows in SQL; the parse and the contains check then
    // drop any order where that text shows up only inside a value.
    for (const SampleDatabase::Row &row : m_api.database().rows("SELECT body FROM orders WHERE body LIKE ? ORDER BY seq",
                                                                {"%\"" + SampleOrders::kRefundedToChannel + "\"%"})) {
        const Json order = Json::parse(row[0], nullptr, false);
        if (!order.is_object() || !order.contains(SampleOrders::kRefundedToChannel))
            continue;
        refunds.push_back({order.value(SampleOrders::kPaidChannel, std::string()), order.value(SampleOrders::kPaidPrepayId, std::string()),
                           order.value("userName", std::string()), order.value("orderId", std::string()),
                           std::stoll(order.value(SampleOrders::kRefundedToChannel, std::string("0")))});
    }
    return refunds;
}

void PaymentRoutes::dropExpired()
{
    // A payment kept before payments expired has no end: it goes too.
    m_api.database().run("DELETE FROM payments WHERE coalesce(json_extract(body, '$.expiresAtMs'), 0) <= ?", {m_api.clockMs()});
}

// Yuan text to fen. "12.5" gives 1200 + 5×10 = 1250, "12.05" gives 1205, "12" and "12." give 1200.
// ".5", "-1", "1.234" and "1,5" are refused, and at most 15 whole digits keep the ×100 inside 64
// bits.
std::optional<std::int64_t> PaymentRoutes::fenFromYuan(const std::string &text)
{
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string cents = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (!isDigits(whole) || whole.size() > 15 || cents.size() > 2 || (!cents.empty() && !isDigits(cents)))
        return std::nullopt;
    std::int64_t fen = std::stoll(whole) * 100;
    if (!cents.empty())
        fen += std::stoll(cents) * (cents.size() == 1 ? 10 : 1);
    return fen;
}

// Always two decimals: 1205 gives "12.05", 1250 gives "12.50", 7 gives "0.07".
std::string PaymentRoutes::yuanFromFen(std::int64_t fen)
{
    const std::string cents = std::to_string(fen % 100);
    return std::to_string(fen / 100) + "." + (cents.size() == 1 ? "0" : "") + cents;
}

// Pairs with empty values, and any "sign" or "key" pair, are left out; the rest are joined as
// key=value& in key order, then key=apiKey is appended and the MD5 digest is taken as lowercase
// hex. For example, {appid: a, noncestr: n} signs "appid=a&noncestr=n&key=K".
std::string PaymentRoutes::weChatSign(const Args &pairs, const std::string &apiKey)
{
    // The keys are letters only, so the map's order is WeChat's ascending order.
    std::string text;
    for (const auto &[key, value] : pairs) {
        if (value.empty() || key == "sign" || key == "key")
            continue;
        text += key + "=" + value + "&";
    }
    text += "key=" + apiKey;
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex();
    return digest.toLower().toStdString();
}

// Store entries are objects that hold a "store" object; entries of any other shape are skipped and
// the first match wins. The pointer points into the API's store list.
const PaymentRoutes::Json *PaymentRoutes::findStore(const std::string &storeId) const
{
    for (const Json &entry : m_api.stores()) {
        if (entry.is_object() && entry.contains("store") && entry["store"].is_object()
            && entry["store"].value("storeId", std::string()) == storeId)
            return &entry["store"];
    }
    return nullptr;
}

// Each pass draws 2×count hex characters, and about ten of every sixteen are digits, so one pass
// usually fills the string; the outer loop draws again when it does not.
std::string PaymentRoutes::newDigits(std::size_t count)
{
    // Hex digits above 9 are skipped, so every decimal digit is equally likely.
    std::string digits;
    while (digits.size() < count) {
        for (const char c : m_api.randomHex(2 * count)) {
            if (c >= '0' && c <= '9' && digits.size() < count)
                digits += c;
        }
    }
    return digits;
}

std::string PaymentRoutes::newOrderId()
{
    // The minute of the order and a number that only grows, kept with the orders: no id is made
    // twice, however many orders a second brings and across restarts.
    SampleDatabase &db = m_api.database();
    // The upsert makes the counter 1 on first use and adds one on each later call, so each order
    // reads a number the others did not.
    db.run("INSERT INTO counters (name, value) VALUES ('orderSequence', 1)"
           " ON CONFLICT (name) DO UPDATE SET value = value + 1");
    std::string sequence = db.value("SELECT value FROM counters WHERE name = 'orderSequence'").value_or("0");
    // Padded to four digits, so 7 becomes "0007"; past 9999 the number simply grows longer, and
    // the id is the twelve digits of the minute followed by it.
    if (sequence.size() < kSequenceDigits)
        sequence.insert(0, kSequenceDigits - sequence.size(), '0');
    return SampleApi::localTimeText("%Y%m%d%H%M") + sequence;
}

// On a refusal, `problem` gets the message for the client and nothing is returned. Only a store
// payment takes its amount from the client; shares and deals are priced here.
std::optional<PaymentRoutes::Purchase> PaymentRoutes::purchaseFor(Target target, const Args &args, const std::string &userName,
                                                                std::string &problem)
{
    Purchase purchase;
    const std::string time = SampleApi::localTimeText("%Y-%m-%d %H:%M");
    if (target == Target::Indiana) {
        const std::string productId = SampleApi::argument(args, "productId");
        const std::optional<std::int64_t> count = countFrom(SampleApi::argument(args, "acount"));
        if (productId.empty() || !count) {
            problem = "夺宝信息有误";
            return std::nullopt;
        }
        // One yuan a share: 5 shares cost 500 fen. No order is made for shares, only the share
        // record.
        purchase.totalFen = *count * 100;
        purchase.shares = {userName, productId, SampleApi::argument(args, "series"), *count};
        return purchase;
    }
    const Json *store = findStore(SampleApi::argument(args, "storeId"));
    if (!store) {
        problem = "商家不存在";
        return std::nullopt;
    }
    // The order's "phone" is the buyer's mobile, as it was when they bought (the details show it as "手机号码").
    const Json *buyer = m_api.profileOf(userName);
    Json order = {{"orderId", ""},
                  {"userName", userName},
                  {"storeId", store->value("storeId", std::string())},
                  {"storeName", store->value("storeName", std::string())},
                  {"phone", buyer ? buyer->value("phone", std::string()) : std::string()},
                  {"time", time},
                  {"star", "0"},
                  {"content", ""},
                  {"isComment", "0"}};
    if (target == Target::Store) {
        const std::string totalFee = SampleApi::argument(args, "totalFee");
        // totalFee is in fen here: positive, digits only, at most 15 of them.
        if (!isDigits(totalFee) || totalFee.size() > 15 || std::stoll(totalFee) <= 0) {
            problem = "请输入正确的金额";
            return std::nullopt;
        }
        purchase.totalFen = std::stoll(totalFee);
        // Paid at the store for what was had there: used at once, waiting for a rating.
        order.update({{"orderType", "2"},
                      {"status", "2"},
                      {"commodityId", ""},
                      {"name", store->value("storeName", std::string())},
                      {"orderName", "到店付款"},
                      {"imageURL", store->value("imageURL", std::string())},
                      {"number", "1"},
                      {"promotionCode", ""}});
    } else {
        const std::string activityId = SampleApi::argument(args, "activityId");
        const Json *deal = nullptr;
        if (store->contains("commodityList") && (*store)["commodityList"].is_array()) {
            for (const Json &commodity : (*store)["commodityList"]) {
                // The loop does not stop at a match, so when ids repeat the last matching
                // commodity is the deal.
                if (commodity.is_object() && commodity.value("commodityId", std::string()) == activityId)
                    deal = &commodity;
            }
        }
        const std::optional<std::int64_t> count = countFrom(SampleApi::argument(args, "activityCount"));
        if (!deal || !count) {
            problem = !deal ? "商品不存在" : "购买数量有误";
            return std::nullopt;
        }
        const std::optional<std::int64_t> now = fenFromYuan(deal->value("nowPrice", std::string()));
        const std::optional<std::int64_t> first = fenFromYuan(deal->value("firstPrice", std::string()));
        if (!now) {
            problem = "商品价格有误";
            return std::nullopt;
        }
        // The first unit at the first-order price while the user has the right (and the deal has one).
        const bool right = hasFirstOrderRight(userName) && first.has_value();
        // For example, a first price of 9.90 and a now price of 19.90 with 3 units give 990 +
        // 2×1990 = 4970 fen with the right, and 3×1990 = 5970 without it.
        purchase.totalFen = right ? *first + (*count - 1) * *now : *count * *now;
        order.update({{"orderType", "1"},
                      {"status", "1"},
                      {"commodityId", activityId},
                      {"name", deal->value("name", std::string())},
                      {"orderName", deal->value("name", std::string())},
                      {"imageURL", deal->value("imageURL", std::string())},
                      {"number", std::to_string(*count)},
                      {"promotionCode", ""},
                      {"content", deal->value("content", std::string())}});
    }
    // "price" carries the total too; OrderRoutes::unitPriceOf works the unit price back out of it
    // for the detail.
    order["price"] = yuanFromFen(purchase.totalFen);
    order["totalPrices"] = yuanFromFen(purchase.totalFen);
    purchase.order = std::move(order);
    return purchase;
}

void PaymentRoutes::complete(Target target, const std::string &userName, Json order, const TreasureShares &shares,
                             std::int64_t balanceFen, const std::string &channel, const std::string &prepayId)
{
    // Shares end here: they get a row of their own, and none of the order's payment fields.
    if (target == Target::Indiana) {
        m_api.database().run("INSERT INTO treasureShares (userName, productId, series, count) VALUES (?, ?, ?, ?)",
                             {shares.userName, shares.productId, shares.series, shares.count});
        return;
    }
    // How it was paid, for a refund to go back the same way (never sent to a client).
    order[SampleOrders::kPaidFromBalance] = std::to_string(balanceFen);
    if (!channel.empty()) {
        const std::optional<std::int64_t> total = fenFromYuan(order.value("totalPrices", std::string()));
        order[SampleOrders::kPaidChannel] = channel;
        // The channel's share is the total less the balance's: 4970 with 1000 from the balance
        // gives 3970. A refund in OrderRoutes checks that the two still add up to the total.
        order[SampleOrders::kPaidThroughChannel] = std::to_string(total.value_or(balanceFen) - balanceFen);
        order[SampleOrders::kPaidPrepayId] = prepayId;
    }
    if (target == Target::Activity) {
        // Deal orders get a 12-digit code. The first order right is marked used, and OR IGNORE
        // lets later deal orders of the same user pass.
        order["promotionCode"] = newDigits(12);
        m_api.database().run("INSERT OR IGNORE INTO firstOrdersUsed (userName) VALUES (?)", {userName});
    }
    // An order never replaces another: an id already held (one made by hand) gives way to the next.
    do {
        // The loop ends only when orders().add takes the order, so each new id is drawn again
        // while add refuses it.
        order["orderId"] = newOrderId();
    } while (!m_api.orders().add(order));
    // Counted as sold only once the order is held.
    m_api.storeRoutes().countSold(order);
}

// WeChat gets "wx", 14 digits of the second and 16 hex digits; UnionPay gets 14 digits of the
// second and 7 digits; any other channel gets an order string whose total_fee is only the
// channel's share.
std::string PaymentRoutes::prepayIdFor(const std::string &channel, const Pending &pending, const std::string &name)
{
    if (channel == "wechat")
        return "wx" + SampleApi::localTimeText("%Y%m%d%H%M%S") + m_api.randomHex(16);
    if (channel == "unionpay")
        return SampleApi::localTimeText("%Y%m%d%H%M%S") + newDigits(7);
    // Alipay's order string, signed by the server for the phone to hand over as it is.
    const std::string tradeNo = "PMQ" + SampleApi::localTimeText("%Y%m%d%H%M%S") + newDigits(6);
    return "partner=\"2088000000000001\"&seller_id=\"pay@pmq.example.com\"&out_trade_no=\"" + tradeNo + "\"&subject=\"" + name
        + "\"&total_fee=\"" + yuanFromFen(pending.totalFen - pending.balanceShare)
        + "\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&sign=\""
        + m_api.randomHex(32) + "\"&sign_type=\"RSA\"";
}

PaymentRoutes::Json PaymentRoutes::prepare(Target target, const Args &args, const Json *user)
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = user->value("userName", std::string());
    const std::string accountType = SampleApi::argument(args, "accountType");
    const char *channel = channelName(accountType);
    if (!channel && accountType != "3")
        return SampleApi::fail("请选择支付方式");
    std::string problem;
    const std::optional<Purchase> purchase = purchaseFor(target, args, userName, problem);
    if (!purchase)
        return SampleApi::fail(problem);
    // Exact text match in fen: a computed 4970 accepts "4970" but refuses "04970" or "49.70", so a
    // client priced differently has to order again.
    if (SampleApi::argument(args, "totalFee") != std::to_string(purchase->totalFen))
        return SampleApi::fail("订单金额有误,请重新下单");
    Json *profile = m_api.profileOf(userName);
    if (!profile)
        return SampleApi::expired();
    const std::int64_t held = SampleApi::balanceOf(*profile);
    if (!channel) {
        // The protocol has no key that tells a request sent again from a new one: the same
        // balance payment of a user within seconds is taken as sent twice.
        const std::string what = target == Target::Indiana ? "postPayForIndiana" : target == Target::Activity ? "postPayForActivity" : "postPayForStore";
        // The repeat check comes before the balance is touched, and noteDone comes only after
        // completion, so a refused payment is never remembered as done.
        if (m_api.isRecentRepeat(userName, what, args))
            return SampleApi::fail("相同的支付刚刚已完成,请勿重复支付");
        if (held < purchase->totalFen)
            return SampleApi::fail("余额不足");
        (*profile)["balance"] = std::to_string(held - purchase->totalFen);
        recordBalancePayment(userName, purchase->totalFen, target == Target::Indiana ? "一元夺宝" : purchase->order.value("name", std::string()));
        complete(target, userName, purchase->order, purchase->shares, purchase->totalFen);
        m_api.noteDone(userName, what, args);
        return SampleApi::ok(Json{{"totalFee", std::to_string(purchase->totalFen)}});
    }
    if (std::string(channel) == "wechat" && (m_weChat.apiKey.size() != 32 || m_weChat.appId.empty()))
        return SampleApi::fail("微信支付暂未开通");
    Pending pending;
    pending.channel = channel;
    pending.userName = userName;
    pending.target = target;
    pending.totalFen = purchase->totalFen;
    // The balance share is capped by both sides: with 1000 held and a total of 4970 it is 1000 and
    // the channel pays 3970. It is only taken from the balance at settle time.
    pending.balanceShare = SampleApi::argument(args, "useBalance") == "true" ? std::min(held, purchase->totalFen) : 0;
    // A balance that covers everything is sent to the balance payment, so a channel payment always
    // has a positive share.
    if (pending.totalFen - pending.balanceShare <= 0)
        return SampleApi::fail("余额足够支付,请使用余额支付");
    pending.order = purchase->order;
    pending.shares = purchase->shares;
    pending.sessionDigest = AccountSecrets::digest(SampleApi::argument(args, "sessionId"));
    // The token goes to the client once, in this answer; only its digest is kept, so a stored
    // record alone cannot end the payment.
    const std::string token = m_api.randomHex(32);
    pending.tokenDigest = AccountSecrets::digest(token);
    pending.expiresAtMs = m_api.clockMs() + std::chrono::duration_cast<std::chrono::milliseconds>(kPendingLifetime).count();
    dropExpired();
    // A user's payments left open are bounded: the oldest go first.
    m_api.database().run("DELETE FROM payments WHERE prepayId IN (SELECT prepayId FROM payments WHERE json_extract(body, '$.userName') = ?"
                         " ORDER BY json_extract(body, '$.expiresAtMs') DESC LIMIT -1 OFFSET ?)",
                         {userName, static_cast<std::int64_t>(kMaxPendingPerUser - 1)});
    const std::string name = target == Target::Indiana ? "一元夺宝" : purchase->order.value("name", std::string());
    const std::string prepayId = prepayIdFor(channel, pending, name);
    keep(prepayId, pending);
    return SampleApi::ok(Json{{"prepay_id", prepayId}, {kTokenField, token}});
}

PaymentRoutes::Json PaymentRoutes::notify(const Args &args)
{
    const std::string prepayId = SampleApi::argument(args, "prepay_id");
    dropExpired();
    // An empty prepay id is never looked up.
    std::optional<Pending> held = prepayId.empty() ? std::nullopt : pendingOf(prepayId);
    if (!held)
        return SampleApi::fail("支付单不存在");
    Pending &pending = *held;
    if (SampleApi::argument(args, "channel") != pending.channel)
        return SampleApi::fail("支付方式不符");
    const std::string result = SampleApi::argument(args, "result");
    if (result != "success" && result != "fail" && result != "cancel")
        return SampleApi::fail("支付结果有误");
    // Only the payer's own sheet ends a payment, a success as a cancel: it alone got the token,
    // and only while the session that prepared the payment lives. Its repeats prove the same.
    const std::string token = SampleApi::argument(args, kTokenField);
    const Json *payer = m_api.userOfSessionDigest(pending.sessionDigest);
    // The token's digest is compared through sameSecret. An empty stored digest is refused
    // outright, and so is a session that no longer resolves or one that now belongs to another
    // user.
    if (pending.tokenDigest.empty() || !SecureRandom::sameSecret(AccountSecrets::digest(token), pending.tokenDigest) || !payer
        || payer->value("userName", std::string()) != pending.userName)
        return SampleApi::fail("支付凭证无效");
    if (pending.channel == "wechat") {
        // What the phone signed with the merchant key, checked as WeChat Pay would; a forged
        // notice leaves the payment open.
        Args signedPairs;
        for (const char *key : {"appid", "noncestr", "package", "partnerid", "prepayid", "timestamp"})
            signedPairs[key] = SampleApi::argument(args, key);
        // Every signed field must match: the prepay id, the merchant's app and partner ids, the
        // fixed package and the sign worked out again with the merchant key.
        if (signedPairs["prepayid"] != prepayId || signedPairs["appid"] != m_weChat.appId || signedPairs["partnerid"] != m_weChat.mchId
            || signedPairs["package"] != "Sign=WXPay" || SampleApi::argument(args, "sign") != weChatSign(signedPairs, m_weChat.apiKey))
            return SampleApi::fail("签名错误");
    }
    // The token ends this payment and nothing else, once; a repeat only learns how it ended, in
    // the words of the first answer.
    if (pending.state == State::Pending)
        settle(prepayId, pending, result);
    return settledAnswer(pending, result);
}

// The balance is read again here because it may have changed since prepare. A success that finds
// it short closes the payment unpaid, and settledBy keeps the "success" that asked.
void PaymentRoutes::settle(const std::string &prepayId, Pending &pending, const std::string &result)
{
    pending.settledBy = result;
    pending.state = State::Closed;
    Json *profile = m_api.profileOf(pending.userName);
    const std::int64_t balance = profile ? SampleApi::balanceOf(*profile) : 0;
    if (result == "success" && profile && balance >= pending.balanceShare) {
        (*profile)["balance"] = std::to_string(balance - pending.balanceShare);
        if (pending.balanceShare > 0)
            recordBalancePayment(pending.userName, pending.balanceShare,
                                 pending.target == Target::Indiana ? "一元夺宝" : pending.order.value("name", std::string()));
        pending.state = State::Paid;
        // The channel and prepay id pass to complete so a refund can go back through them.
        complete(pending.target, pending.userName, pending.order, pending.shares, pending.balanceShare, pending.channel, prepayId);
    }
    keep(prepayId, pending);
}

// Success on a paid payment, and fail or cancel on a closed one, are answered ok with the state; a
// success closed for a short balance gets that refusal again; any other mix is refused, with the
// state in "data".
PaymentRoutes::Json PaymentRoutes::settledAnswer(const Pending &pending, const std::string &result)
{
    const bool paid = pending.state == State::Paid;
    const Json state = {{"state", paid ? "paid" : "closed"}};
    // A success that found the balance short closed the payment with that refusal; its repeats get it again.
    if (!paid && result == "success" && pending.settledBy == "success")
        return SampleApi::fail("余额不足");
    if ((result == "success") == paid)
        return SampleApi::ok(state);
    // A notice that contradicts how the payment was settled is refused, so that "success" "0"
    // always means the payment stands as the notice says (a client that reads only that never
    // takes a cancelled payment as paid), and its "state" says how it was settled.
    Json refused = SampleApi::fail("支付单已处理");
    refused["data"] = state;
    return refused;
}

void PaymentRoutes::recordBalancePayment(const std::string &userName, std::int64_t fen, const std::string &what)
{
    // The price is negative: money out of the balance. The refund record in OrderRoutes writes a
    // positive one.
    m_api.funds().add(userName, Json{{"time", SampleApi::localTimeText("%Y-%m-%d %H:%M")},
                                     {"type", "0"},
                                     {"status", "余额支付"},
                                     {"price", std::to_string(-fen)},
                                     {"comment", what}});
}

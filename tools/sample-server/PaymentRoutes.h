#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SampleApi;

// Payments on the sample server. The three prepare paths ("postPayForIndiana",
// "postPayForActivity", "postPayForStore") recompute the total in whole fen (a treasure share is
// 1 yuan; a deal is priced with the user's first-order right: the first unit at its first-order
// price while the user has not yet paid a deal order; a store amount must be above 0) and refuse
// a "totalFee" that differs. "accountType" "3" pays from the balance at once: refused when it is
// short, else the balance drops, the order is made and the first-order right ends. The outside
// channels ("0" Alipay, "1" WeChat Pay, "2" UnionPay) get a pending payment named by its
// "prepay_id" and a one-time token for the sandbox's sheet, bound to that payment and to the
// session that prepared it; the payment sandbox's notify ("POST /sandbox/pay/notify", what the
// payment stand-ins' sheets call) settles it once, and only with that token while that session
// lives (the payer's own sheet): on success it takes the balance share (with "useBalance"
// "true") and makes the order, which keeps how it was paid; a failure or a cancel closes it.
// The WeChat Pay signature is checked too, though the merchant key it uses is one the client
// holds, so it proves nothing of who sent the notice. A notice sent again for a settled payment
// (its first answer lost) is proved the same way and changes nothing: one that agrees with how
// the payment was settled gets the first answer again, one that does not is refused with how it
// was settled (settledAnswer). A pending payment not settled within
// kPendingLifetime expires and is dropped; a user holds at most kMaxPendingPerUser at once (a
// new one drops the user's oldest). The same balance payment of a user within seconds is
// refused as sent twice. A refund hands the channel's share back to the channel
// (refundToChannel), kept with the order as the sandbox's record. Pending payments, first-order
// rights, treasure shares and the order-id sequence are kept in the server's database (a pending
// payment keeps its session and its token only as digests, the token's until the payment
// expires, settled or not); a payment, a notice and a refund are
// money calls, kept only while their sender waits (SampleApi); everything runs under
// the API's one lock, so this class keeps none of its own.
class PaymentRoutes
{
public:
    using Json = nlohmann::ordered_json;
    using Args = std::map<std::string, std::string>;

    // The route the sandbox notify is answered under (not reachable below the API root).
    static inline const std::string kNotifyRoute = "sandbox/pay/notify";
    // Where a prepare answer's "data" holds the sheet's one-time token, and the notify's argument
    // that brings it back (the HTTP front hands it over as a cookie of the sandbox's path).
    static inline const std::string kTokenField = "payToken";
    // How long a prepared channel payment waits for its notice.
    static constexpr std::chrono::minutes kPendingLifetime{30};
    // The most pending payments one user holds at once.
    static constexpr std::size_t kMaxPendingPerUser = 10;

    // A channel's share of a refunded order, handed back to the channel that paid it.
    struct ChannelRefund
    {
        std::string channel;
        std::string prepayId;
        std::string userName;
        std::string orderId;
        std::int64_t fen = 0;
    };

    // The merchant WeChat Pay issued: the app id and merchant id the client signs with, and the key.
    struct WeChatMerchant
    {
        std::string appId;
        std::string mchId;
        std::string apiKey;
    };

    // What a user holds after a treasure payment.
    struct TreasureShares
    {
        std::string userName;
        std::string productId;
        std::string series;
        std::int64_t count = 0;
    };

    explicit PaymentRoutes(SampleApi &api);

    // Adds the three prepare routes and the notify route to the API.
    void install();
    // The WeChat Pay merchant (without a key WeChat Pay is refused).
    void setWeChatMerchant(WeChatMerchant merchant);
    // Whether a user still gets the first-order price of a deal.
    [[nodiscard]] bool hasFirstOrderRight(const std::string &userName) const;
    // The treasure shares paid so far, in order.
    [[nodiscard]] std::vector<TreasureShares> treasureShares() const;
    // How many prepared payments are held (pending or settled, not yet expired).
    [[nodiscard]] std::size_t pendingCount() const;
    // Hands `refund` back to its channel: the refunded order keeps it.
    void refundToChannel(const ChannelRefund &refund);
    // What went back to the channels, in order.
    [[nodiscard]] std::vector<ChannelRefund> channelRefunds() const;

    // Whole fen of a yuan text of digits with at most two decimals ("9.9" 990); nothing otherwise.
    [[nodiscard]] static std::optional<std::int64_t> fenFromYuan(const std::string &text);
    // Fen as a yuan text with two decimals (990 "9.90").
    [[nodiscard]] static std::string yuanFromFen(std::int64_t fen);
    // The WeChat Pay signature: the non-empty pairs but "sign" and "key" in key order as
    // "k=v&", then "key=" and the merchant key, MD5 in lower-case hex.
    [[nodiscard]] static std::string weChatSign(const Args &pairs, const std::string &apiKey);

private:
    enum class Target { Indiana, Activity, Store };
    enum class State { Pending, Paid, Closed };
    // A payment prepared for an outside channel, until the sandbox settles it.
    struct Pending
    {
        std::string channel;
        std::string userName;
        std::string sessionDigest; // of the session that prepared it
        std::string tokenDigest;   // of the sheet's one-time token, kept once settled to know its repeats
        std::string settledBy;     // the result of the notice that settled it ("" while pending)
        std::int64_t expiresAtMs = 0; // wall-clock milliseconds
        Target target = Target::Store;
        std::int64_t totalFen = 0;
        std::int64_t balanceShare = 0;
        State state = State::Pending;
        Json order; // the order to make (none for treasure shares)
        TreasureShares shares;

        // The payment as the database keeps it, and back.
        Json toJson() const;
        static Pending fromJson(const Json &json);
    };
    // What a prepare request buys, found from its arguments.
    struct Purchase
    {
        std::int64_t totalFen = 0;
        Json order;
        TreasureShares shares;
    };

    // The payment prepared as `prepayId`, if any.
    std::optional<Pending> pendingOf(const std::string &prepayId) const;
    // Keeps `pending` as `prepayId` (a new one or its new state).
    void keep(const std::string &prepayId, const Pending &pending);
    Json prepare(Target target, const Args &args, const Json *user);
    Json notify(const Args &args);
    // Settles `pending` by the sheet's `result`: a success pays it (the balance share too, when
    // the balance still holds it), anything else closes it.
    void settle(const std::string &prepayId, Pending &pending, const std::string &result);
    // The answer to a notice of `result` for the payment settled as `pending`: the first one's
    // and every repeat's.
    static Json settledAnswer(const Pending &pending, const std::string &result);
    std::optional<Purchase> purchaseFor(Target target, const Args &args, const std::string &userName, std::string &problem);
    // Makes what was paid for; the order keeps how it was paid (the balance share, the channel's share).
    void complete(Target target, const std::string &userName, Json order, const TreasureShares &shares, std::int64_t balanceFen,
                  const std::string &channel = {}, const std::string &prepayId = {});
    // Drops the expired payments.
    void dropExpired();
    // Adds the fund record of `fen` paid from the balance for `what`.
    void recordBalancePayment(const std::string &userName, std::int64_t fen, const std::string &what);
    std::string newOrderId();
    std::string newDigits(std::size_t count);
    std::string prepayIdFor(const std::string &channel, const Pending &pending, const std::string &name);
    const Json *findStore(const std::string &storeId) const;

    SampleApi &m_api;
    WeChatMerchant m_weChat;
};

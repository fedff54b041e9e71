#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SampleDatabase;

// The orders of every user, seeded from orders.json and then kept in the server's database. An order is one
// object holding the fields the client's order records read ("orderId", "orderType" "1" a deal
// or "2" paid at a store, "status", "storeId", "storeName", "commodityId", "name", "orderName",
// "imageURL", "price", "number", "totalPrices", "promotionCode", "phone" (the buyer's mobile),
// "time", "star", "content", "isComment") and "userName", its owner, which is never sent to a client.
// "status" as the client reads it: "1" paid and not yet used, "2" used and waiting for a rating,
// "3" refunded, "4" done; "star" stays "0" until the order is rated. An order id names one
// order for ever: nothing replaces an order. Thread-safe.
class SampleOrders
{
public:
    using Json = nlohmann::ordered_json;

    // The orders kept in `database`.
    explicit SampleOrders(SampleDatabase &database);

    // Replaces every order with the objects of `orders` (anything but an array gives none);
    // entries without an "orderId" are skipped.
    void reset(const Json &orders);
    // The order of that id, or nothing.
    [[nodiscard]] std::optional<Json> find(const std::string &orderId) const;
    // Every order of a user: those added after the shipped ones, the last first, then the
    // shipped ones, newest first (of one time, the one added last first).
    [[nodiscard]] std::vector<Json> ordersOf(const std::string &userName) const;
    // The orders up to the `seq`th added are the shipped history's; set before any is listed.
    void setShippedUpTo(std::int64_t seq);
    // Adds an order; false (and nothing changes) when its id is already held.
    bool add(const Json &order);
    // Changes the order of that id in place; false when there is none.
    bool update(const std::string &orderId, const std::function<void(Json &order)> &change);
    // How many orders are held.
    [[nodiscard]] std::size_t size() const;
    // The order as a client receives it: without its owner's user name and how it was paid.
    [[nodiscard]] static Json forClient(Json order);

    // What an order keeps of how it was paid, whole fen as digits: the balance's share and,
    // for an outside channel, the channel, its share and the payment's prepay id. An order
    // without them was paid from the balance alone.
    static inline const std::string kPaidFromBalance = "paidFromBalance";
    static inline const std::string kPaidChannel = "paidChannel";
    static inline const std::string kPaidThroughChannel = "paidThroughChannel";
    static inline const std::string kPaidPrepayId = "paidPrepayId";
    // What a refund of the order handed back to its channel, whole fen as digits.
    static inline const std::string kRefundedToChannel = "refundedToChannel";

private:
    SampleDatabase &m_db;
    std::int64_t m_shippedUpTo = 0;
};

#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>

class SampleApi;

// The signed-in user's orders on the sample server, each "2" without a live session.
// "getMyPosts" gives one page of 10 of the user's orders, newest first, by list type: "0" all,
// "1" paid and not yet used (status "1"), "2" used and waiting for a rating (status "2"), "3"
// the others (refunded and done); any other type gives all. "getOrderDetail" gives one of the
// user's own orders and refuses another user's; a deal order's "price" there is the price of one
// unit (the list's is the total paid). "postRefund" refunds one of the user's paid,
// unused orders: it becomes status "3", no longer counts as sold (StoreRoutes::uncountSold), and
// its money goes back the way it was paid: the balance's share to the balance with a fund record,
// an outside channel's share to that channel.
// The routes run under the API's one lock, so this class keeps none of its own.
class OrderRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // Orders per page.
    static constexpr std::size_t kPageSize = 10;

    // The routes of `api`'s orders.
    explicit OrderRoutes(SampleApi &api);

    // Adds the three routes to the API.
    void install();

private:
    using Args = std::map<std::string, std::string>;

    Json orderList(const Args &args, const Json *user) const;
    Json orderDetail(const Args &args, const Json *user) const;
    Json refund(const Args &args, const Json *user);
    // The price of one unit of a deal order, as yuan text.
    std::string unitPriceOf(const Json &order) const;

    SampleApi &m_api;
};

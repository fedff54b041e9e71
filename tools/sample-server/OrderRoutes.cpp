#include "OrderRoutes.h"

#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleFunds.h"
#include "SampleOrders.h"
#include "StoreRoutes.h"

#include <optional>
#include <vector>

namespace {

std::string orderOwnerName(const OrderRoutes::Json *user)
{
    return user ? user->value("userName", std::string()) : std::string();
}

// Whether an order of `status` belongs to the list of `type`.
bool orderListHolds(const std::string &type, const std::string &status)
{
    if (type == "1" || type == "2")
        return status == type;
    if (type == "3")
        return status != "1" && status != "2";
    return true;
}

// A count of units as a number; nothing when it is not a positive one.
std::optional<std::int64_t> unitsOf(const std::string &text)
{
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::int64_t units = std::stoll(text);
    return units > 0 ? std::optional<std::int64_t>(units) : std::nullopt;
}

// Whole fen written as digits, or nothing.
std::optional<std::int64_t> wholeFen(const std::string &text)
{
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

OrderRoutes::OrderRoutes(SampleApi &api)
    : m_api(api)
{
}

void OrderRoutes::install()
{
    m_api.addRoute("getMyPosts", [this](const Args &args, const Json *user) { return orderList(args, user); });
    m_api.addRoute("getOrderDetail", [this](const Args &args, const Json *user) { return orderDetail(args, user); });
    m_api.addRoute("postRefund", [this](const Args &args, const Json *user) { return refund(args, user); }, SampleApi::RouteKind::Money);
}

OrderRoutes::Json OrderRoutes::orderList(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::string type = SampleApi::argument(args, "type");
    std::vector<Json> orders;
    for (Json &order : m_api.orders().ordersOf(orderOwnerName(user))) {
        if (orderListHolds(type, order.value("status", std::string())))
            orders.push_back(SampleOrders::forClient(std::move(order)));
    }
    const std::size_t first = static_cast<std::size_t>(SampleApi::pageArgument(args) - 1) * kPageSize;
    Json list = Json::array();
    for (std::size_t i = first; i < orders.size() && i < first + kPageSize; ++i)
        list.push_back(orders[i]);
    return SampleApi::ok(Json{{"dataList", std::move(list)}, {"count", std::to_string(orders.size())}});
}

OrderRoutes::Json OrderRoutes::orderDetail(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::optional<Json> order = m_api.orders().find(SampleApi::argument(args, "orderId"));
    // Another user's order is not there for this one, as if it did not exist.
    if (!order || order->value("userName", std::string()) != orderOwnerName(user))
        return SampleApi::fail("订单不存在");
    Json shown = SampleOrders::forClient(*order);
    // The detail shows "price x number" beside the total: a deal order's price there is one unit's.
    if (order->value("orderType", std::string()) == "1")
        shown["price"] = unitPriceOf(*order);
    return SampleApi::ok(std::move(shown));
}

std::string OrderRoutes::unitPriceOf(const Json &order) const
{
    // The detail reads "price x number" beside the total: the unit price is the total's share
    // of one unit (a first unit's lower price shared among all); only when that is no whole
    // fen, the deal's own price.
    const std::optional<std::int64_t> total = PaymentRoutes::fenFromYuan(order.value("totalPrices", std::string()));
    const std::optional<std::int64_t> units = unitsOf(order.value("number", std::string()));
    if (total && units && *total % *units == 0)
        return PaymentRoutes::yuanFromFen(*total / *units);
    if (const std::optional<Json> deal = m_api.storeRoutes().dealRecord(order.value("commodityId", std::string()), nullptr))
        return deal->value("nowPrice", order.value("price", std::string()));
    return order.value("price", std::string());
}

OrderRoutes::Json OrderRoutes::refund(const Args &args, const Json *user)
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = orderOwnerName(user);
    const std::string orderId = SampleApi::argument(args, "orderId");
    const std::optional<Json> order = m_api.orders().find(orderId);
    if (!order || order->value("userName", std::string()) != userName)
        return SampleApi::fail("订单不存在");
    if (order->value("status", std::string()) != "1")
        return SampleApi::fail("该订单不能退款");
    const std::optional<std::int64_t> fen = PaymentRoutes::fenFromYuan(order->value("totalPrices", std::string()));
    Json *profile = m_api.profileOf(userName);
    if (!fen || !profile)
        return SampleApi::fail("退款失败,请稍后再试");
    // The money goes back the way it came: the balance's share to the balance, the channel's
    // share to the channel that paid it, never into the balance. An order that keeps nothing
    // of how it was paid was paid from the balance alone.
    const std::string channel = order->value(SampleOrders::kPaidChannel, std::string());
    const std::optional<std::int64_t> toBalance =
        order->contains(SampleOrders::kPaidFromBalance) ? wholeFen(order->value(SampleOrders::kPaidFromBalance, std::string())) : fen;
    const std::optional<std::int64_t> toChannel =
        channel.empty() ? std::optional<std::int64_t>(0) : wholeFen(order->value(SampleOrders::kPaidThroughChannel, std::string()));
    if (!toBalance || !toChannel || *toBalance + *toChannel != *fen)
        return SampleApi::fail("退款失败,请稍后再试");
    m_api.orders().update(orderId, [](Json &held) { held["status"] = "3"; });
    m_api.storeRoutes().uncountSold(*order);
    if (*toChannel > 0)
        m_api.payments().refundToChannel(
            {channel, order->value(SampleOrders::kPaidPrepayId, std::string()), userName, orderId, *toChannel});
    if (*toBalance > 0) {
        (*profile)["balance"] = std::to_string(SampleApi::balanceOf(*profile) + *toBalance);
        m_api.funds().add(userName, Json{{"time", SampleApi::localTimeText("%Y-%m-%d %H:%M")},
                                         {"type", "0"},
                                         {"status", "退款"},
                                         {"price", std::to_string(*toBalance)},
                                         {"comment", order->value("name", std::string()) + "退款至余额"}});
    }
    return SampleApi::ok();
}

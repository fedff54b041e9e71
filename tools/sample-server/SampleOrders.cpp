#include "SampleOrders.h"

#include <algorithm>

namespace {

// The order of that id in `orders` (const or not), or nullptr.
template <class Orders>
auto findIn(Orders &orders, const std::string &orderId) -> decltype(&orders.front())
{
    const auto it = std::find_if(orders.begin(), orders.end(),
                                 [&](const auto &order) { return order.value("orderId", std::string()) == orderId; });
    return it == orders.end() ? nullptr : &*it;
}

} // namespace

void SampleOrders::reset(const Json &orders)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orders.clear();
    if (!orders.is_array())
        return;
    for (const Json &order : orders) {
        if (order.is_object() && order.contains("orderId") && order["orderId"].is_string())
            m_orders.push_back(order);
    }
}

std::optional<SampleOrders::Json> SampleOrders::find(const std::string &orderId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const Json *order = findIn(m_orders, orderId))
        return *order;
    return std::nullopt;
}

std::vector<SampleOrders::Json> SampleOrders::ordersOf(const std::string &userName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Json> found;
    // Last added first, so of two orders made within one minute the later one leads.
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it) {
        if (it->value("userName", std::string()) == userName)
            found.push_back(*it);
    }
    // The times are "yyyy-MM-dd HH:mm" texts, so their order is the order of the texts.
    std::stable_sort(found.begin(), found.end(), [](const Json &a, const Json &b) {
        return a.value("time", std::string()) > b.value("time", std::string());
    });
    return found;
}

void SampleOrders::add(Json order)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Json *held = findIn(m_orders, order.value("orderId", std::string())))
        *held = std::move(order);
    else
        m_orders.push_back(std::move(order));
}

bool SampleOrders::update(const std::string &orderId, const std::function<void(Json &)> &change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Json *order = findIn(m_orders, orderId);
    if (!order)
        return false;
    change(*order);
    return true;
}

std::size_t SampleOrders::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_orders.size();
}

SampleOrders::Json SampleOrders::forClient(Json order)
{
    order.erase("userName");
    return order;
}

/*
 * Keeps each order as its JSON text in the orders table, keyed by orderId, with its owner and time
 * copied into columns so that lookups and ordering can run in SQL. reset, add and update write
 * rows, while find, ordersOf and size read them. update reads and rewrites one order inside one
 * transaction.
 */
#include "SampleOrders.h"

#include "SampleDatabase.h"

namespace {

SampleOrders::Json parsed(const std::string &text)
{
    // With exceptions turned off, a body that fails to parse gives a discarded value instead of
    // throwing.
    return SampleOrders::Json::parse(text, nullptr, false);
}

} // namespace

SampleOrders::SampleOrders(SampleDatabase &database)
    : m_db(database)
{
}

void SampleOrders::reset(const Json &orders)
{
    m_db.transaction([&] {
        // The delete and every insert share one transaction, so a throw part way leaves the
        // earlier orders in place.
        m_db.run("DELETE FROM orders");
        if (!orders.is_array())
            return;
        for (const Json &order : orders) {
            // add ignores an id it already holds, so among repeated ids in `orders` the first one
            // wins.
            if (order.is_object() && order.contains("orderId") && order["orderId"].is_string())
                add(order);
        }
    });
}

std::optional<SampleOrders::Json> SampleOrders::find(const std::string &orderId) const
{
    const std::optional<std::string> body = m_db.value("SELECT body FROM orders WHERE orderId = ?", {orderId});
    if (!body)
        return std::nullopt;
    return parsed(*body);
}

std::vector<SampleOrders::Json> SampleOrders::ordersOf(const std::string &userName) const
{
    // What the user did leads in the order it was done, whatever the clock said then or the
    // shipped history's dates: the newest is always the first row. The shipped orders follow by
    // time ("yyyy-MM-dd HH:mm" texts order as the times do).
    std::vector<Json> found;
    // `seq <= ?` is 0 for rows added after the shipped ones, so those sort first. For them the
    // CASE gives NULL, which leaves seq DESC to order them. With shippedUpTo 10 and seqs 3, 5, 11,
    // 12, the order is 12, 11, then 5 and 3 by time, newest first.
    for (const SampleDatabase::Row &row :
         m_db.rows("SELECT body FROM orders WHERE userName = ? ORDER BY seq <= ?, CASE WHEN seq <= ? THEN time END DESC, seq DESC",
                   {userName, m_shippedUpTo, m_shippedUpTo}))
        found.push_back(parsed(row[0]));
    return found;
}

void SampleOrders::setShippedUpTo(std::int64_t seq)
{
    m_shippedUpTo = seq;
}

bool SampleOrders::add(const Json &order)
{
    // The row count is 0 when INSERT OR IGNORE met an id that is already held.
    return m_db.run("INSERT OR IGNORE INTO orders (orderId, userName, time, body) VALUES (?, ?, ?, ?)",
                    {order.value("orderId", std::string()), order.value("userName", std::string()),
                     order.value("time", std::string()), order.dump()})
        == 1;
}

bool SampleOrders::update(const std::string &orderId, const std::function<void(Json &)> &change)
{
    return m_db.transaction([&] {
        // find takes the same recursive lock, so its read joins this transaction and no other
        // write can come between the read and the update.
        std::optional<Json> order = find(orderId);
        if (!order)
            return false;
        change(*order);
        // The owner and time columns are rewritten from the changed body, so a change to either
        // still sorts and filters correctly.
        m_db.run("UPDATE orders SET userName = ?, time = ?, body = ? WHERE orderId = ?",
                 {order->value("userName", std::string()), order->value("time", std::string()), order->dump(), orderId});
        return true;
    });
}

std::size_t SampleOrders::size() const
{
    return std::stoul(m_db.value("SELECT count(*) FROM orders").value_or("0"));
}

SampleOrders::Json SampleOrders::forClient(Json order)
{
    // Erasing a key the order lacks does nothing.
    for (const std::string &kept : {std::string("userName"), kPaidFromBalance, kPaidChannel, kPaidThroughChannel, kPaidPrepayId, kRefundedToChannel})
        order.erase(kept);
    return order;
}

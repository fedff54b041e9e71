#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class SampleDatabase;

// The fund records of every user (top-ups, withdrawals, refunds), kept in the server's database.
// A record is one object holding the fields the client's record rows read ("time" as
// "yyyy-MM-dd HH:mm", "type" "0", "status" the title, "price" the signed amount in whole fen as
// text, "comment"). Thread-safe.
class SampleFunds
{
public:
    using Json = nlohmann::ordered_json;

    // The records kept in `database`.
    explicit SampleFunds(SampleDatabase &database);

    // Adds a record of `userName`'s.
    void add(const std::string &userName, const Json &record);
    // Every record of a user: those added after the shipped ones, the last first, then the
    // shipped ones, newest first (records of one time in the order they were added, the last first).
    [[nodiscard]] std::vector<Json> recordsOf(const std::string &userName) const;
    // The records up to the `seq`th added are the shipped history's; set before any is listed.
    void setShippedUpTo(std::int64_t seq);

private:
    SampleDatabase &m_db;
    std::int64_t m_shippedUpTo = 0;
};

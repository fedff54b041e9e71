#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SampleApi;

// The signed-in user's money records on the sample server: "getTopUpListForUser" in pages of
// 10, "type" "0" the fund records (top-ups, refunds and withdrawals, those of wallet.json with
// those the other routes add, newest first) and "type" "1" the rebates earned from invited
// contacts ("time", "price" in fen, "nickName"); "2" without a live session. The routes run
// under the API's one lock.
class WalletRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // Records per page.
    static constexpr std::size_t kPageSize = 10;

    // The records of `file` ({"funds": {"<userName>": [...]}, "rebates": {"<userName>": [...]}}).
    WalletRoutes(SampleApi &api, const Json &file);

    // Adds the route to the API.
    void install();
    // Adds the file's fund records to the API's shared ones (a new database's seed).
    void seedFunds();
    // The file's fund records of each user, as the seed adds them.
    [[nodiscard]] const std::map<std::string, std::vector<Json>> &fundSeed() const;

private:
    using Args = std::map<std::string, std::string>;

    Json records(const Args &args, const Json *user) const;

    SampleApi &m_api;
    std::map<std::string, std::vector<Json>> m_rebates;
    std::map<std::string, std::vector<Json>> m_fundSeed;
};

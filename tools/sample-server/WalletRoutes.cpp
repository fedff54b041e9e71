/*
 * Serves the signed-in user's fund records and rebates in pages. The file's rebates are kept in
 * memory and served as they stand. The file's fund records are only a seed: seedFunds copies them
 * into the API's shared funds, and the route reads funds from there.
 */
#include "WalletRoutes.h"

#include "SampleApi.h"

namespace {

// Each user's objects of one list of the file, in the file's order.
std::map<std::string, std::vector<WalletRoutes::Json>> listsOf(const WalletRoutes::Json &file, const char *key)
{
    std::map<std::string, std::vector<WalletRoutes::Json>> lists;
    if (!file.is_object() || !file.contains(key) || !file[key].is_object())
        return lists;
    for (const auto &[userName, records] : file[key].items()) {
        if (!records.is_array())
            continue;
        for (const WalletRoutes::Json &record : records) {
            // A user's list exists only once an object record is found, so users whose arrays hold
            // no objects are absent.
            if (record.is_object())
                lists[userName].push_back(record);
        }
    }
    return lists;
}

} // namespace

WalletRoutes::WalletRoutes(SampleApi &api, const Json &file)
    : m_api(api)
    , m_rebates(listsOf(file, "rebates"))
    , m_fundSeed(listsOf(file, "funds"))
{
}

void WalletRoutes::seedFunds()
{
    // Records are added user by user in name order, and in the file's order within each user.
    for (const auto &[userName, records] : m_fundSeed) {
        for (const Json &record : records)
            m_api.funds().add(userName, record);
    }
}

const std::map<std::string, std::vector<WalletRoutes::Json>> &WalletRoutes::fundSeed() const
{
    return m_fundSeed;
}

void WalletRoutes::install()
{
    m_api.addRoute("getTopUpListForUser", [this](const Args &args, const Json *user) { return records(args, user); });
}

WalletRoutes::Json WalletRoutes::records(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = user->value("userName", std::string());
    const std::string type = SampleApi::argument(args, "type");
    std::vector<Json> all;
    // "0" reads the shared funds, so it includes records the other routes added; any "type" other
    // than "0" or "1" fails before paging.
    if (type == "0") {
        all = m_api.funds().recordsOf(userName);
    } else if (type == "1") {
        if (const auto it = m_rebates.find(userName); it != m_rebates.end())
            all = it->second;
    } else {
        return SampleApi::fail("记录类型不正确");
    }
    // Page 2 covers records 10 to 19; "count" is the total, not the page's size.
    const std::size_t first = static_cast<std::size_t>(SampleApi::pageArgument(args) - 1) * kPageSize;
    Json list = Json::array();
    for (std::size_t i = first; i < all.size() && i < first + kPageSize; ++i)
        list.push_back(all[i]);
    return SampleApi::ok(Json{{"dataList", std::move(list)}, {"count", std::to_string(all.size())}});
}

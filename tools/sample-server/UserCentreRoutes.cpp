/*
 * Serves the signed-in user's own lists: messages, ratings given and favourites, each cut into
 * pages by pageOf. Messages and extra remarks come from the file once, at construction. Read
 * state, written ratings and favourites live in the database, reached through the API's ratings
 * and store routes. The favourite seed is kept until seedFavourites runs, and that must come after
 * the store routes exist.
 */
#include "UserCentreRoutes.h"

#include "RatingRoutes.h"
#include "SampleApi.h"
#include "SampleDatabase.h"
#include "StoreRoutes.h"

#include <algorithm>

namespace {

std::string userNameOf(const UserCentreRoutes::Json *user)
{
    return user ? user->value("userName", std::string()) : std::string();
}

// Each user's objects of one list of the file, in the file's order.
std::map<std::string, std::vector<UserCentreRoutes::Json>> listsOf(const UserCentreRoutes::Json &file, const char *key)
{
    // A file that is not an object, or lacks this key, yields no lists, and every user then gets
    // an empty one.
    std::map<std::string, std::vector<UserCentreRoutes::Json>> lists;
    if (!file.is_object() || !file.contains(key) || !file[key].is_object())
        return lists;
    for (const auto &[userName, records] : file[key].items()) {
        if (!records.is_array())
            continue;
        // The user's entry is created even when the array holds no objects.
        std::vector<UserCentreRoutes::Json> &list = lists[userName];
        for (const UserCentreRoutes::Json &record : records) {
            if (record.is_object())
                list.push_back(record);
        }
    }
    return lists;
}

} // namespace

// A missing or non-object "favourites" becomes an empty object, so seedFavourites has nothing to
// add.
UserCentreRoutes::UserCentreRoutes(SampleApi &api, const Json &file)
    : m_api(api)
    , m_messages(listsOf(file, "messages"))
    , m_remarks(listsOf(file, "remarks"))
    , m_favouriteSeed(file.is_object() && file.contains("favourites") && file["favourites"].is_object() ? file["favourites"]
                                                                                                      : Json::object())
{
}

void UserCentreRoutes::install()
{
    m_api.addRoute("getMyMessage", [this](const Args &args, const Json *user) { return messages(args, user); });
    m_api.addRoute("getMyReadMessage", [this](const Args &, const Json *user) { return readMessages(user); });
    m_api.addRoute("getMyRemark", [this](const Args &args, const Json *user) { return remarks(args, user); });
    m_api.addRoute("getMyFavorite", [this](const Args &args, const Json *user) { return favouriteStores(args, user); });
    m_api.addRoute("getMyCommodityFavorite", [this](const Args &args, const Json *user) { return favouriteDeals(args, user); });
}

void UserCentreRoutes::seedFavourites()
{
    Favourites &favourites = m_api.storeRoutes().favourites();
    for (const auto &[userName, seed] : m_favouriteSeed.items()) {
        if (!seed.is_object())
            continue;
        for (const auto &[key, kind] : {std::pair<const char *, Favourites::Kind>{"stores", Favourites::Kind::Store},
                                        {"deals", Favourites::Kind::Deal}}) {
            if (!seed.contains(key) || !seed[key].is_array())
                continue;
            // Collected from the last to the first, so the list shows them in the file's order.
            const Json &ids = seed[key];
            for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
                // Already-held ids are skipped, because toggle would remove them; seeding twice
                // leaves the favourites unchanged.
                if (it->is_string() && !favourites.contains(userName, kind, it->get<std::string>()))
                    favourites.toggle(userName, kind, it->get<std::string>());
            }
        }
    }
}

UserCentreRoutes::Json UserCentreRoutes::pageOf(const std::vector<Json> &records, const Args &args)
{
    // Page 1 starts at record 0 and page 3 at record 20; a page past the end gives an empty list,
    // while "count" is always the total number of records.
    const std::size_t first = static_cast<std::size_t>(SampleApi::pageArgument(args) - 1) * kPageSize;
    Json list = Json::array();
    for (std::size_t i = first; i < records.size() && i < first + kPageSize; ++i)
        list.push_back(records[i]);
    return SampleApi::ok(Json{{"dataList", std::move(list)}, {"count", std::to_string(records.size())}});
}

UserCentreRoutes::Json UserCentreRoutes::messages(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = userNameOf(user);
    const auto it = m_messages.find(userName);
    // A copy, so setting "isRead" below never changes the kept messages.
    std::vector<Json> list = it == m_messages.end() ? std::vector<Json>() : it->second;
    // One row per user marks every message read; there is no per-message read state.
    if (m_api.database().value("SELECT 1 FROM readMessages WHERE userName = ?", {userName})) {
        for (Json &message : list)
            message["isRead"] = "1";
    }
    return pageOf(list, args);
}

UserCentreRoutes::Json UserCentreRoutes::readMessages(const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    // The messages are the sample data's; that the user read them all is what is kept.
    m_api.database().run("INSERT OR IGNORE INTO readMessages (userName) VALUES (?)", {userNameOf(user)});
    return SampleApi::ok();
}

UserCentreRoutes::Json UserCentreRoutes::favouriteStores(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    StoreRoutes &stores = m_api.storeRoutes();
    std::vector<Json> list;
    // Ids whose store has gone are skipped, and "count" counts only the stores found.
    for (const std::string &id : stores.favourites().ids(userNameOf(user), Favourites::Kind::Store)) {
        const Json *entry = stores.findStore(id);
        if (!entry)
            continue;
        // A list row needs the store itself, not its deals.
        Json store = stores.withSold((*entry)["store"]);
        store.erase("commodityList");
        store["favorite"] = "0";
        list.push_back(std::move(store));
    }
    return pageOf(list, args);
}

UserCentreRoutes::Json UserCentreRoutes::favouriteDeals(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    StoreRoutes &stores = m_api.storeRoutes();
    std::vector<Json> list;
    for (const std::string &id : stores.favourites().ids(userNameOf(user), Favourites::Kind::Deal)) {
        if (std::optional<Json> deal = stores.dealRecord(id, user))
            list.push_back(std::move(*deal));
    }
    return pageOf(list, args);
}

UserCentreRoutes::Json UserCentreRoutes::remarks(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = userNameOf(user);
    // What the user wrote here leads, the last first; the sample data's follow, newest first
    // (times are "yyyy-MM-dd HH:mm" texts, so comparing the texts compares the times).
    std::vector<Json> shipped = m_api.ratings().shippedBy(userName);
    // The shipped ratings and usercentre.json's remarks are merged; the stable sort keeps shipped
    // ratings before remarks of the same time.
    if (const auto it = m_remarks.find(userName); it != m_remarks.end())
        shipped.insert(shipped.end(), it->second.begin(), it->second.end());
    std::stable_sort(shipped.begin(), shipped.end(), [](const Json &a, const Json &b) {
        return a.value("time", std::string()) > b.value("time", std::string());
    });
    // Ratings written through the server lead in the order writtenBy returns them, unsorted.
    std::vector<Json> all = m_api.ratings().writtenBy(userName);
    all.insert(all.end(), shipped.begin(), shipped.end());
    return pageOf(all, args);
}

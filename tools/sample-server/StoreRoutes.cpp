/*
 * Serves the store and deal pages from the API's store entries, adding per-user flags and sold
 * counts kept in the database. Lookups walk the stores' entries, and each deal is found inside its
 * store's "commodityList". dealFor and withSold build the records a client sees, adding database
 * counters to the data's "num" figures. addSold keeps those counters up to date when orders are
 * paid or refunded. Favourites are toggled through m_favourites, which shares the API's database.
 */
#include "StoreRoutes.h"

#include "PaymentRoutes.h"
#include "RatingRoutes.h"
#include "SampleApi.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

// A rater without an avatar of their own shows the server's default one.
const char kDefaultAvatar[] = "{host}/static/avatars/default.png";

// A favourite is "0" and anything else "1", the reverse of the usual true/false digits.
std::string flagOf(bool favourite)
{
    return favourite ? "0" : "1";
}

std::string userNameOf(const StoreRoutes::Json *user)
{
    return user ? user->value("userName", std::string()) : std::string();
}

// A whole count of at most 15 digits, as the data's figures and the orders' units are written.
std::optional<std::int64_t> countOf(const std::string &text)
{
    // Fifteen digits stay below the int64 limit, so stoll here cannot overflow; a sign, a space or
    // a decimal point makes the text no count.
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// Where the database counts what a store or one of its deals sold through the server.
std::string storeSoldKey(const std::string &storeId)
{
    return "sold:store:" + storeId;
}

std::string dealSoldKey(const std::string &commodityId)
{
    return "sold:deal:" + commodityId;
}

} // namespace

// m_favourites is built on the same database the counters use, so both persist together.
StoreRoutes::StoreRoutes(SampleApi &api)
    : m_api(api)
    , m_favourites(api.database())
{
}

void StoreRoutes::install()
{
    m_api.addRoute("getStoreDetailInfo", [this](const Args &args, const Json *user) { return storeDetail(args, user); });
    m_api.addRoute("getCommodityDetailInfo", [this](const Args &args, const Json *user) { return commodityDetail(args, user); });
    m_api.addRoute("postBookmark", [this](const Args &args, const Json *user) { return toggle(args, user, Favourites::Kind::Store); });
    m_api.addRoute("postCollectCommodity",
                   [this](const Args &args, const Json *user) { return toggle(args, user, Favourites::Kind::Deal); });
}

const StoreRoutes::Json *StoreRoutes::findStore(const std::string &storeId) const
{
    // Linear scan; entries without an object "store" are skipped, and the first store with a
    // matching "storeId" wins.
    for (const Json &entry : m_api.stores()) {
        if (entry.is_object() && entry.contains("store") && entry["store"].is_object()
            && entry["store"].value("storeId", std::string()) == storeId)
            return &entry;
    }
    return nullptr;
}

std::pair<const StoreRoutes::Json *, const StoreRoutes::Json *> StoreRoutes::findDeal(const std::string &commodityId) const
{
    // An empty id would otherwise match deals that have no "commodityId", since value() falls back
    // to "".
    if (commodityId.empty())
        return {nullptr, nullptr};
    for (const Json &entry : m_api.stores()) {
        if (!entry.is_object() || !entry.contains("store") || !entry["store"].is_object())
            continue;
        const Json &store = entry["store"];
        if (!store.contains("commodityList") || !store["commodityList"].is_array())
            continue;
        for (const Json &deal : store["commodityList"]) {
            if (deal.is_object() && deal.value("commodityId", std::string()) == commodityId)
                return {&deal, &entry};
        }
    }
    return {nullptr, nullptr};
}

std::optional<StoreRoutes::Json> StoreRoutes::dealRecord(const std::string &commodityId, const Json *user) const
{
    // findDeal returns both pointers or neither, so entry is non-null whenever deal is.
    const auto [deal, entry] = findDeal(commodityId);
    if (!deal)
        return std::nullopt;
    return dealFor(*deal, (*entry)["store"], user);
}

bool StoreRoutes::hasFirstOrderRight(const Json *user) const
{
    // Signed out, the page shows the first-order price a newcomer would pay.
    return !user || m_api.payments().hasFirstOrderRight(userNameOf(user));
}

StoreRoutes::Json StoreRoutes::dealFor(const Json &deal, const Json &store, const Json *user) const
{
    // A copy, so the flags and counts added here never change the shared store data.
    Json shown = deal;
    for (const auto &[key, from] : {std::pair<const char *, const char *>{"storeId", "storeId"},
                                    {"storeName", "storeName"},
                                    {"storePhone", "phone"},
                                    {"storeAddress", "address"}}) {
        // Fields the deal already carries win over the store's, and absent store fields become "".
        if (!shown.contains(key))
            shown[key] = store.value(from, std::string());
    }
    // The deal's "num" grows by its own counter, under a key built from its "commodityId".
    shown["num"] = soldFigure(deal.value("num", std::string()), dealSoldKey(deal.value("commodityId", std::string())));
    // Same inverted encoding as "favorite": "0" means the user still has the first-order right.
    shown["isFirst"] = hasFirstOrderRight(user) ? "0" : "1";
    shown["favorite"] = flagOf(user && m_favourites.contains(userNameOf(user), Favourites::Kind::Deal,
                                                             deal.value("commodityId", std::string())));
    return shown;
}

StoreRoutes::Json StoreRoutes::withSold(Json store) const
{
    store["num"] = soldFigure(store.value("num", std::string()), storeSoldKey(store.value("storeId", std::string())));
    return store;
}

std::string StoreRoutes::soldFigure(const std::string &shown, const std::string &key) const
{
    const std::optional<std::int64_t> figure = countOf(shown);
    const std::optional<std::string> sold = m_api.database().value("SELECT value FROM counters WHERE name = ?", {key});
    // A figure the data does not give as a count is shown as it is.
    if (!figure || !sold)
        return shown;
    // The data's figure plus the counter, floored at 0: a shown "120" with a counter of 5 gives
    // "125", and a shown "2" with -3 gives "0". Only a missing or non-count "num", or no counter
    // row, leaves the text as it is.
    return std::to_string(std::max<std::int64_t>(0, *figure + std::stoll(*sold)));
}

void StoreRoutes::countSold(const Json &order)
{
    addSold(order, 1);
}

void StoreRoutes::uncountSold(const Json &order)
{
    addSold(order, -1);
}

void StoreRoutes::addSold(const Json &order, std::int64_t sign)
{
    // An order without "number" counts as one unit; a "number" that is not a count skips the whole
    // order, so nothing is counted for it.
    const std::optional<std::int64_t> units = countOf(order.value("number", std::string("1")));
    if (!units)
        return;
    std::vector<std::string> keys = {storeSoldKey(order.value("storeId", std::string()))};
    // Only orderType "1" (a deal order) also counts under its deal; every order counts under its
    // store.
    if (order.value("orderType", std::string()) == "1")
        keys.push_back(dealSoldKey(order.value("commodityId", std::string())));
    for (const std::string &key : keys)
        m_api.database().run("INSERT INTO counters (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = value + excluded.value",
                             {key, sign * *units});
}

StoreRoutes::Json StoreRoutes::storeDetail(const Args &args, const Json *user) const
{
    const std::string id = SampleApi::argument(args, "storeId");
    const Json *entry = findStore(id);
    if (!entry)
        return SampleApi::fail("商家不存在");
    const Json &store = (*entry)["store"];
    Json data = withSold(store);
    // The detail's picture list goes on with the store's album.
    std::string pictures = data.value("imageURL", std::string());
    // A missing or non-array "album" gives an empty array, and non-string pictures are skipped, so
    // the result is "a.png|b.png|c.png".
    for (const Json &picture : entry->value("album", Json::array())) {
        if (!picture.is_string())
            continue;
        if (!pictures.empty())
            pictures += '|';
        pictures += picture.get<std::string>();
    }
    data["imageURL"] = pictures;
    // Ratings without an avatar get the default one; the "{host}" placeholder is left for the API
    // to fill.
    Json ratings = m_api.ratings().latestRatings(id, kLatestRatings);
    for (Json &rating : ratings) {
        if (rating.value("imageURL", std::string()).empty())
            rating["imageURL"] = kDefaultAvatar;
    }
    data["dataList"] = std::move(ratings);
    // The count beside "用户评论" is the number of ratings the store's comments page lists.
    const std::size_t rated = m_api.ratings().latestRatings(id, std::numeric_limits<std::size_t>::max()).size();
    // With no ratings, "starNum" keeps whatever the store data gave.
    if (rated > 0)
        data["starNum"] = std::to_string(rated);
    data["isFirst"] = hasFirstOrderRight(user) ? "0" : "1";
    data["favorite"] = flagOf(user && m_favourites.contains(userNameOf(user), Favourites::Kind::Store, id));
    // Non-object deals are dropped, so the list may be shorter than the store's "commodityList".
    Json deals = Json::array();
    if (store.contains("commodityList") && store["commodityList"].is_array()) {
        for (const Json &deal : store["commodityList"]) {
            if (deal.is_object())
                deals.push_back(dealFor(deal, store, user));
        }
    }
    data["commodityList"] = std::move(deals);
    return SampleApi::ok(std::move(data));
}

StoreRoutes::Json StoreRoutes::commodityDetail(const Args &args, const Json *user) const
{
    const auto [deal, entry] = findDeal(SampleApi::argument(args, "commodityId"));
    if (!deal)
        return SampleApi::fail("商品不存在");
    return SampleApi::ok(dealFor(*deal, (*entry)["store"], user));
}

StoreRoutes::Json StoreRoutes::toggle(const Args &args, const Json *user, Favourites::Kind kind)
{
    if (!user)
        return SampleApi::expired();
    const bool store = kind == Favourites::Kind::Store;
    const std::string id = SampleApi::argument(args, store ? "storeId" : "commodityId");
    // The id must name a known store or deal before toggling, so favourites never gain ids the
    // lists could not show.
    if (store ? findStore(id) == nullptr : findDeal(id).first == nullptr)
        return SampleApi::fail(store ? "商家不存在" : "商品不存在");
    m_favourites.toggle(userNameOf(user), kind, id);
    return SampleApi::ok();
}

#pragma once

#include "Favourites.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class SampleApi;

// The store and deal pages of the sample server. "getStoreDetailInfo" gives a store with its
// pictures (its own picture followed by its album), its deals and its newest ratings;
// "getCommodityDetailInfo" gives one deal with its store's name, phone and address. Both carry
// "favorite" ("0" among the signed-in user's favourites, else "1") and "isFirst" ("0" while the
// user has not yet paid a deal order). "postBookmark" and "postCollectCommodity" toggle a store
// or a deal in the signed-in user's favourites ("2" without a live session), kept in the
// server's database. A store's and a deal's "num" (the pages' "已售N份") is the sample data's
// figure and what was bought through the server since (countSold), kept in its database too.
// The routes run under the API's one lock, so this class keeps none of its own.
class StoreRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // How many of its newest ratings a store's detail carries.
    static constexpr std::size_t kLatestRatings = 3;

    // The routes of `api`'s stores.
    explicit StoreRoutes(SampleApi &api);

    // Adds the four routes to the API.
    void install();
    // The users' favourite stores and deals.
    [[nodiscard]] Favourites &favourites() { return m_favourites; }
    // The entry of stores.json of the store `storeId`, or nullptr.
    [[nodiscard]] const Json *findStore(const std::string &storeId) const;
    // The deal `commodityId` as a client receives it, with the flags of `user` (nullptr: signed out); nothing when there is no such deal.
    [[nodiscard]] std::optional<Json> dealRecord(const std::string &commodityId, const Json *user) const;
    // `store` (the "store" of an entry of stores.json) with its "num" grown by what it sold through the server.
    [[nodiscard]] Json withSold(Json store) const;
    // Counts a new paid order as sold: a deal order's units by its deal and its store, a store
    // payment as one sale of its store (a rating comes from either).
    void countSold(const Json &order);
    // Takes back what countSold counted of a refunded order: its voucher was never used.
    void uncountSold(const Json &order);

private:
    using Args = std::map<std::string, std::string>;

    Json storeDetail(const Args &args, const Json *user) const;
    Json commodityDetail(const Args &args, const Json *user) const;
    Json toggle(const Args &args, const Json *user, Favourites::Kind kind);
    // The deal and the store entry holding it, or nullptrs.
    std::pair<const Json *, const Json *> findDeal(const std::string &commodityId) const;
    // The deal as a client receives it, with the flags of `user` (nullptr: signed out).
    Json dealFor(const Json &deal, const Json &store, const Json *user) const;
    bool hasFirstOrderRight(const Json *user) const;
    // Adds `sign` times the units of `order` to what its store and deal sold.
    void addSold(const Json &order, std::int64_t sign);
    // The "num" figure `shown` grown by what was counted under `key`.
    std::string soldFigure(const std::string &shown, const std::string &key) const;

    SampleApi &m_api;
    Favourites m_favourites;
};

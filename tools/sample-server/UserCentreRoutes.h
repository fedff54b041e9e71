#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SampleApi;

// The signed-in user's own lists on the sample server, in pages of 10, each "2" without a live
// session. "getMyMessage" gives the user's messages in the order they are kept ("contact" the
// title, "time", "content", "isRead" "0" unread or "1" read); "getMyReadMessage" marks them all
// read (kept in the server's database). "getMyRemark" gives the ratings the user gave, newest first: the ones of
// usercentre.json together with those the user wrote through "PostGrade". "getMyFavorite" and
// "getMyCommodityFavorite" give the user's favourite stores and deals, the one collected last
// first, from the favourites the store and deal pages toggle; usercentre.json's "favourites"
// seeds them in a new database. The routes run under the API's one lock, so this class keeps none of its own.
class UserCentreRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // Records per page of every list.
    static constexpr std::size_t kPageSize = 10;

    // The lists of `file` ({"messages": {"<userName>": [...]}, "remarks": {"<userName>": [...]},
    // "favourites": {"<userName>": {"stores": [ids], "deals": [ids]}}}).
    UserCentreRoutes(SampleApi &api, const Json &file);

    // Adds the routes to the API.
    void install();
    // Adds usercentre.json's favourites to the users' favourites (the store routes must exist).
    void seedFavourites();

private:
    using Args = std::map<std::string, std::string>;

    Json messages(const Args &args, const Json *user) const;
    Json readMessages(const Json *user) const;
    Json remarks(const Args &args, const Json *user) const;
    Json favouriteStores(const Args &args, const Json *user) const;
    Json favouriteDeals(const Args &args, const Json *user) const;
    // One page ("page" of `args`) of `records`.
    static Json pageOf(const std::vector<Json> &records, const Args &args);

    SampleApi &m_api;
    std::map<std::string, std::vector<Json>> m_messages;
    std::map<std::string, std::vector<Json>> m_remarks;
    Json m_favouriteSeed;
};

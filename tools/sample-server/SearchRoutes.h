#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SampleApi;

// The store searches of the nearby tab. "getSearchList" finds the stores whose name, headline
// or address holds the keyword (letter case and full-width or half-width letters and digits
// aside), in the city or district sent as "area"; "getTypeSearchList" lists the stores of a city or district, of one category group ("10") or item ("11") or of
// every category ("0" or none), in the order "sort" asks for: "0" the server's own, "1" nearest
// to the "coordinate" sent (latitude first, BD-09), "2" lowest spend per person, "3" best rated.
// Both answer pages of 10 with the total under "count". "getMapList" gives the nearby map's
// stores of a city or district and category at once: with the user's "coordinate", those within
// 10 km of it, nearest first, then the stores whose recorded point the server cannot measure
// (never located, "0.0", or outside China), which the client drops; without it, all of them in
// the server's order. The routes only read the stores, under the API's one lock.
class SearchRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // Stores per page.
    static constexpr std::size_t kPageSize = 10;
    // How far from the user the map's stores lie at most, in kilometres.
    static constexpr double kMapRadiusKm = 10.0;

    // Searches over the stores of `api`.
    explicit SearchRoutes(SampleApi &api);

    // Adds the three routes to the API.
    void install();

    // Whether a store of category `category` belongs to the category filter `type`.
    [[nodiscard]] static bool inCategory(const std::string &category, const std::string &type);
    // `text` as a keyword search compares it: full-width letters and digits as their half-width
    // forms, and every ASCII letter in lower case; everything else as it is.
    [[nodiscard]] static std::string foldedForSearch(const std::string &text);

private:
    using Args = std::map<std::string, std::string>;

    Json keywordSearch(const Args &args) const;
    Json typeSearch(const Args &args) const;
    Json mapList(const Args &args) const;
    std::vector<const Json *> storesIn(const std::string &area) const;
    // The stores of the "area" sent that belong to the "type" sent.
    std::vector<const Json *> storesOfType(const Args &args) const;
    Json page(const std::vector<const Json *> &stores, const Args &args) const;

    SampleApi &m_api;
};

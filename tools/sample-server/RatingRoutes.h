#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SampleApi;

// The store ratings of the sample server. "getRemarkMeByUser" gives one page (10 ratings) of a
// store's good ("star" "3"), medium ("2") or bad ("1") ratings with the totals of all three
// classes ("three", "two", "One"); "PostGrade" lets the signed-in user rate a used order of their
// own once, and the rating joins the store's lists. A store's ratings are its comments in
// stores.json together with its list in ratings.json and those the users wrote (kept in the
// server's database): those the users wrote first, the last first, then the sample data's, newest
// first. The routes run under the API's one lock, so this class keeps none of its own.
class RatingRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // Ratings per page of the store lists.
    static constexpr std::size_t kPageSize = 10;
    // The longest comment accepted, in UTF-16 units (what the rating form allows).
    static constexpr std::size_t kMaxContentLength = 200;

    // The ratings of the stores of `api` and of `ratingsFile` ({"<storeId>": [rating, ...]}).
    RatingRoutes(SampleApi &api, const Json &ratingsFile);

    // Adds the two routes to the API.
    void install();
    // The newest `count` ratings of a store as a client receives them (empty for an unknown store).
    [[nodiscard]] Json latestRatings(const std::string &storeId, std::size_t count) const;
    // The ratings `userName` wrote on this server, the last first, as a client receives them.
    [[nodiscard]] std::vector<Json> writtenBy(const std::string &userName) const;
    // The sample data's ratings by `userName`, as a client receives them, in no set order.
    [[nodiscard]] std::vector<Json> shippedBy(const std::string &userName) const;
    // The class of a rating's star text: "3" good (4 and more), "2" medium (2.5 up to 4), "1" bad.
    [[nodiscard]] static std::string starClass(const std::string &star);
    // The length of a UTF-8 text in UTF-16 units (a character outside the basic plane counts 2).
    [[nodiscard]] static std::size_t utf16Length(const std::string &text);

private:
    using Args = std::map<std::string, std::string>;

    // Every rating of a store: what users wrote, the last first, then the sample data's, newest first.
    std::vector<Json> ratingsOf(const std::string &storeId) const;
    Json remarks(const Args &args) const;
    Json postGrade(const Args &args, const Json *user);
    static Json forClient(const Json &rating);

    SampleApi &m_api;
    // The sample data's ratings of every store by store id, newest first.
    std::map<std::string, std::vector<Json>> m_ratings;
};

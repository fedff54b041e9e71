/*
 * Answers the three store-search routes over the API's store list, all funnelled through the same
 * steps. storesIn picks the entries of a city or district; keyword or category filtering narrows
 * them. typeSearch and mapList may then reorder them by distance, price or rating, using the
 * coordinate parsing and distance helpers. page or mapList finally wraps each store with
 * storeRoutes().withSold into an ok answer. Keyword matching compares texts after foldedForSearch
 * has folded letter case and full-width letters and digits in both the keyword and the store
 * fields.
 */
#include "SearchRoutes.h"

#include "SampleApi.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Point
{
    double latitude = 0;
    double longitude = 0;
};

// Accepts only text that std::stod consumes to its last character and that gives a finite value,
// so "1.5x", "" or "inf" give nothing; the exceptions stod throws for unparsable or out-of-range
// text are turned into nothing too.
std::optional<double> numberIn(const std::string &text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// "a,b" as two numbers.
std::optional<std::pair<double, double>> numberPair(const std::string &text)
{
    // Splits at the first comma only, so "1,2,3" leaves "2,3" as the second half, which numberIn
    // rejects.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::optional<double> first = numberIn(text.substr(0, comma));
    const std::optional<double> second = numberIn(text.substr(comma + 1));
    if (!first || !second)
        return std::nullopt;
    return std::make_pair(*first, *second);
}

std::optional<Point> storePoint(const SearchRoutes::Json &store)
{
    // Stores carry "longitude,latitude".
    const auto pair = numberPair(store.value("coordinate", std::string()));
    if (!pair)
        return std::nullopt;
    // The stored order is swapped here: "116.4,39.9" becomes latitude 39.9, longitude 116.4.
    return Point{pair->second, pair->first};
}

// A point the server can measure from: one inside China's bounds (a store never located
// carries "0.0,0.0"; one typed in the wrong order has its latitude beyond them).
bool inChina(const Point &point)
{
    return point.latitude >= 3.866666 && point.latitude <= 53.55 && point.longitude >= 73.666666 && point.longitude <= 135.041666;
}

std::optional<Point> measurablePoint(const SearchRoutes::Json &store)
{
    const std::optional<Point> at = storePoint(store);
    if (!at || !inChina(*at))
        return std::nullopt;
    return at;
}

// Kilometres between two points (near enough for a city).
double distanceBetween(const Point &a, const Point &b)
{
    constexpr double kRadians = 3.14159265358979323846 / 180;
    constexpr double kEarthRadiusKm = 6371.0;
    // A flat-earth approximation: the longitude difference is shrunk by the cosine of the mean
    // latitude, then the two offsets in radians are combined by Pythagoras. For example, 0.01
    // degree of latitude apart gives 0.01 × π/180 × 6371 ≈ 1.11 km.
    const double x = (b.longitude - a.longitude) * kRadians * std::cos((a.latitude + b.latitude) / 2 * kRadians);
    const double y = (b.latitude - a.latitude) * kRadians;
    return std::sqrt(x * x + y * y) * kEarthRadiusKm;
}

// A missing field, or one that is not wholly a finite number, yields `fallback`.
double numberOr(const SearchRoutes::Json &store, const char *key, double fallback)
{
    return numberIn(store.value(key, std::string())).value_or(fallback);
}

// The UTF-8 sequence of the full-width letter or digit starting at `at` (U+FF10 to U+FF19,
// U+FF21 to U+FF3A, U+FF41 to U+FF5A) as its half-width ASCII character; 0 when it is none.
char halfWidthAt(const std::string &text, std::size_t at)
{
    // Needs three bytes from `at` and the 0xEF lead byte that every code point from U+F000 to
    // U+FFFF starts with.
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xEF)
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((second != 0xBC && second != 0xBD) || (third & 0xC0) != 0x80)
        return 0;
    // Decodes the three bytes: 0xEF contributes 0xF000, and the low six bits of the other two fill
    // the rest. For example, "ｋ" is EF BD 8B: 0xF000 + (0x3D << 6) + 0x0B = 0xFF4B, minus 0xFEE0
    // gives 0x6B, 'k'. Full-width punctuation lands outside the letter and digit ranges and yields
    // 0.
    const unsigned point = 0xF000u + ((second & 0x3Fu) << 6) + (third & 0x3Fu);
    const unsigned ascii = point - 0xFEE0u;
    const bool letterOrDigit = (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') || (ascii >= 'a' && ascii <= 'z');
    return letterOrDigit ? static_cast<char>(ascii) : 0;
}

} // namespace

std::string SearchRoutes::foldedForSearch(const std::string &text)
{
    std::string folded;
    folded.reserve(text.size());
    // A folded full-width character consumes all three bytes; any other byte, including each byte
    // of other multi-byte characters, is copied one at a time. So only ASCII upper-case letters
    // change case, and the result is never longer than the input.
    for (std::size_t at = 0; at < text.size();) {
        char c = halfWidthAt(text, at);
        if (c != 0) {
            at += 3;
        } else {
            c = text[at];
            ++at;
        }
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

namespace {

} // namespace

SearchRoutes::SearchRoutes(SampleApi &api)
    : m_api(api)
{
}

void SearchRoutes::install()
{
    // The routes read only the query arguments; the second parameter is ignored.
    m_api.addRoute("getSearchList", [this](const Args &args, const Json *) { return keywordSearch(args); });
    m_api.addRoute("getTypeSearchList", [this](const Args &args, const Json *) { return typeSearch(args); });
    m_api.addRoute("getMapList", [this](const Args &args, const Json *) { return mapList(args); });
}

bool SearchRoutes::inCategory(const std::string &category, const std::string &type)
{
    // An empty or "0" filter accepts every category, even a store with no category.
    if (type.empty() || type == "0")
        return true;
    // A group's id ends in 0 ("10" 美食) and takes every item of its tens ("11" 火锅 ...).
    if (type.size() > 1 && type.back() == '0')
        return category.size() == type.size() && category.compare(0, type.size() - 1, type, 0, type.size() - 1) == 0;
    return category == type;
}

std::vector<const SearchRoutes::Json *> SearchRoutes::storesIn(const std::string &area) const
{
    std::vector<const Json *> found;
    // Without an area nothing is listed rather than every store.
    if (area.empty())
        return found;
    for (const Json &entry : m_api.stores()) {
        // Entries lacking an object "store" are skipped, so later code can index ["store"] on
        // every entry it gets.
        if (!entry.is_object() || !entry.contains("store") || !entry["store"].is_object())
            continue;
        if (entry.value("city", std::string()) == area || entry.value("district", std::string()) == area)
            found.push_back(&entry);
    }
    return found;
}

SearchRoutes::Json SearchRoutes::page(const std::vector<const Json *> &stores, const Args &args) const
{
    // Pages count from 1: page 2 starts at index 10. A page past the end gives an empty list,
    // while "count" still reports the full total as a string.
    const std::size_t first = static_cast<std::size_t>(SampleApi::pageArgument(args) - 1) * kPageSize;
    Json list = Json::array();
    for (std::size_t i = first; i < stores.size() && i < first + kPageSize; ++i)
        list.push_back(m_api.storeRoutes().withSold((*stores[i])["store"]));
    return SampleApi::ok(Json{{"dataList", list}, {"count", std::to_string(stores.size())}});
}

SearchRoutes::Json SearchRoutes::keywordSearch(const Args &args) const
{
    const std::string keyword = SampleApi::argument(args, "keyword");
    if (keyword.empty())
        return SampleApi::fail("请输入搜索内容");
    // Users type "ktv", "KTV" or the input method's full-width "ｋｔｖ" for the same stores.
    const std::string wanted = foldedForSearch(keyword);
    std::vector<const Json *> found;
    for (const Json *entry : storesIn(SampleApi::argument(args, "area"))) {
        const Json &store = (*entry)["store"];
        for (const char *field : {"storeName", "title", "address"}) {
            // A store is added at most once, at its first matching field; stores keep the server's
            // order.
            if (foldedForSearch(store.value(field, std::string())).find(wanted) != std::string::npos) {
                found.push_back(entry);
                break;
            }
        }
    }
    return page(found, args);
}

std::vector<const SearchRoutes::Json *> SearchRoutes::storesOfType(const Args &args) const
{
    const std::string type = SampleApi::argument(args, "type");
    std::vector<const Json *> found;
    for (const Json *entry : storesIn(SampleApi::argument(args, "area"))) {
        if (inCategory(entry->value("category", std::string()), type))
            found.push_back(entry);
    }
    return found;
}

SearchRoutes::Json SearchRoutes::typeSearch(const Args &args) const
{
    std::vector<const Json *> found = storesOfType(args);
    const std::string sort = SampleApi::argument(args, "sort");
    const auto storeOf = [](const Json *entry) -> const Json & { return (*entry)["store"]; };
    if (sort == "1") {
        // Without the user's position the server keeps its own order.
        if (const auto user = numberPair(SampleApi::argument(args, "coordinate"))) {
            const Point from{user->first, user->second};
            // Stores the server cannot place come last.
            const auto distance = [&](const Json *entry) {
                const std::optional<Point> at = measurablePoint(storeOf(entry));
                // HUGE_VAL puts unplaceable stores after every measurable one, and the stable sort
                // keeps them in server order among themselves. The distance is recomputed on each
                // comparison.
                return at ? distanceBetween(from, *at) : HUGE_VAL;
            };
            std::stable_sort(found.begin(), found.end(), [&](const Json *a, const Json *b) { return distance(a) < distance(b); });
        }
    } else if (sort == "2") {
        std::stable_sort(found.begin(), found.end(), [&](const Json *a, const Json *b) {
            // A missing or unreadable price sorts after every priced store.
            return numberOr(storeOf(a), "price", HUGE_VAL) < numberOr(storeOf(b), "price", HUGE_VAL);
        });
    } else if (sort == "3") {
        // Sorts by star descending, and by mark descending on a tie; missing values count as 0.
        // Any other "sort" value leaves the server's order.
        std::stable_sort(found.begin(), found.end(), [&](const Json *a, const Json *b) {
            const double starA = numberOr(storeOf(a), "star", 0);
            const double starB = numberOr(storeOf(b), "star", 0);
            if (starA != starB)
                return starA > starB;
            return numberOr(storeOf(a), "mark", 0) > numberOr(storeOf(b), "mark", 0);
        });
    }
    return page(found, args);
}

SearchRoutes::Json SearchRoutes::mapList(const Args &args) const
{
    std::vector<const Json *> found = storesOfType(args);
    if (const auto user = numberPair(SampleApi::argument(args, "coordinate"))) {
        const Point from{user->first, user->second};
        std::vector<std::pair<double, const Json *>> near;
        std::vector<const Json *> unplaced;
        for (const Json *entry : found) {
            const std::optional<Point> at = measurablePoint((*entry)["store"]);
            // Unplaceable stores are kept rather than dropped and appended after the nearby ones
            // in server order; measurable stores beyond kMapRadiusKm are dropped.
            if (!at) {
                unplaced.push_back(entry);
                continue;
            }
            const double km = distanceBetween(from, *at);
            if (km <= kMapRadiusKm)
                near.emplace_back(km, entry);
        }
        std::stable_sort(near.begin(), near.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        found.clear();
        for (const auto &[km, entry] : near)
            found.push_back(entry);
        found.insert(found.end(), unplaced.begin(), unplaced.end());
    }
    // Unlike the other two routes, this list is not paged, and "count" is the number actually
    // returned.
    Json list = Json::array();
    for (const Json *entry : found)
        list.push_back(m_api.storeRoutes().withSold((*entry)["store"]));
    return SampleApi::ok(Json{{"dataList", list}, {"count", std::to_string(found.size())}});
}

/*
 * Tests the sample API's search, category, sort and map routes by calling `SampleApi::handle` with
 * a route name and string arguments and reading the JSON answer, where "success" of "0" marks an
 * answered request. Each test gets a fresh fixture that loads the default data directory. `all`
 * walks a listing page by page until an empty page. `entryField` looks the returned stores up
 * again in `api.stores()`, so category and district checks go by the sample data. The
 * parameterised suites derive from the fixture and share these helpers.
 */
#include "SampleApi.h"
#include "SampleServer.h"
#include "SearchRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = SampleApi::Json;

// Ids as the routes take them in "area": the city, one of its districts, and a second city used to
// show the search stays within the city asked for.
const std::string kLinyi = "371200";
const std::string kLuozhuang = "371202";
const std::string kJinan = "1572";

class SearchRoutesTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for every test, so each test reads the data directory anew and no
    // state passes between tests.
    SearchRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    // Every store of a search, page by page until an empty page; the page sizes go to `sizes`.
    std::vector<Json> all(const std::string &path, SampleApi::Args args, std::vector<std::size_t> *sizes = nullptr)
    {
        // Pages count from 1. The cap of 19 pages ends a listing that never returns an empty page
        // instead of looping forever; at ten per page it would allow 190 stores.
        std::vector<Json> stores;
        for (int page = 1; page < 20; ++page) {
            args["page"] = std::to_string(page);
            const Json answer = api.handle(path, args);
            // EXPECT rather than ASSERT, so a failed page is reported and paging goes on.
            EXPECT_EQ(answer["success"], "0") << answer.dump();
            const Json &list = answer["data"]["dataList"];
            // The empty page that ends the walk is recorded too, which is why the pages test
            // expects a trailing 0.
            if (sizes)
                sizes->push_back(list.size());
            if (list.empty())
                break;
            for (const Json &store : list)
                stores.push_back(store);
        }
        return stores;
    }

    static std::vector<std::string> names(const std::vector<Json> &stores)
    {
        std::vector<std::string> found;
        // A store without "storeName" shows as an empty name rather than being skipped, so lists
        // keep their length.
        for (const Json &store : stores)
            found.push_back(store.value("storeName", std::string()));
        return found;
    }

    // A field of a store's entry in the sample data ("category", "district").
    std::string entryField(const Json &store, const char *field) const
    {
        // Linear search by "storeId" over the sample entries, since the answer's store object
        // lacks these fields. A store found nowhere gives "", which fails every category or
        // district check except the empty prefix.
        for (const Json &entry : api.stores()) {
            if (entry["store"].value("storeId", std::string()) == store.value("storeId", std::string()))
                return entry.value(field, std::string());
        }
        return std::string();
    }
    std::string categoryOf(const Json &store) const { return entryField(store, "category"); }
    std::string districtOf(const Json &store) const { return entryField(store, "district"); }

    SampleApi api;
};

TEST_F(SearchRoutesTest, AKeywordFindsTheStoresOfTheCityWhoseNameHeadlineOrAddressHoldsIt)
{
    const std::vector<std::string> hotpot = names(all("getSearchList", {{"keyword", "火锅"}, {"area", kLinyi}}));
    // The expected list is ordered, so the server must also keep its own order of matches, not
    // only find them.
    EXPECT_EQ(hotpot, (std::vector<std::string>{"老沂蒙火锅", "小龙坎老火锅", "重庆鲜毛肚火锅", "巴蜀鸳鸯火锅", "潮汕鲜牛肉火锅",
                                                 "蒙山菌汤火锅"}));
    EXPECT_EQ(names(all("getSearchList", {{"keyword", "火锅"}, {"area", kJinan}})), std::vector<std::string>{"泉城老火锅"});
    // "同城速送" is only in a headline, "涑河北街" only in addresses.
    EXPECT_EQ(names(all("getSearchList", {{"keyword", "同城速送"}, {"area", kLinyi}})), std::vector<std::string>{"花语鲜花店"});
    const std::vector<Json> street = all("getSearchList", {{"keyword", "涑河北街"}, {"area", kLinyi}});
    EXPECT_GE(street.size(), 3u);
    for (const Json &store : street)
        EXPECT_NE(store.value("address", std::string()).find("涑河北街"), std::string::npos);
    // An empty result for a district still counts as success, since `all` expects "0" on every
    // page.
    EXPECT_TRUE(all("getSearchList", {{"keyword", "火锅"}, {"area", kLuozhuang}}).empty()) << "no hot pot in 罗庄区";
    // Without a keyword the route refuses the request rather than listing the whole city.
    EXPECT_NE(api.handle("getSearchList", {{"area", kLinyi}, {"page", "1"}})["success"], "0") << "no keyword";
}

struct KeywordCase
{
    const char *name;
    const char *typed;
    const char *asStored; // how the sample data spells it
};

class SearchKeywordFormTest : public SearchRoutesTest, public ::testing::WithParamInterface<KeywordCase>
{
};

TEST_P(SearchKeywordFormTest, FindsTheStoresWhateverTheCaseOrWidthTyped)
{
    const KeywordCase &c = GetParam();
    std::vector<std::string> expected;
    // The expected list comes from the data: stores of the city whose name, headline or address
    // holds the stored spelling, in data order. `break` counts a store once even when several
    // fields match.
    for (const Json &entry : api.stores()) {
        if (entry.value("city", std::string()) != kLinyi)
            continue;
        const Json &store = entry["store"];
        for (const char *field : {"storeName", "title", "address"}) {
            if (store.value(field, std::string()).find(c.asStored) != std::string::npos) {
                expected.push_back(store.value("storeName", std::string()));
                break;
            }
        }
    }
    // Without this guard an empty expected list and an empty answer would agree and the case would
    // pass having tested nothing.
    ASSERT_FALSE(expected.empty()) << c.asStored << " is in the sample data";
    // Whatever form is typed, the answer must equal the list built from the stored spelling, order
    // included.
    EXPECT_EQ(names(all("getSearchList", {{"keyword", c.typed}, {"area", kLinyi}})), expected) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Forms, SearchKeywordFormTest,
                         ::testing::Values(KeywordCase{"Lower", "ktv", "KTV"}, KeywordCase{"Upper", "KTV", "KTV"},
                                           KeywordCase{"FullWidthLower", "ｋｔｖ", "KTV"},
                                           KeywordCase{"FullWidthMixed", "ＫｔＶ", "KTV"},
                                           KeywordCase{"FullWidthDigits", "沂蒙路１００号", "沂蒙路100号"}),
                         [](const ::testing::TestParamInfo<KeywordCase> &info) { return std::string(info.param.name); });

TEST(SearchFoldTest, FoldsOnlyLettersAndDigits)
{
    // Full-width letters and digits become ASCII and letters fold to lower case, as "ＡＢＣ１２３ａｂｃ"
    // gives "abc123abc".
    EXPECT_EQ(SearchRoutes::foldedForSearch("ＡＢＣ１２３ａｂｃ"), "abc123abc");
    EXPECT_EQ(SearchRoutes::foldedForSearch("麦霸KTV（店）"), "麦霸ktv（店）") << "full-width brackets stay";
    EXPECT_EQ(SearchRoutes::foldedForSearch(std::string("\xef\xbc", 2)), std::string("\xef\xbc", 2)) << "a cut sequence stays";
}

TEST_F(SearchRoutesTest, TheCityComesInPagesOfTenWithItsTotal)
{
    std::vector<std::size_t> sizes;
    const std::vector<Json> stores = all("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}, {"sort", "0"}}, &sizes);
    // 62 stores: six full pages, a page of 2, then the empty page that stops the walk.
    EXPECT_EQ(stores.size(), 62u);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 10, 10, 10, 10, 2, 0}));
    // The total comes as a string and is the whole city's count on any page, here page 2.
    EXPECT_EQ(api.handle("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}, {"page", "2"}})["data"]["count"], "62");
    std::set<std::string> ids;
    for (const Json &store : stores)
        ids.insert(store.value("storeId", std::string()));
    // Equal sizes mean the ids are distinct, so paging neither repeats nor overlaps stores.
    EXPECT_EQ(ids.size(), stores.size()) << "no store on two pages";
    const std::vector<Json> district = all("getTypeSearchList", {{"area", kLuozhuang}, {"type", "0"}});
    EXPECT_GE(district.size(), 5u);
    // Asking for a district must give only stores whose data entry names that district.
    for (const Json &store : district)
        EXPECT_EQ(districtOf(store), kLuozhuang) << store.value("storeName", std::string());
}

TEST_F(SearchRoutesTest, AFewStoresOfTheCityGiveNoAddress)
{
    std::size_t without = 0;
    for (const Json &store : all("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}})) {
        if (store.value("address", std::string()).empty()) {
            ++without;
            // A store without an address must still have a coordinate.
            EXPECT_FALSE(store.value("coordinate", std::string()).empty());
        }
    }
    EXPECT_GE(without, 1u);
    EXPECT_LE(without, 3u);
}

struct CategoryCase
{
    const char *name;
    const char *type;
    std::size_t count;
    // The check `rfind(prefix, 0) == 0` is a starts-with test; with "" it holds for every string.
    const char *prefix; // every store's category starts with it ("" for any)
};

class SearchCategoryTest : public SearchRoutesTest, public ::testing::WithParamInterface<CategoryCase>
{
};

TEST_P(SearchCategoryTest, AGroupTakesItsItemsAndAnItemOnlyItself)
{
    const CategoryCase &c = GetParam();
    const std::vector<Json> stores = all("getTypeSearchList", {{"area", kLinyi}, {"type", c.type}, {"sort", "0"}});
    // A group id ending in 0 takes every category of its tens: "10" gives 26 stores, all in
    // categories starting with "1", while "11" gives only its own 8. An item without stores ("19")
    // gives an empty list, not an error.
    EXPECT_EQ(stores.size(), c.count);
    for (const Json &store : stores)
        EXPECT_EQ(categoryOf(store).rfind(c.prefix, 0), 0u) << store.value("storeName", std::string());
}

INSTANTIATE_TEST_SUITE_P(Categories, SearchCategoryTest,
                         ::testing::Values(CategoryCase{"Everything", "0", 62, ""}, CategoryCase{"NoType", "", 62, ""},
                                           CategoryCase{"FoodGroup", "10", 26, "1"}, CategoryCase{"HotPot", "11", 8, "11"},
                                           CategoryCase{"HotelGroup", "60", 2, "6"},
                                           CategoryCase{"AnItemWithoutStores", "19", 0, "19"}),
                         [](const ::testing::TestParamInfo<CategoryCase> &info) { return std::string(info.param.name); });

struct SortCase
{
    const char *name;
    const char *sort;
    const char *coordinate;
};

class SearchSortTest : public SearchRoutesTest, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(SearchSortTest, TheOrderIsTheOneAskedFor)
{
    const SortCase &c = GetParam();
    SampleApi::Args args{{"area", kLinyi}, {"type", "0"}, {"sort", c.sort}};
    if (*c.coordinate)
        args["coordinate"] = c.coordinate;
    const std::vector<Json> sorted = all("getTypeSearchList", args);
    const std::vector<Json> plain = all("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}, {"sort", "0"}});
    // Sorting may reorder the stores but must neither drop nor add any.
    ASSERT_EQ(sorted.size(), plain.size());
    const std::string sort = c.sort;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Json &a = sorted[i - 1];
        const Json &b = sorted[i];
        if (sort == "2") {
            // Prices and stars arrive as strings; `std::stod` throws on an empty or non-numeric
            // one, failing the test. Ties are allowed, hence `<=` and `>=`.
            EXPECT_LE(std::stod(a.value("price", std::string())), std::stod(b.value("price", std::string()))) << i;
        } else if (sort == "3") {
            EXPECT_GE(std::stod(a.value("star", std::string())), std::stod(b.value("star", std::string()))) << i;
        }
    }
    // Only nearest-first with a position has a fixed expected order. The two stores the server
    // cannot place end the list in either order, so they are compared as a set.
    if (sort == "1" && *c.coordinate) {
        // Standing in 沂南县, its store comes first; the stores of the far counties come last,
        // but for the two the server cannot place.
        ASSERT_GE(sorted.size(), 3u);
        EXPECT_EQ(sorted.front().value("storeName", std::string()), "沂南炒鸡店");
        EXPECT_EQ(sorted[sorted.size() - 3].value("storeName", std::string()), "郯城银杏茶饮");
        EXPECT_EQ((std::set<std::string>{sorted[sorted.size() - 2].value("storeId", std::string()),
                                         sorted.back().value("storeId", std::string())}),
                  (std::set<std::string>{"1061", "1062"}));
    }
    // Smart order, and nearest without a position, must both give the server's plain order.
    if (sort == "0" || (sort == "1" && !*c.coordinate)) {
        EXPECT_EQ(names(sorted), names(plain)) << "the server's own order";
    }
}

INSTANTIATE_TEST_SUITE_P(Sorts, SearchSortTest,
                         ::testing::Values(SortCase{"Smart", "0", ""}, SortCase{"Nearest", "1", "35.554695,118.464935"},
                                           SortCase{"NearestWithoutPosition", "1", ""}, SortCase{"Cheapest", "2", ""},
                                           SortCase{"BestRated", "3", ""}),
                         [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

TEST_F(SearchRoutesTest, EveryDistrictOf临沂市HasStores)
{
    // The districts and counties of 临沂市 in the area database (河东区 carries the server's id).
    for (const char *district : {"371201", "371202", "1541", "371204", "371205", "371206", "371207", "371208", "371209",
                                 "371210", "371211", "371212"}) {
        // Every listed district or county id must find at least one store.
        const std::vector<Json> stores = all("getTypeSearchList", {{"area", district}, {"type", "0"}});
        EXPECT_FALSE(stores.empty()) << district;
    }
}

TEST_F(SearchRoutesTest, 兰山区sHotPotStoresComeCheapestFirst)
{
    const std::vector<Json> stores = all("getTypeSearchList", {{"area", "371201"}, {"type", "11"}, {"sort", "2"}});
    ASSERT_GE(stores.size(), 5u);
    std::set<double> prices;
    for (std::size_t i = 0; i < stores.size(); ++i) {
        EXPECT_EQ(categoryOf(stores[i]), "11");
        EXPECT_EQ(districtOf(stores[i]), "371201");
        // Collecting the prices in a set shows the order below is fully fixed by price: no two
        // stores tie.
        prices.insert(std::stod(stores[i].value("price", std::string())));
        if (i > 0) {
            EXPECT_LE(std::stod(stores[i - 1].value("price", std::string())), std::stod(stores[i].value("price", std::string())));
        }
    }
    EXPECT_EQ(prices.size(), stores.size()) << "each at its own price";
}

TEST(SearchRoutesCategoryTest, GroupsAreTheirTens)
{
    // A group takes the items of its tens ("10" holds "18" but not "21"), an item that is not a
    // group holds only itself ("42" but not "43"), and "0" holds everything.
    EXPECT_TRUE(SearchRoutes::inCategory("18", "10"));
    EXPECT_FALSE(SearchRoutes::inCategory("21", "10"));
    EXPECT_TRUE(SearchRoutes::inCategory("81", "80"));
    EXPECT_TRUE(SearchRoutes::inCategory("42", "42"));
    EXPECT_FALSE(SearchRoutes::inCategory("43", "42"));
    EXPECT_TRUE(SearchRoutes::inCategory("55", "0"));
}

// The user's point in BD-09 ("lat,lng", as the client sends it), in the middle of 兰山区.
const std::string kUserInLanshan = "35.064400,118.358200";

std::vector<std::string> idsOf(const Json &answer)
{
    std::vector<std::string> ids;
    // Reads only the answer's one list, with no paging, as the map route returns all its stores at
    // once.
    for (const Json &store : answer["data"]["dataList"])
        ids.push_back(store.value("storeId", std::string()));
    return ids;
}

TEST_F(SearchRoutesTest, TheMapGetsTheStoresNearTheUserNearestFirstThenThoseItCannotPlace)
{
    const Json answer = api.handle("getMapList", {{"area", kLinyi}, {"type", "0"}, {"coordinate", kUserInLanshan}});
    ASSERT_EQ(answer["success"], "0") << answer.dump();
    const Json &list = answer["data"]["dataList"];
    // The map answer's count is the length of its own list.
    EXPECT_EQ(answer["data"]["count"], std::to_string(list.size()));
    const std::vector<std::string> ids = idsOf(answer);
    ASSERT_GE(ids.size(), 20u) << "the town's stores around the user";
    // With a position the map keeps only stores near the user, so it finds fewer than the city's
    // 62.
    EXPECT_LT(ids.size(), 62u) << "not the far counties";
    // The two stores that cannot be placed come last, in either order.
    EXPECT_EQ((std::set<std::string>{ids[ids.size() - 2], ids.back()}), (std::set<std::string>{"1061", "1062"}));
    // Starting below zero lets the first store pass the nearest-first check.
    double last = -1;
    // The last two ids are left out: they have no position to measure.
    for (std::size_t i = 0; i + 2 < ids.size(); ++i) {
        const std::string point = list[i].value("coordinate", std::string());
        const std::size_t comma = point.find(',');
        ASSERT_NE(comma, std::string::npos) << ids[i];
        // Store coordinates are read as longitude first, unlike the user's "lat,lng". Distance
        // uses a flat approximation: a store 0.01° east and 0.01° north lies about hypot(0.91,
        // 1.112) ≈ 1.44 km away. The 0.1 km slack allows for the server measuring differently.
        const double dLng = (std::stod(point.substr(0, comma)) - 118.3582) * 91.0; // km per degree at 35°
        const double dLat = (std::stod(point.substr(comma + 1)) - 35.0644) * 111.2;
        const double km = std::hypot(dLng, dLat);
        EXPECT_LE(km, SearchRoutes::kMapRadiusKm + 0.1) << ids[i];
        EXPECT_GE(km, last - 0.1) << ids[i] << " nearest first";
        last = km;
    }
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "1048"), 0) << "沂南炒鸡店 lies in 沂南县, far away";
}

struct MapCase
{
    const char *name;
    const char *area;
    const char *type;
    const char *coordinate;
    std::size_t count;
    // Compared as in the category suite; "" admits any category.
    const char *prefix; // every store's category starts with it ("" for any)
};

class MapListTest : public SearchRoutesTest, public ::testing::WithParamInterface<MapCase>
{
};

TEST_P(MapListTest, TheMapTakesTheCategoryOfTheArea)
{
    const MapCase &c = GetParam();
    SampleApi::Args args{{"area", c.area}, {"type", c.type}};
    if (*c.coordinate)
        args["coordinate"] = c.coordinate;
    const Json answer = api.handle("getMapList", args);
    ASSERT_EQ(answer["success"], "0") << answer.dump();
    const Json &list = answer["data"]["dataList"];
    // Without a coordinate the whole city's 62 stores come back. With one, only nearby stores of
    // the category remain, plus any the server cannot place. A city without stores gives an empty
    // list with success.
    EXPECT_EQ(list.size(), c.count);
    // The count must match the expected number as a string.
    EXPECT_EQ(answer["data"]["count"], std::to_string(c.count));
    for (const Json &store : list)
        EXPECT_EQ(categoryOf(store).rfind(c.prefix, 0), 0u) << store.value("storeName", std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapListTest,
    ::testing::Values(MapCase{"WithoutAPositionTheWholeCity", "371200", "0", "", 62, ""},
                      MapCase{"HotPotAroundTheUser", "371200", "11", "35.064400,118.358200", 7, "11"},
                      MapCase{"CarServicesKeepTheOneNeverLocated", "371200", "52", "35.064400,118.358200", 2, "52"},
                      MapCase{"JinanKeepsTheStoreWithoutAPoint", "1572", "20", "36.667000,117.030000", 1, "2"},
                      MapCase{"NoStoresOfTheItem", "371200", "19", "35.064400,118.358200", 0, ""},
                      MapCase{"AnotherCity", "110000", "0", "35.064400,118.358200", 0, ""}),
    [](const ::testing::TestParamInfo<MapCase> &info) { return std::string(info.param.name); });

} // namespace

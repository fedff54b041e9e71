#include "SampleApi.h"
#include "SampleServer.h"
#include "SearchRoutes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Json = SampleApi::Json;

const std::string kLinyi = "371200";
const std::string kLuozhuang = "371202";
const std::string kJinan = "1572";

class SearchRoutesTest : public ::testing::Test
{
protected:
    SearchRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    // Every store of a search, page by page until an empty page; the page sizes go to `sizes`.
    std::vector<Json> all(const std::string &path, SampleApi::Args args, std::vector<std::size_t> *sizes = nullptr)
    {
        std::vector<Json> stores;
        for (int page = 1; page < 20; ++page) {
            args["page"] = std::to_string(page);
            const Json answer = api.handle(path, args);
            EXPECT_EQ(answer["success"], "0") << answer.dump();
            const Json &list = answer["data"]["dataList"];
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
        for (const Json &store : stores)
            found.push_back(store.value("storeName", std::string()));
        return found;
    }

    // A field of a store's entry in the sample data ("category", "district").
    std::string entryField(const Json &store, const char *field) const
    {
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
    EXPECT_EQ(hotpot, (std::vector<std::string>{"老沂蒙火锅", "小龙坎老火锅", "重庆鲜毛肚火锅", "巴蜀鸳鸯火锅", "潮汕鲜牛肉火锅",
                                                 "蒙山菌汤火锅"}));
    EXPECT_EQ(names(all("getSearchList", {{"keyword", "火锅"}, {"area", kJinan}})), std::vector<std::string>{"泉城老火锅"});
    // "同城速送" is only in a headline, "涑河北街" only in addresses.
    EXPECT_EQ(names(all("getSearchList", {{"keyword", "同城速送"}, {"area", kLinyi}})), std::vector<std::string>{"花语鲜花店"});
    const std::vector<Json> street = all("getSearchList", {{"keyword", "涑河北街"}, {"area", kLinyi}});
    EXPECT_GE(street.size(), 3u);
    for (const Json &store : street)
        EXPECT_NE(store.value("address", std::string()).find("涑河北街"), std::string::npos);
    EXPECT_TRUE(all("getSearchList", {{"keyword", "火锅"}, {"area", kLuozhuang}}).empty()) << "no hot pot in 罗庄区";
    EXPECT_NE(api.handle("getSearchList", {{"area", kLinyi}, {"page", "1"}})["success"], "0") << "no keyword";
}

TEST_F(SearchRoutesTest, TheCityComesInPagesOfTenWithItsTotal)
{
    std::vector<std::size_t> sizes;
    const std::vector<Json> stores = all("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}, {"sort", "0"}}, &sizes);
    EXPECT_EQ(stores.size(), 60u);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 10, 10, 10, 10, 0}));
    EXPECT_EQ(api.handle("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}, {"page", "2"}})["data"]["count"], "60");
    std::set<std::string> ids;
    for (const Json &store : stores)
        ids.insert(store.value("storeId", std::string()));
    EXPECT_EQ(ids.size(), stores.size()) << "no store on two pages";
    const std::vector<Json> district = all("getTypeSearchList", {{"area", kLuozhuang}, {"type", "0"}});
    EXPECT_GE(district.size(), 5u);
    for (const Json &store : district)
        EXPECT_EQ(districtOf(store), kLuozhuang) << store.value("storeName", std::string());
}

TEST_F(SearchRoutesTest, AFewStoresOfTheCityGiveNoAddress)
{
    std::size_t without = 0;
    for (const Json &store : all("getTypeSearchList", {{"area", kLinyi}, {"type", "0"}})) {
        if (store.value("address", std::string()).empty()) {
            ++without;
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
    const char *prefix; // every store's category starts with it ("" for any)
};

class SearchCategoryTest : public SearchRoutesTest, public ::testing::WithParamInterface<CategoryCase>
{
};

TEST_P(SearchCategoryTest, AGroupTakesItsItemsAndAnItemOnlyItself)
{
    const CategoryCase &c = GetParam();
    const std::vector<Json> stores = all("getTypeSearchList", {{"area", kLinyi}, {"type", c.type}, {"sort", "0"}});
    EXPECT_EQ(stores.size(), c.count);
    for (const Json &store : stores)
        EXPECT_EQ(categoryOf(store).rfind(c.prefix, 0), 0u) << store.value("storeName", std::string());
}

INSTANTIATE_TEST_SUITE_P(Categories, SearchCategoryTest,
                         ::testing::Values(CategoryCase{"Everything", "0", 60, ""}, CategoryCase{"NoType", "", 60, ""},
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
    ASSERT_EQ(sorted.size(), plain.size());
    const std::string sort = c.sort;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Json &a = sorted[i - 1];
        const Json &b = sorted[i];
        if (sort == "2") {
            EXPECT_LE(std::stod(a.value("price", std::string())), std::stod(b.value("price", std::string()))) << i;
        } else if (sort == "3") {
            EXPECT_GE(std::stod(a.value("star", std::string())), std::stod(b.value("star", std::string()))) << i;
        }
    }
    if (sort == "1" && *c.coordinate) {
        // Standing in 沂南县, its store comes first; the stores of the far counties come last.
        EXPECT_EQ(sorted.front().value("storeName", std::string()), "沂南炒鸡店");
        EXPECT_EQ(sorted.back().value("storeName", std::string()), "郯城银杏茶饮");
    }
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
        prices.insert(std::stod(stores[i].value("price", std::string())));
        if (i > 0) {
            EXPECT_LE(std::stod(stores[i - 1].value("price", std::string())), std::stod(stores[i].value("price", std::string())));
        }
    }
    EXPECT_EQ(prices.size(), stores.size()) << "each at its own price";
}

TEST(SearchRoutesCategoryTest, GroupsAreTheirTens)
{
    EXPECT_TRUE(SearchRoutes::inCategory("18", "10"));
    EXPECT_FALSE(SearchRoutes::inCategory("21", "10"));
    EXPECT_TRUE(SearchRoutes::inCategory("81", "80"));
    EXPECT_TRUE(SearchRoutes::inCategory("42", "42"));
    EXPECT_FALSE(SearchRoutes::inCategory("43", "42"));
    EXPECT_TRUE(SearchRoutes::inCategory("55", "0"));
}

} // namespace

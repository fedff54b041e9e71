#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using Json = SampleApi::Json;

const std::string kLinyi = "371200";
const std::string kJinan = "1572";

class HomeSampleDataTest : public ::testing::Test
{
protected:
    HomeSampleDataTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    // Every popular store of a city, page by page until an empty page.
    std::vector<Json> allPopular(const std::string &city, std::vector<std::size_t> *pageSizes = nullptr)
    {
        std::vector<Json> stores;
        for (int page = 1; page < 50; ++page) {
            const Json answer = api.handle("getPopularList", {{"area", city}, {"page", std::to_string(page)}});
            const Json &list = answer["data"]["dataList"];
            if (pageSizes)
                pageSizes->push_back(list.size());
            if (list.empty())
                break;
            for (const Json &store : list)
                stores.push_back(store);
        }
        return stores;
    }

    SampleApi api;
};

TEST_F(HomeSampleDataTest, 临沂市HasFortyStoresOverItsDistrictsInPagesOfTen)
{
    std::vector<std::size_t> sizes;
    const std::vector<Json> stores = allPopular(kLinyi, &sizes);
    EXPECT_GE(stores.size(), 40u);
    ASSERT_GE(sizes.size(), 5u);
    for (std::size_t i = 0; i + 2 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], 10u) << "page " << i + 1;
    EXPECT_EQ(sizes.back(), 0u);
    std::set<std::string> districts;
    for (const Json &entry : api.stores()) {
        if (entry.value("city", std::string()) == kLinyi)
            districts.insert(entry.value("district", std::string()));
    }
    EXPECT_GE(districts.size(), 5u);
}

TEST_F(HomeSampleDataTest, EveryCategoryOfTheTreeButAFewHasAStoreIn临沂市)
{
    std::set<std::string> present;
    for (const Json &entry : api.stores()) {
        if (entry.value("city", std::string()) == kLinyi)
            present.insert(entry.value("category", std::string()));
    }
    const Json tree = api.handle("getCategoryList", {})["data"]["dataList"];
    for (const Json &group : tree) {
        for (const Json &item : group["list"]) {
            const std::string id = std::to_string(item["id"].get<int>());
            if (id == std::to_string(group["id"].get<int>()))
                continue; // the group's own "全部" entry
            // A few categories of the server's tree have no store yet, as a real city's do.
            const bool emptyOnPurpose = id == "19" || id == "25" || id == "36";
            EXPECT_EQ(present.count(id) > 0, !emptyOnPurpose) << "category " << id << " " << item["name"];
        }
    }
}

TEST_F(HomeSampleDataTest, StoresCarryWhatTheListsShowAndAPictureTheServerHas)
{
    const std::filesystem::path pictures = SampleServer::defaultStaticDir();
    std::size_t withoutAddress = 0;
    for (const Json &entry : api.stores()) {
        const Json &store = entry["store"];
        const std::string id = store.value("storeId", std::string());
        for (const char *field : {"storeName", "price", "shopPrice", "num", "star", "starNum", "title"})
            EXPECT_FALSE(store.value(field, std::string()).empty()) << id << " " << field;
        // A few services come to the customer and give no address (their rows open the store page).
        if (store.value("address", std::string()).empty())
            ++withoutAddress;
        EXPECT_GT(std::stod(store.value("shopPrice", std::string("0"))), std::stod(store.value("price", std::string("0")))) << id;
        const std::string picture = store.value("imageURL", std::string());
        const std::string prefix = "{host}/static/";
        ASSERT_EQ(picture.rfind(prefix, 0), 0u) << id;
        const std::string first = picture.substr(prefix.size(), picture.find('|') - prefix.size());
        EXPECT_TRUE(std::filesystem::is_regular_file(pictures / first)) << id << " " << first;
        // BD-09 "lng,lat" near the store's own city; one store of 济南市 has no point yet (its
        // page says "位置信息错误"), one of 临沂市 was never located ("0.0,0.0") and one had its
        // point typed latitude first (the map drops both).
        const std::string point = store.value("coordinate", std::string());
        if ((point.empty() && id == "2007") || (point == "0.0,0.0" && id == "1061") || id == "1062")
            continue;
        const std::size_t comma = point.find(',');
        ASSERT_NE(comma, std::string::npos) << id;
        const double lng = std::stod(point.substr(0, comma));
        const double lat = std::stod(point.substr(comma + 1));
        const bool linyi = entry.value("city", std::string()) == kLinyi;
        const double centreLng = linyi ? 118.36 : 117.0;
        const double centreLat = linyi ? 35.11 : 36.67;
        EXPECT_LT(std::hypot(lng - centreLng, lat - centreLat), 0.9) << id;
    }
    EXPECT_LE(withoutAddress, 3u);
}

// A home row shows "￥price" beside a struck-through "门市价:￥shopPrice", as a deal is offered: for
// a store with deals, they are one of its deals' price and original price, as its page shows them.
TEST_F(HomeSampleDataTest, AHomeRowOfAStoreWithDealsShowsTheOfferOfOneOfThem)
{
    const auto fen = [](const Json &record, const char *key) { return PaymentRoutes::fenFromYuan(record.value(key, std::string())); };
    std::size_t checked = 0;
    for (const std::string &city : {kLinyi, kJinan}) {
        std::vector<Json> rows = allPopular(city);
        // The answer is kept: a loop over a part of a temporary would read it after it went.
        const Json recommended = api.handle("getRecommendStore", {{"area", city}});
        for (const Json &store : recommended["data"]["dataList"])
            rows.push_back(store);
        for (const Json &row : rows) {
            const std::string id = row.value("storeId", std::string());
            const Json page = api.handle("getStoreDetailInfo", {{"storeId", id}})["data"];
            const Json &deals = page["commodityList"];
            if (deals.empty())
                continue;
            ++checked;
            ASSERT_TRUE(fen(row, "price") && fen(row, "shopPrice")) << id << " " << row.dump();
            const bool offered = std::any_of(deals.begin(), deals.end(), [&](const Json &deal) {
                return fen(deal, "nowPrice") == fen(row, "price") && fen(deal, "price") == fen(row, "shopPrice");
            });
            EXPECT_TRUE(offered) << id << " " << row.value("storeName", std::string()) << ": ￥" << row.value("price", std::string())
                                 << " 门市价:￥" << row.value("shopPrice", std::string()) << " is none of its deals' offers";
        }
    }
    EXPECT_GT(checked, 60u);
}

TEST_F(HomeSampleDataTest, 济南市HasItsOwnStoresAndRecommendations)
{
    const std::vector<Json> stores = allPopular(kJinan);
    EXPECT_GE(stores.size(), 5u);
    const Json recommended = api.handle("getRecommendStore", {{"area", kJinan}})["data"]["dataList"];
    EXPECT_GE(recommended.size(), 3u);
    for (const Json &store : stores)
        EXPECT_NE(store.value("address", std::string()).find("济南市"), std::string::npos);
}

// The client finds the stores of a city or district by the area ids of its own area database,
// so every store carries a city of that database and one of that city's districts.
TEST_F(HomeSampleDataTest, EveryStoreLiesInACityAndADistrictOfTheShippedAreas)
{
    // The area source sits in the same source tree as the sample data.
    std::ifstream csv(SampleServer::defaultDataDir() / "../../../resources/databases/areas.csv");
    ASSERT_TRUE(csv.is_open());
    struct Area
    {
        std::string parent;
        std::string name;
        std::string type;
    };
    std::map<std::string, Area> areas;
    std::string line;
    while (std::getline(csv, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("area_id,", 0) == 0)
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(line.substr(start, comma - start));
        fields.push_back(line.substr(start));
        ASSERT_EQ(fields.size(), 5u) << line;
        areas[fields[0]] = Area{fields[1], fields[2], fields[4]};
    }
    std::set<std::string> cities;
    for (const Json &entry : api.stores()) {
        const std::string city = entry.value("city", std::string());
        const std::string district = entry.value("district", std::string());
        ASSERT_TRUE(areas.count(city)) << city;
        EXPECT_EQ(areas[city].type, "2") << city;
        ASSERT_TRUE(areas.count(district)) << district;
        EXPECT_EQ(areas[district].parent, city) << district;
        const std::string address = entry["store"].value("address", std::string());
        if (!address.empty()) {
            EXPECT_EQ(address.rfind(areas[city].name, 0), 0u) << address;
        }
        cities.insert(areas[city].name);
    }
    EXPECT_EQ(cities, (std::set<std::string>{"临沂市", "济南市"}));
    EXPECT_EQ(areas["1541"].name, "河东区");
    EXPECT_EQ(areas["1541"].parent, kLinyi);
    EXPECT_EQ(areas[kJinan].name, "济南市");
}

TEST_F(HomeSampleDataTest, TheBannersHavePicturesAndPages)
{
    const Json banners = api.handle("getCarouselList", {})["data"]["dataList"];
    ASSERT_GE(banners.size(), 2u);
    for (const Json &banner : banners) {
        const std::string picture = banner.value("imageURL", std::string());
        EXPECT_TRUE(std::filesystem::is_regular_file(SampleServer::defaultStaticDir() / picture.substr(std::string("{host}/static/").size())))
            << picture;
        EXPECT_EQ(banner.value("url", std::string()).rfind("{host}/static/", 0), 0u);
    }
}

TEST_F(HomeSampleDataTest, TheVersionCheckOffersAnUpdateOnlyWhenSwitchedOn)
{
    EXPECT_EQ(api.handle("getUpdate", {{"clientType", "1"}, {"version", "322"}})["data"]["isUpdate"], "0");
    api.setOfferUpdate(true);
    const Json offer = api.handle("getUpdate", {{"clientType", "1"}, {"version", "322"}})["data"];
    EXPECT_EQ(offer["isUpdate"], "1");
    EXPECT_EQ(offer["isCompel"], "0");
    EXPECT_FALSE(offer.value("updateInfo", std::string()).empty());
}

} // namespace

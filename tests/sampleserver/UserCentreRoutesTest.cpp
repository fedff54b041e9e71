/*
 * Tests the user-centre list routes of SampleApi, called in process without HTTP. A fresh
 * SampleApi is built on the default data directory for each test. signIn returns a session id, or
 * an empty string when login fails. readAll walks a list route page by page from page 1 and can
 * record each page's size. storeExists scans api.stores(). The lists are checked against the API's
 * own stores, orders and ratings, and ratings and favourite toggles made through routes are
 * checked to show up in them.
 */
#include "RatingRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "StoreRoutes.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using SampleAccount::kPasswordMd5;

class UserCentreRoutesTest : public ::testing::Test
{
protected:
    UserCentreRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    std::string signIn()
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
        // Failure gives an empty string rather than throwing, so tests assert the session is
        // non-empty before relying on it.
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }

    // Every record of a list, all pages read, with the size of each page.
    std::vector<SampleApi::Json> readAll(const std::string &path, const std::string &session, std::vector<std::size_t> *sizes = nullptr)
    {
        std::vector<SampleApi::Json> all;
        // Pages are 1-based. The cap of 19 ends the loop if a route never answers an empty page.
        // For 23 records in pages of ten, the sizes are 10, 10, 3, 0: the final 0 is the empty
        // page that stopped the walk.
        for (int p = 1; p < 20; ++p) {
            const SampleApi::Json answer = api.handle(path, {{"sessionId", session}, {"page", std::to_string(p)}});
            // Each page must succeed, and a failure is reported without ending the walk. A failed
            // page has no dataList, which counts as empty and stops the loop.
            EXPECT_EQ(answer["success"], "0") << answer.dump();
            const SampleApi::Json &list = answer["data"]["dataList"];
            if (sizes)
                sizes->push_back(list.size());
            if (list.empty())
                break;
            for (const auto &record : list)
                all.push_back(record);
        }
        return all;
    }

    bool storeExists(const std::string &storeId) const
    {
        // A store exists when any entry's "store" object carries that storeId. The scan is linear
        // over every store on each call.
        for (const auto &entry : api.stores()) {
            if (entry["store"].value("storeId", std::string()) == storeId)
                return true;
        }
        return false;
    }

    SampleApi api;
};

} // namespace

TEST_F(UserCentreRoutesTest, ListsWithoutALiveSessionAnswerSessionExpired)
{
    for (const char *path : {"getMyMessage", "getMyReadMessage", "getMyRemark", "getMyFavorite", "getMyCommodityFavorite"}) {
        // Both a missing session and an unknown one must answer "2", which is the session-expired
        // code, on every list route.
        EXPECT_EQ(api.handle(path, {{"page", "1"}})["success"], "2") << path;
        EXPECT_EQ(api.handle(path, {{"sessionId", "not-a-session"}, {"page", "1"}})["success"], "2") << path;
    }
}

TEST_F(UserCentreRoutesTest, TheSampleUserHasTwentyThreeMessagesInPagesOfTenOneOfSeveralHundredCharacters)
{
    const std::string session = signIn();
    ASSERT_FALSE(session.empty());
    std::vector<std::size_t> sizes;
    const std::vector<SampleApi::Json> all = readAll("getMyMessage", session, &sizes);
    // 23 messages in pages of ten, with the closing empty page.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 3, 0}));
    ASSERT_EQ(all.size(), 23u);
    std::size_t longest = 0;
    for (const auto &message : all) {
        EXPECT_FALSE(message.value("contact", std::string()).empty());
        EXPECT_FALSE(message.value("time", std::string()).empty());
        longest = std::max(longest, message.value("content", std::string()).size());
        // isRead is a string flag, "0" for unread and "1" for read. Any other value fails here.
        EXPECT_TRUE(message["isRead"] == "0" || message["isRead"] == "1") << message.dump();
    }
    // A Chinese character takes three bytes of UTF-8.
    EXPECT_GT(longest / 3, 300u);
}

TEST_F(UserCentreRoutesTest, ReadingMarksEveryMessageOfThatUserRead)
{
    const std::string session = signIn();
    std::size_t unread = 0;
    for (const auto &message : readAll("getMyMessage", session))
        unread += message["isRead"] == "0" ? 1 : 0;
    EXPECT_GT(unread, 0u) << "the sample user starts with unread messages";
    // It is called without a page, and one call must mark every message of the user read. The next
    // full walk checks each page.
    ASSERT_EQ(api.handle("getMyReadMessage", {{"sessionId", session}})["success"], "0");
    for (const auto &message : readAll("getMyMessage", session))
        EXPECT_EQ(message["isRead"], "1");
}

// The sample user's own ratings are those of its rated orders, as their stores' pages show them.
TEST_F(UserCentreRoutesTest, OwnRatingsAreThoseOfTheRatedOrdersOnStoresThatExistNewestFirst)
{
    const std::string session = signIn();
    const std::vector<SampleApi::Json> all = readAll("getMyRemark", session);
    std::multiset<std::pair<std::string, std::string>> rated;
    // Orders whose star is "0" are taken as unrated. A multiset keeps two ratings of one store
    // with the same star as two entries, so the final equality demands exactly the rated orders,
    // no more and no fewer.
    for (const SampleApi::Json &order : api.orders().ordersOf("pmq_sample")) {
        if (order.value("star", std::string()) != "0")
            rated.insert({order.value("storeId", std::string()), order.value("star", std::string())});
    }
    ASSERT_FALSE(rated.empty());
    std::multiset<std::pair<std::string, std::string>> shown;
    // "9999" starts above any time string, so the first rating passes. Times are compared as
    // strings, which gives newest first only while they share one fixed-width format.
    std::string previous = "9999";
    for (const auto &rating : all) {
        const std::string storeId = rating.value("storeId", std::string());
        shown.insert({storeId, rating.value("star", std::string())});
        EXPECT_TRUE(storeExists(storeId)) << rating.dump();
        EXPECT_FALSE(rating.value("storeName", std::string()).empty()) << rating.dump();
        EXPECT_LE(rating.value("time", std::string()), previous);
        previous = rating.value("time", std::string());
        const std::string content = rating.value("content", std::string());
        // The store's latest ratings, up to 1000 of them, must include one with the same content.
        // An own rating must therefore also appear on its store's page.
        const SampleApi::Json listed = api.ratings().latestRatings(storeId, 1000);
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const SampleApi::Json &r) { return r.value("content", std::string()) == content; }))
            << "on the store's page: " << rating.dump();
    }
    EXPECT_EQ(shown, rated);
}

TEST_F(UserCentreRoutesTest, ARatingWrittenThroughTheRatingFormJoinsTheOwnRatingsFirst)
{
    const std::string session = signIn();
    const std::size_t before = readAll("getMyRemark", session).size();
    // The order must still be unrated for PostGrade to take it. It belongs to store 1001, whose
    // name the list should show.
    const SampleApi::Json graded = api.handle(
        "PostGrade", {{"sessionId", session}, {"orderId", "2016091818300101"}, {"star", "4"}, {"content", "毛肚新鲜，锅底很香"}});
    ASSERT_EQ(graded["success"], "0") << graded.dump();
    const std::vector<SampleApi::Json> all = readAll("getMyRemark", session);
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.front()["storeId"], "1001");
    EXPECT_EQ(all.front()["storeName"], "老沂蒙火锅");
    EXPECT_EQ(all.front()["star"], "4");
    EXPECT_EQ(all.front()["content"], "毛肚新鲜，锅底很香");
    // Each own rating carries the store, star and content, but never the writer's user name.
    EXPECT_FALSE(all.front().contains("userName")) << "who wrote it stays on the server";
}

TEST_F(UserCentreRoutesTest, TheSampleUserCollectedTwelveStoresAndThreeDealsThatExist)
{
    const std::string session = signIn();
    std::vector<std::size_t> sizes;
    const std::vector<SampleApi::Json> stores = readAll("getMyFavorite", session, &sizes);
    // 12 stores give pages of 10 and 2, and the deals below give 3, each followed by the empty
    // page.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 2, 0}));
    ASSERT_EQ(stores.size(), 12u);
    std::set<std::string> ids;
    for (const auto &store : stores) {
        ids.insert(store.value("storeId", std::string()));
        EXPECT_TRUE(storeExists(store.value("storeId", std::string()))) << store.dump();
        EXPECT_FALSE(store.value("storeName", std::string()).empty());
        EXPECT_FALSE(store.value("imageURL", std::string()).empty()) << "a real picture, never the placeholder";
        // In these lists "0" marks an item as collected. The toggle test shows a removed store's
        // page answering "1".
        EXPECT_EQ(store["favorite"], "0");
        EXPECT_FALSE(store.contains("commodityList"));
    }
    EXPECT_EQ(ids.size(), 12u);

    sizes.clear();
    const std::vector<SampleApi::Json> deals = readAll("getMyCommodityFavorite", session, &sizes);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 0}));
    for (const auto &deal : deals) {
        EXPECT_FALSE(deal.value("commodityId", std::string()).empty());
        EXPECT_FALSE(deal.value("name", std::string()).empty());
        EXPECT_TRUE(storeExists(deal.value("storeId", std::string()))) << deal.dump();
        EXPECT_FALSE(deal.value("storeName", std::string()).empty());
        EXPECT_FALSE(deal.value("nowPrice", std::string()).empty());
        EXPECT_EQ(deal["favorite"], "0");
    }
}

// The list and the store and deal pages share one set of favourites: a removal from the list is
// the page's toggle, and an item collected on a page joins the list first.
TEST_F(UserCentreRoutesTest, TheTogglesOfThePagesChangeTheFavouriteLists)
{
    const std::string session = signIn();
    const std::vector<SampleApi::Json> stores = readAll("getMyFavorite", session);
    ASSERT_FALSE(stores.empty());
    const std::string removed = stores.front().value("storeId", std::string());
    // postBookmark on a collected store is the toggle that removes it. The list shrinks by one,
    // and the store's page then shows "1", not collected.
    ASSERT_EQ(api.handle("postBookmark", {{"sessionId", session}, {"storeId", removed}})["success"], "0");
    const std::vector<SampleApi::Json> after = readAll("getMyFavorite", session);
    EXPECT_EQ(after.size(), stores.size() - 1);
    for (const auto &store : after)
        EXPECT_NE(store["storeId"], removed);
    EXPECT_EQ(api.handle("getStoreDetailInfo", {{"sessionId", session}, {"storeId", removed}})["data"]["favorite"], "1");

    // Collecting deal 10013 adds a fourth deal, and it is listed first.
    ASSERT_EQ(api.handle("postCollectCommodity", {{"sessionId", session}, {"commodityId", "10013"}})["success"], "0");
    const std::vector<SampleApi::Json> deals = readAll("getMyCommodityFavorite", session);
    ASSERT_EQ(deals.size(), 4u);
    EXPECT_EQ(deals.front()["commodityId"], "10013");
    EXPECT_EQ(deals.front()["storeName"], "老沂蒙火锅") << "a deal carries its store";
}

/*
 * Tests the store rating routes through `SampleApi::handle`: star-class lists in pages of ten,
 * grading an order with a login session, the `starClass` mapping, refused grades, the store detail
 * answer, and pictures served by a running `SampleServer`. Each test gets its own fixture, whose
 * `SampleApi` is built from the default data directory, so the refusal cases can expect the
 * shipped count of 25 good ratings even after other tests post grades. `signIn` must run before
 * `grade` for a grade to count; `page` and `allOfClass` then read back what the store lists show.
 */
#include "RatingRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "ShippedHistory.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using SampleAccount::kPasswordMd5;

// Store 1001 is the one the list and detail tests check; the two orders are the sample user's
// orders that the grading tests expect to accept one rating each.
const char kStore[] = "1001";
const char kDealOrder[] = "2016091818300101";
const char kStoreOrder[] = "2016092519050102";

class RatingRoutesTest : public ::testing::Test
{
protected:
    RatingRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    // `star` is a class, "1" to "3", not a raw star value; `page` is one-based and passed as a
    // string.
    SampleApi::Json page(const std::string &star, const std::string &page, const std::string &store = kStore)
    {
        return api.handle("getRemarkMeByUser", {{"storeId", store}, {"page", page}, {"star", star}});
    }

    // Returns an empty string when login fails, so a later `grade` gets the no-session answer
    // rather than throwing.
    std::string signIn()
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }

    SampleApi::Json grade(const std::string &session, const std::string &order, const std::string &star, const std::string &content)
    {
        return api.handle("PostGrade", {{"sessionId", session}, {"orderId", order}, {"star", star}, {"content", content}});
    }

    // Every rating of one class, all pages read.
    std::vector<SampleApi::Json> allOfClass(const std::string &star)
    {
        std::vector<SampleApi::Json> all;
        // Stops at the first empty page; the cap of 19 pages (190 ratings at ten per page) keeps
        // the loop bounded if a page never comes back empty.
        for (int p = 1; p < 20; ++p) {
            const SampleApi::Json answer = page(star, std::to_string(p));
            if (answer["data"]["dataList"].empty())
                break;
            for (const auto &rating : answer["data"]["dataList"])
                all.push_back(rating);
        }
        return all;
    }

    SampleApi api;
};

} // namespace

TEST_F(RatingRoutesTest, Store1001HasTwentyFiveGoodThreeMediumAndNoBadRatingsInPagesOfTen)
{
    // The 25 good ratings split into pages of 10, 10 and 5, followed by an empty fourth page; the
    // per-class totals are the same on every page whichever class is asked for.
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> classes = {
        {"3", {10, 10, 5, 0}}, {"2", {3, 0}}, {"1", {0}}};
    for (const auto &[star, sizes] : classes) {
        for (std::size_t p = 0; p < sizes.size(); ++p) {
            const SampleApi::Json answer = page(star, std::to_string(p + 1));
            ASSERT_EQ(answer["success"], "0") << answer.dump();
            EXPECT_EQ(answer["data"]["dataList"].size(), sizes[p]) << "star " << star << " page " << p + 1;
            EXPECT_EQ(answer["data"]["three"], "25");
            EXPECT_EQ(answer["data"]["two"], "3");
            EXPECT_EQ(answer["data"]["One"], "0");
        }
    }
}

TEST_F(RatingRoutesTest, RatingsCarryNicknameServedAvatarStarAndTextNewestFirst)
{
    // 25 good plus 3 medium gives 28, which is every rating of the store since the low class is
    // empty.
    std::vector<SampleApi::Json> all = allOfClass("3");
    const std::vector<SampleApi::Json> medium = allOfClass("2");
    all.insert(all.end(), medium.begin(), medium.end());
    ASSERT_EQ(all.size(), 28u);
    std::set<std::string> stars;
    std::size_t empty = 0;
    std::size_t longest = 0;
    for (const SampleApi::Json &rating : all) {
        EXPECT_FALSE(rating.value("nickName", std::string()).empty()) << rating.dump();
        // Answers from `handle` keep a literal "{host}" prefix, whereas over HTTP the same field
        // starts with the server's base address.
        EXPECT_EQ(rating.value("imageURL", std::string()).rfind("{host}/static/avatars/", 0), 0u) << rating.dump();
        EXPECT_FALSE(rating.contains("userName")) << "the list shows nicknames only";
        EXPECT_EQ(rating["storeId"], kStore);
        // Lists filter by class, but each rating keeps its own star value, so "4.5" and "2.5" both
        // appear.
        stars.insert(rating["star"].get<std::string>());
        const std::string content = rating["content"];
        empty += content.empty() ? 1 : 0;
        longest = std::max(longest, RatingRoutes::utf16Length(content));
    }
    for (const char *star : {"4.5", "2.5", "3.5"})
        EXPECT_TRUE(stars.count(star)) << star;
    EXPECT_EQ(empty, 1u);
    EXPECT_GT(longest, 100u) << "one long comment wraps over several lines";
    // Plain string comparison orders these times correctly because they are fixed-width
    // "YYYY-MM-DD HH:MM" strings.
    const std::vector<SampleApi::Json> good = allOfClass("3");
    for (std::size_t i = 1; i < good.size(); ++i)
        EXPECT_GE(good[i - 1]["time"].get<std::string>(), good[i]["time"].get<std::string>());
}

TEST_F(RatingRoutesTest, BadListArgumentsGetAMessage)
{
    // An unknown store, class "4" and an empty class are refused with "1", while a non-numeric
    // page falls back to page 1.
    EXPECT_EQ(page("3", "1", "nope")["success"], "1");
    EXPECT_EQ(page("4", "1")["success"], "1");
    EXPECT_EQ(page("", "1")["success"], "1");
    EXPECT_EQ(page("3", "abc")["data"]["dataList"].size(), 10u) << "a page that is not a number is page 1";
    const SampleApi::Json otherStore = page("3", "1", "1002");
    ASSERT_EQ(otherStore["success"], "0");
    EXPECT_EQ(otherStore["data"]["three"], "3") << "a store's own comments are its ratings";
}

TEST_F(RatingRoutesTest, StarClasses)
{
    // A star of 4 and above maps to "3" and 2.5 to 3.5 maps to "2"; anything below that, including
    // empty or non-numeric input, maps to "1". For example, "2.5" gives "2" but "2" gives "1".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5", "3"}, {"4", "3"}, {"4.5", "3"}, {"3.5", "2"}, {"3", "2"}, {"2.5", "2"}, {"2", "1"}, {"1", "1"}, {"", "1"}, {"x", "1"}};
    for (const auto &[star, cls] : cases)
        EXPECT_EQ(RatingRoutes::starClass(star), cls) << star;
}

TEST_F(RatingRoutesTest, RatingNeedsALiveSession)
{
    // A missing or unknown session answers "2", distinct from the "1" used for refusals that carry
    // a message.
    EXPECT_EQ(grade("", kDealOrder, "5", "好吃")["success"], "2");
    EXPECT_EQ(grade("not-a-session", kDealOrder, "5", "好吃")["success"], "2");
}

TEST_F(RatingRoutesTest, TheSampleUserRatesEachOfTwoUsedOrdersOnceAndTheRatingJoinsTheStoreLists)
{
    const std::string session = signIn();
    ASSERT_FALSE(session.empty());
    const SampleApi::Json first = grade(session, kDealOrder, "5", "第二次来了，还是很好吃");
    ASSERT_EQ(first["success"], "0") << first.dump();

    const SampleApi::Json good = page("3", "1");
    // 25 shipped good ratings plus the new one make 26, and newest-first order puts it at index 0
    // of page 1.
    EXPECT_EQ(good["data"]["three"], "26");
    const SampleApi::Json newest = good["data"]["dataList"][0];
    EXPECT_EQ(newest["content"], "第二次来了，还是很好吃");
    EXPECT_EQ(newest["nickName"], "拼友小王");
    EXPECT_EQ(newest["star"], "5");
    EXPECT_EQ(newest["imageURL"].get<std::string>().rfind("{host}/static/avatars/", 0), 0u);
    EXPECT_EQ(api.handle("getStoreDetailInfo", {{"storeId", kStore}})["data"]["dataList"][0]["content"], "第二次来了，还是很好吃");

    // A graded order moves from status "2" to "4" and stores the star it was given.
    const std::optional<SampleApi::Json> order = api.orders().find(kDealOrder);
    ASSERT_TRUE(order);
    EXPECT_EQ((*order)["status"], "4");
    EXPECT_EQ((*order)["star"], "5");

    // Each order takes one rating; the repeat is refused and leaves the good count at 26.
    const SampleApi::Json again = grade(session, kDealOrder, "4", "再评一次");
    EXPECT_EQ(again["success"], "1");
    EXPECT_EQ(again["message"], "该订单已评价");
    EXPECT_EQ(page("3", "1")["data"]["three"], "26") << "a refused rating joins nothing";

    // Star 3 falls into class "2", so the medium count goes from 3 to 4.
    const SampleApi::Json second = grade(session, kStoreOrder, "3", "一般般");
    ASSERT_EQ(second["success"], "0") << second.dump();
    EXPECT_EQ(page("2", "1")["data"]["two"], "4");
}

// `name` becomes the test-case suffix; `content` is a `std::string` so cases can build long or
// multi-byte texts.
struct RefusedGrade
{
    const char *name;
    const char *order;
    const char *star;
    std::string content;
};

class RatingRoutesRefusalTest : public RatingRoutesTest, public ::testing::WithParamInterface<RefusedGrade>
{
};

TEST_P(RatingRoutesRefusalTest, IsRefusedWithAMessageAndChangesNothing)
{
    // Two extra orders: one belongs to another user, and one belongs to "pmq_sample" with status
    // "1", unlike the status "2" of `kDealOrder`, which accepts a grade.
    api.orders().add({{"orderId", "OTHER-1"}, {"userName", "someone_else"}, {"status", "2"}, {"star", "0"}, {"storeId", kStore}});
    api.orders().add({{"orderId", "PAID-1"}, {"userName", "pmq_sample"}, {"status", "1"}, {"star", "0"}, {"storeId", kStore}});
    const RefusedGrade &c = GetParam();
    const SampleApi::Json answer = grade(signIn(), c.order, c.star, c.content);
    EXPECT_EQ(answer["success"], "1") << answer.dump();
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
    EXPECT_EQ(page("3", "1")["data"]["three"], "25");
    // The status of `kDealOrder` would be "4" had any refused grade been stored.
    EXPECT_EQ((*api.orders().find(kDealOrder))["status"], "2");
}

// Stars must be whole values from 1 to 5, so "4.5" is refused even though listed ratings carry it.
// Text must be non-empty and at most 200 UTF-16 units: 201 'a' is too long, and 199 'a' plus a
// four-byte UTF-8 sequence counting as two units also reaches 201.
INSTANTIATE_TEST_SUITE_P(Cases, RatingRoutesRefusalTest,
                         ::testing::Values(RefusedGrade{"UnknownOrder", "nope", "5", "好"},
                                           RefusedGrade{"AnotherUsersOrder", "OTHER-1", "5", "好"},
                                           RefusedGrade{"OrderNotUsedYet", "PAID-1", "5", "好"},
                                           RefusedGrade{"NoStar", kDealOrder, "", "好"},
                                           RefusedGrade{"ZeroStars", kDealOrder, "0", "好"},
                                           RefusedGrade{"SixStars", kDealOrder, "6", "好"},
                                           RefusedGrade{"HalfStar", kDealOrder, "4.5", "好"},
                                           RefusedGrade{"EmptyText", kDealOrder, "5", ""},
                                           RefusedGrade{"TextTooLong", kDealOrder, "5", std::string(201, 'a')},
                                           RefusedGrade{"NonBmpCountsTwo", kDealOrder, "5", std::string(199, 'a') + "\xF0\x9F\x98\x80"}),
                         [](const ::testing::TestParamInfo<RefusedGrade> &info) { return std::string(info.param.name); });

TEST_F(RatingRoutesTest, TwoHundredUnitsAreAccepted)
{
    // 198 'a' plus a two-unit sequence is exactly 200, showing the limit is inclusive.
    EXPECT_EQ(grade(signIn(), kDealOrder, "4", std::string(198, 'a') + "\xF0\x9F\x98\x80")["success"], "0");
}

TEST_F(RatingRoutesTest, Store1001DetailListsItsAlbumAndLatestRatings)
{
    const SampleApi::Json store = api.handle("getStoreDetailInfo", {{"storeId", kStore}})["data"];
    // The album arrives as one '|'-joined string; counting occurrences of the prefix (stepping one
    // past each match) gives the number of pictures.
    const std::string pictures = store["imageURL"];
    std::size_t count = 0;
    for (std::size_t at = pictures.find("/static/album/1001-"); at != std::string::npos; at = pictures.find("/static/album/1001-", at + 1))
        ++count;
    EXPECT_EQ(count, 5u) << pictures;
    ASSERT_EQ(store["dataList"].size(), 3u);
    // Shipped times are shifted by `shippedHistoryDays`, so the expected time goes through the
    // same `ShippedHistory::moved`.
    EXPECT_EQ(store["dataList"][0]["time"], ShippedHistory::moved("2016-08-02 12:00", api.shippedHistoryDays()));
}

TEST(RatingRoutesServerTest, AvatarsAndAlbumPicturesAreServedAsPictures)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result answer = client.Get("/pmq/app/v3/getStoreDetailInfo?storeId=1001");
    ASSERT_TRUE(answer);
    const SampleApi::Json data = SampleApi::Json::parse(answer->body)["data"];
    std::vector<std::string> urls;
    std::string pictures = data["imageURL"];
    // The loop runs while `from <= size`, so the last piece is pushed even when empty. "a|b"
    // yields "a" and "b", and an empty string yields one empty piece, which is skipped below.
    for (std::size_t from = 0, bar = 0; from <= pictures.size(); from = bar + 1) {
        bar = pictures.find('|', from);
        if (bar == std::string::npos)
            bar = pictures.size();
        urls.push_back(pictures.substr(from, bar - from));
    }
    for (const auto &rating : data["dataList"])
        urls.push_back(rating["imageURL"]);
    urls.push_back(server.baseAddress() + "/static/avatars/default.png");
    for (const std::string &url : urls) {
        if (url.empty())
            continue;
        ASSERT_EQ(url.rfind(server.baseAddress(), 0), 0u) << url;
        // The client was built on host and port, so only the path after the base address is
        // requested.
        const httplib::Result picture = client.Get(url.substr(server.baseAddress().size()));
        ASSERT_TRUE(picture) << url;
        EXPECT_EQ(picture->status, 200) << url;
        EXPECT_EQ(picture->get_header_value("Content-Type").rfind("image/", 0), 0u) << url;
        // More than 500 bytes rules out an empty or placeholder body.
        EXPECT_GT(picture->body.size(), 500u) << url;
    }
    server.stop();
}

/*
 * Runs SampleApi's store, deal, payment and favourite routes against the default sample data, with
 * a fresh api for each test. The StoreRoutesTest fixture signs in and asks for store or deal
 * pages, adding a sessionId only when one is given. SoldFigureTest reads the four "num" figures of
 * store 1001 before and after each sale in its table and compares the difference. Another test
 * buys through one SampleApi on a database file, then opens a second api on that same file.
 * FavouriteToggleRoutesTest runs each check once for a store and once for a deal, and a last test
 * calls Favourites directly over its own SampleDatabase.
 */
#include "Favourites.h"
#include "PaymentRoutes.h"
#include "SampleApi.h"
#include "SampleDatabase.h"
#include "SampleServer.h"
#include "StoreRoutes.h"
#include "RatingRoutes.h"
#include "sampleserver/support/SampleAccount.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

namespace {

using SampleAccount::kPasswordMd5;

using Json = SampleApi::Json;

const char kUser[] = "pmq_sample";

class StoreRoutesTest : public ::testing::Test
{
protected:
    StoreRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    std::string signIn(const std::string &phone = "13800138000")
    {
        const Json answer = api.handle("getUserLogin", {{"userName", phone}, {"userPassword", kPasswordMd5}});
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }
    Json store(const std::string &id, const std::string &session = std::string())
    {
        // With no session the page is asked for signed out.
        SampleApi::Args args{{"storeId", id}};
        if (!session.empty())
            args["sessionId"] = session;
        return api.handle("getStoreDetailInfo", args);
    }
    Json deal(const std::string &id, const std::string &session = std::string())
    {
        SampleApi::Args args{{"commodityId", id}};
        if (!session.empty())
            args["sessionId"] = session;
        return api.handle("getCommodityDetailInfo", args);
    }
    static const Json *dealOf(const Json &store, const std::string &id)
    {
        for (const Json &deal : store["data"]["commodityList"]) {
            if (deal.value("commodityId", std::string()) == id)
                return &deal;
        }
        return nullptr;
    }

    SampleApi api;
};

// What the newcomer sees on 老沂蒙火锅's page: its hours and price, its own picture and its album,
// three deals and its newest ratings, each with an avatar.
TEST_F(StoreRoutesTest, StoreDetailCarriesPicturesDealsAndRatedAvatars)
{
    const Json answer = store("1001");
    ASSERT_EQ(answer["success"], "0");
    const Json &data = answer["data"];
    EXPECT_EQ(data["storeName"], "老沂蒙火锅");
    EXPECT_EQ(data["time"], "09:00-22:00");
    EXPECT_EQ(data["price"], "88");
    const std::string pictures = data["imageURL"];
    // rfind(prefix, 0) == 0 is a starts-with test: the store's own picture comes first in the
    // '|'-joined list, then the album's.
    EXPECT_EQ(pictures.rfind("{host}/static/stores/1001.jpg|{host}/static/album/", 0), 0u) << pictures;
    EXPECT_EQ(data["commodityList"].size(), 3u);
    // The page lists at most kLatestRatings ratings, and store 1001 has enough to fill them.
    ASSERT_EQ(data["dataList"].size(), StoreRoutes::kLatestRatings);
    for (const Json &rating : data["dataList"]) {
        EXPECT_FALSE(rating.value("nickName", std::string()).empty());
        EXPECT_FALSE(rating.value("imageURL", std::string()).empty());
        EXPECT_FALSE(rating.value("star", std::string()).empty());
    }
    EXPECT_EQ(data["favorite"], "1");
    EXPECT_EQ(data["isFirst"], "0");
    EXPECT_EQ(store("9999")["success"], "1");
}

// The count beside "用户评论" is the number of ratings "查看更多评论" then lists under its three tabs.
TEST_F(StoreRoutesTest, TheRatingCountIsTheNumberOfTheStoresRatings)
{
    // A limit of 1000 fetches them all, and there must be more than a page shows, so starNum is
    // shown to be the full count.
    const std::size_t rated = api.ratings().latestRatings("1001", 1000).size();
    ASSERT_GT(rated, StoreRoutes::kLatestRatings);
    EXPECT_EQ(store("1001")["data"]["starNum"], std::to_string(rated));
}

// Store 1001's three deals cover the three bodies a deal page can show, and every picture they
// name is one the server has.
TEST_F(StoreRoutesTest, Store1001DealsCoverThePictureBuiltAndTextBodies)
{
    const Json answer = store("1001");
    // The deals are told apart by body: 10011 built from rules and packages, 10012 from text, and
    // 10013 only a picture, with hasImage "0".
    const Json *built = dealOf(answer, "10011");
    const Json *text = dealOf(answer, "10012");
    const Json *picture = dealOf(answer, "10013");
    ASSERT_TRUE(built && text && picture);

    EXPECT_NE((*built)["hasImage"], "0");
    EXPECT_FALSE((*built)["ruleList"].empty());
    ASSERT_EQ((*built)["taocanList"].size(), 2u);
    EXPECT_EQ((*built)["taocanList"][0]["title"], "") << "one package without a title";
    EXPECT_FALSE((*built)["taocanList"][0]["contentList"].empty());
    EXPECT_TRUE((*built)["taocanList"][1]["contentList"].empty()) << "one package without items";
    EXPECT_FALSE((*built)["remarkList"].empty());
    EXPECT_FALSE((*built).value("date", std::string()).empty());
    EXPECT_FALSE((*built).value("time", std::string()).empty());

    EXPECT_NE((*text)["hasImage"], "0");
    // The text body leaves the ruleList key out altogether, not just empty.
    EXPECT_FALSE(text->contains("ruleList"));
    EXPECT_FALSE((*text).value("content", std::string()).empty());

    EXPECT_EQ((*picture)["hasImage"], "0");
    const std::filesystem::path pictures = SampleServer::defaultStaticDir();
    const std::string prefix = "{host}/static/";
    // Each non-empty URL must start with "{host}/static/" and name a file:
    // "{host}/static/stores/1001.jpg" maps to <static dir>/stores/1001.jpg.
    for (const Json *deal : {built, text, picture}) {
        for (const char *key : {"imageURL", "descImage"}) {
            const std::string url = deal->value(key, std::string());
            if (url.empty())
                continue;
            ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
            EXPECT_TRUE(std::filesystem::is_regular_file(pictures / url.substr(prefix.size()))) << url;
        }
    }
}

// The edge cases the store page has to show: no phone, no point on the map, nothing to buy or rate.
TEST_F(StoreRoutesTest, SampleHasAStoreWithoutPhoneOneWithoutPointAndOneWithoutDealsOrRatings)
{
    // One store each with no phone, no coordinate, and neither deals nor ratings.
    EXPECT_EQ(store("1036")["data"]["phone"], "");
    EXPECT_EQ(store("2007")["data"]["coordinate"], "");
    const Json empty = store("1031")["data"];
    EXPECT_TRUE(empty["commodityList"].empty());
    EXPECT_TRUE(empty["dataList"].empty());
}

TEST_F(StoreRoutesTest, DealDetailCarriesItsStoreAndTheFirstOrderFlag)
{
    const Json answer = deal("10012");
    ASSERT_EQ(answer["success"], "0");
    EXPECT_EQ(answer["data"]["storeName"], "老沂蒙火锅");
    EXPECT_EQ(answer["data"]["storePhone"], "0539-8100100");
    EXPECT_EQ(answer["data"]["storeAddress"], "临沂市沂蒙路10号");
    EXPECT_EQ(answer["data"]["isFirst"], "0");
    const std::string session = signIn();
    // Signed in, "isFirst" turns "1" for the sample user: "1" means the regular price, "0" the
    // first-order price.
    EXPECT_EQ(deal("10012", session)["data"]["isFirst"], "1") << "the sample user's older deal orders ended its first-order price";
    EXPECT_EQ(deal("99999")["success"], "1");
}

// A user who has paid a deal order pays the regular price, on the store page and on the deal page;
// one who has bought nothing yet is offered the first-order price there.
TEST_F(StoreRoutesTest, APaidDealOrderEndsTheFirstOrderPrice)
{
    // This account has bought nothing, so both pages and the deal row on the store page offer the
    // first-order price.
    const std::string newcomer = signIn("13605390618");
    ASSERT_FALSE(newcomer.empty());
    EXPECT_EQ(deal("10011", newcomer)["data"]["isFirst"], "0");
    EXPECT_EQ(store("1001", newcomer)["data"]["isFirst"], "0");
    EXPECT_EQ((*dealOf(store("1001", newcomer), "10013"))["isFirst"], "0");

    const std::string session = signIn();
    // Paying from the balance completes at once, so the flag can be read right after.
    const Json paid = api.handle("postPayForActivity", {{"sessionId", session}, {"totalFee", "990"}, {"accountType", "3"},
                                                        {"useBalance", "true"}, {"storeId", "1001"}, {"activityId", "10011"},
                                                        {"activityCount", "1"}, {"isFirstOrder", "0"}});
    ASSERT_EQ(paid["success"], "0") << paid.dump();
    EXPECT_EQ(deal("10011", session)["data"]["isFirst"], "1");
    EXPECT_EQ(store("1001", session)["data"]["isFirst"], "1");
    EXPECT_EQ((*dealOf(store("1001", session), "10013"))["isFirst"], "1");
}

// The "已售N份" figures of store 1001 and its deals 10011 and 10012, as their pages read them.
struct SoldFigures
{
    // Each field counts units sold, as the matching page's "num" reads.
    long long store = 0;
    long long bought = 0; // deal 10011 on the store page
    long long other = 0;  // deal 10012 on the store page
    long long dealPage = 0; // deal 10011 on its own page

    // Subtracts field by field, so a test compares growth, not absolute figures.
    SoldFigures operator-(const SoldFigures &before) const
    {
        return {store - before.store, bought - before.bought, other - before.other, dealPage - before.dealPage};
    }
    // The defaulted == compares all four fields in order.
    bool operator==(const SoldFigures &) const = default;
};

// gtest calls this to print the figures when an expectation on them fails.
void PrintTo(const SoldFigures &f, std::ostream *os)
{
    *os << "store " << f.store << ", deal " << f.bought << " (its page " << f.dealPage << "), other deal " << f.other;
}

// What a purchase of store 1001 is, how it ends, and how much it adds to the figures.
struct Sale
{
    const char *name;
    const char *path;        // the prepare route
    const char *accountType; // "3" the balance, "2" UnionPay
    const char *count;       // units of deal 10011 ("" for a store payment)
    const char *notice;      // the UnionPay sheet's result ("" for none)
    // Set when the order is refunded after payment, which must take back what it added.
    bool refunded;
    // The expected difference {store, bought, other, dealPage}.
    SoldFigures grown;
};

void PrintTo(const Sale &row, std::ostream *os)
{
    *os << row.name;
}

class SoldFigureTest : public StoreRoutesTest, public ::testing::WithParamInterface<Sale>
{
protected:
    // A missing "num" reads as "-1" and parses to -1, so a figure that is absent shows up in the
    // difference.
    SoldFigures figures()
    {
        const Json page = store("1001");
        const auto num = [](const Json &record) { return std::stoll(record.value("num", std::string("-1"))); };
        // dealOf is dereferenced without a check, so deals 10011 and 10012 must be on store 1001's
        // page.
        return {num(page["data"]), num(*dealOf(page, "10011")), num(*dealOf(page, "10012")), num(deal("10011")["data"])};
    }
};

TEST_P(SoldFigureTest, GrowsByTheUnitsOfWhatWasPaid)
{
    const Sale &c = GetParam();
    const std::string session = signIn();
    const SoldFigures before = figures();
    // The store page and the deal page must agree on deal 10011 before anything is bought.
    ASSERT_EQ(before.bought, before.dealPage);
    // A deal sale has a non-empty count; "" has '\0' as its first char.
    const bool deal = *c.count;
    SampleApi::Args args = {{"sessionId", session}, {"accountType", c.accountType}, {"useBalance", "false"}, {"storeId", "1001"}};
    if (deal)
        args.insert({{"activityId", "10011"}, {"activityCount", c.count}, {"totalFee", std::to_string(990 * std::stoll(c.count))}});
    else
        args["totalFee"] = "3600";
    const Json prepared = api.handle(c.path, args);
    ASSERT_EQ(prepared["success"], "0") << prepared.dump();
    // With UnionPay, preparing only opens the payment; the notice with its prepay_id and token
    // ends it. "cancel" or no notice at all leaves every figure as it was.
    if (*c.notice) {
        const Json notice = api.handle(PaymentRoutes::kNotifyRoute, {{"channel", "unionpay"},
                                                                     {"prepay_id", prepared["data"].value("prepay_id", std::string())},
                                                                     {PaymentRoutes::kTokenField, prepared["data"].value(PaymentRoutes::kTokenField, std::string())},
                                                                     {"result", c.notice}});
        ASSERT_EQ(notice["success"], "0") << notice.dump();
    }
    if (c.refunded) {
        // The refund takes the first of kUser's orders, so ordersOf must list the order just paid
        // first.
        const std::string orderId = api.orders().ordersOf(kUser).front().value("orderId", std::string());
        ASSERT_EQ(api.handle("postRefund", {{"sessionId", session}, {"orderId", orderId}})["success"], "0");
    }
    EXPECT_EQ(figures() - before, c.grown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoldFigureTest,
    ::testing::Values(Sale{"twoUnitsFromTheBalance", "postPayForActivity", "3", "2", "", false, {2, 2, 0, 2}},
                      Sale{"threeUnitsThroughUnionPay", "postPayForActivity", "2", "3", "success", false, {3, 3, 0, 3}},
                      Sale{"unitsOfACancelledPayment", "postPayForActivity", "2", "3", "cancel", false, {0, 0, 0, 0}},
                      Sale{"unitsPreparedAndNotYetPaid", "postPayForActivity", "2", "3", "", false, {0, 0, 0, 0}},
                      Sale{"unitsRefunded", "postPayForActivity", "3", "2", "", true, {0, 0, 0, 0}},
                      Sale{"aStorePaymentFromTheBalance", "postPayForStore", "3", "", "", false, {1, 0, 0, 0}},
                      Sale{"aStorePaymentThroughUnionPay", "postPayForStore", "2", "", "success", false, {1, 0, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// Every list a store shows in says what its page says it sold: the home's popular and
// recommended lists, the search and the favourites.
TEST_F(StoreRoutesTest, EveryListOfAStoreShowsItsGrownSoldFigure)
{
    const std::string session = signIn();
    // Walks up to 20 pages, stops at the first empty or non-array list, and returns store 1002's
    // "num". "not listed" makes a store that is missing fail the comparison.
    const auto soldOn = [&](const std::string &path, SampleApi::Args args) {
        for (int page = 1; page <= 20; ++page) {
            // args is taken by value, so the page number set here stays within one list.
            args["page"] = std::to_string(page);
            const Json answer = api.handle(path, args);
            const Json &rows = answer["data"]["dataList"];
            if (!rows.is_array() || rows.empty())
                break;
            for (const Json &row : rows) {
                if (row.value("storeId", std::string()) == "1002")
                    return row.value("num", std::string());
            }
        }
        return std::string("not listed");
    };
    const auto everyList = [&] {
        return std::vector<std::string>{soldOn("getPopularList", {{"area", "371200"}}), soldOn("getRecommendStore", {{"area", "371200"}}),
                                        soldOn("getSearchList", {{"keyword", "兰山自助烤肉城"}, {"area", "371200"}}),
                                        soldOn("getMyFavorite", {{"sessionId", session}})};
    };
    const std::string before = store("1002")["data"].value("num", std::string());
    // The favourites list is one of the four, so store 1002 must already be among the sample
    // user's favourites.
    ASSERT_EQ(everyList(), std::vector<std::string>(4, before));
    const Json paid = api.handle("postPayForStore", {{"sessionId", session}, {"accountType", "3"}, {"useBalance", "true"},
                                                     {"storeId", "1002"}, {"totalFee", "3600"}});
    ASSERT_EQ(paid["success"], "0") << paid.dump();
    const std::string after = store("1002")["data"].value("num", std::string());
    // A store payment adds one to the figure, whatever its amount.
    EXPECT_EQ(std::stoll(after), std::stoll(before) + 1);
    EXPECT_EQ(everyList(), std::vector<std::string>(4, after));
}

// The figures are the server's state: a restart on the same database keeps them grown.
TEST(SoldFigureAfterRestart, KeepsWhatWasBought)
{
    // The database file lives in a folder that is removed with its contents when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath(QStringLiteral("state.db")).toStdString();
    const auto figures = [](SampleApi &api) {
        const Json deal = api.handle("getCommodityDetailInfo", {{"commodityId", "10052"}})["data"];
        // Joins the store and deal figures as "store/deal", so one string comparison checks both.
        return api.handle("getStoreDetailInfo", {{"storeId", "1005"}})["data"].value("num", std::string()) + "/" + deal.value("num", std::string());
    };
    std::string grown;
    {
        // This api is destroyed at the end of the block, before the second one opens the same
        // file.
        SampleApi api(SampleServer::defaultDataDir(), file);
        const std::string before = figures(api);
        const Json login = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
        // Two 6-inch cakes of 好运来生日蛋糕 at ¥59 each.
        const Json paid = api.handle("postPayForActivity", {{"sessionId", login["data"].value("sessionId", std::string())}, {"totalFee", "11800"},
                                                            {"accountType", "3"}, {"storeId", "1005"}, {"activityId", "10052"}, {"activityCount", "2"}});
        // totalFee 11800 is two units of 5900, the ¥59 of the comment above in hundredths.
        ASSERT_EQ(paid["success"], "0") << paid.dump();
        grown = figures(api);
        ASSERT_NE(grown, before);
    }
    // A new SampleApi on the same file, seeded from the same sample data, must read back the grown
    // figures.
    SampleApi restarted(SampleServer::defaultDataDir(), file);
    EXPECT_EQ(figures(restarted), grown);
}

struct ToggleCase
{
    const char *name;
    // The toggle route, with the argument name for the id in `key`.
    const char *path;
    const char *key;
    const char *id;
    Favourites::Kind kind;
};

// Names the row in the test list.
void PrintTo(const ToggleCase &row, std::ostream *os)
{
    *os << row.name;
}

class FavouriteToggleRoutesTest : public StoreRoutesTest, public ::testing::WithParamInterface<ToggleCase>
{
protected:
    // Reads the flag from the store page or the deal page, depending on the kind.
    std::string flag(const std::string &session)
    {
        const ToggleCase &c = GetParam();
        if (c.kind == Favourites::Kind::Store)
            return store(c.id, session)["data"]["favorite"];
        return deal(c.id, session)["data"]["favorite"];
    }
    Json toggle(const std::string &session, const std::string &id)
    {
        // The id goes under the route's own key; the session is left out when empty, so the
        // unsigned case sends none.
        SampleApi::Args args{{GetParam().key, id}};
        if (!session.empty())
            args["sessionId"] = session;
        return api.handle(GetParam().path, args);
    }
};

// One request toggles; the flag follows for the signed-in user only and survives a new sign-in
// (the page opened again), and the favourites list holds it first.
TEST_P(FavouriteToggleRoutesTest, ToggleFlipsTheSignedInUsersFavourite)
{
    const ToggleCase &c = GetParam();
    const std::string session = signIn();
    // The sample user starts with this store or deal not a favourite; "0" means a favourite.
    EXPECT_EQ(flag(session), "1");
    ASSERT_EQ(toggle(session, c.id)["success"], "0");
    EXPECT_EQ(flag(session), "0");
    EXPECT_EQ(flag(std::string()), "1") << "signed out, nothing is a favourite";
    const std::string again = signIn();
    EXPECT_EQ(flag(again), "0") << "a favourite survives reopening";
    // The ids come back with the newest first, so the one just toggled on leads.
    const std::vector<std::string> collected = api.storeRoutes().favourites().ids(kUser, c.kind);
    ASSERT_FALSE(collected.empty());
    EXPECT_EQ(collected.front(), c.id) << "the one collected last comes first";
    ASSERT_EQ(toggle(again, c.id)["success"], "0");
    EXPECT_EQ(flag(again), "1");
    // Toggling again removes only that id.
    EXPECT_EQ(api.storeRoutes().favourites().ids(kUser, c.kind).size(), collected.size() - 1);
    EXPECT_FALSE(api.storeRoutes().favourites().contains(kUser, c.kind, c.id));
}

TEST_P(FavouriteToggleRoutesTest, ToggleNeedsALiveSessionAndAKnownId)
{
    const std::vector<std::string> before = api.storeRoutes().favourites().ids(kUser, GetParam().kind);
    // "2" answers a missing or unknown session, "1" an unknown id, and none of them changes the
    // list.
    EXPECT_EQ(toggle(std::string(), GetParam().id)["success"], "2");
    EXPECT_EQ(toggle("not-a-session", GetParam().id)["success"], "2");
    EXPECT_EQ(toggle(signIn(), "404")["success"], "1");
    EXPECT_EQ(api.storeRoutes().favourites().ids(kUser, GetParam().kind), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FavouriteToggleRoutesTest,
                         ::testing::Values(ToggleCase{"Store", "postBookmark", "storeId", "1001", Favourites::Kind::Store},
                                           ToggleCase{"Deal", "postCollectCommodity", "commodityId", "10013", Favourites::Kind::Deal}),
                         [](const ::testing::TestParamInfo<ToggleCase> &info) { return std::string(info.param.name); });

TEST(FavouritesTest, TheOneCollectedLastComesFirst)
{
    // A database of its own, initialised with an empty callback, keeps this test clear of the
    // sample data.
    SampleDatabase database;
    database.initialise([] {});
    Favourites favourites(database);
    // toggle returns true when it adds an id and false when it removes one, per user and per kind.
    EXPECT_TRUE(favourites.toggle("a", Favourites::Kind::Store, "1"));
    EXPECT_TRUE(favourites.toggle("a", Favourites::Kind::Store, "2"));
    EXPECT_TRUE(favourites.toggle("b", Favourites::Kind::Store, "3"));
    EXPECT_EQ(favourites.ids("a", Favourites::Kind::Store), (std::vector<std::string>{"2", "1"}));
    EXPECT_FALSE(favourites.toggle("a", Favourites::Kind::Store, "2"));
    EXPECT_EQ(favourites.ids("a", Favourites::Kind::Store), std::vector<std::string>{"1"});
    EXPECT_FALSE(favourites.contains("a", Favourites::Kind::Deal, "1")) << "stores and deals are kept apart";
}

} // namespace

/*
 * Loads the sample data JSON files and two static help pages from the server's default
 * directories, then checks that they agree with each other the way a user would see them. Each
 * file is parsed with exceptions turned off, so a missing or malformed file becomes a discarded
 * value that SetUp rejects. SetUp then indexes stores, deals and user profiles as pointers into
 * the const members. The tests join records across files through these maps and the helpers
 * ratingsOf, ordersOf and contactsOf. All money is compared in whole fen through fenOf, so no
 * floating-point sum decides a price check.
 */
#include "SampleServer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The sample data is one city's server as a user meets it: what a store's row says matches its
// page, a deal's items add up to its original price, an order costs what its deal cost, a rated
// order's rating is on the store's page, the balance is what the fund records add up to, and every
// record names a store, deal, order or contact that exists.
namespace {

using Json = nlohmann::json;

Json readData(const char *name)
{
    std::ifstream in(SampleServer::defaultDataDir() / name);
    // With allow_exceptions set to false, an unreadable file or bad JSON gives a discarded value
    // instead of throwing.
    return Json::parse(in, nullptr, false);
}

std::string readStatic(const char *path)
{
    // If the file cannot be opened, nothing is streamed and the result is empty, which the
    // help-page test asserts against.
    std::ifstream in(SampleServer::defaultStaticDir() / path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string text(const Json &object, const char *key)
{
    // A non-object, a missing key or a non-string value all give an empty string; callers that
    // pass the result to stod or stoll then throw rather than read a number.
    return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

// Whole fen from a yuan text ("9.9", "24.80"); -1 when it is not one.
long long fenOf(const std::string &yuan)
{
    // The pattern is whole yuan with an optional one- or two-digit fraction. "9.9" gives cents
    // "9", padded to "90", so 990; "24.80" gives 2480; "12" gives empty cents, padded to "00", so
    // 1200; "9.999" or "-1" does not match and gives -1.
    static const std::regex form(R"((\d+)(?:\.(\d{1,2}))?)");
    std::smatch parts;
    if (!std::regex_match(yuan, parts, form))
        return -1;
    std::string cents = parts[2].str();
    cents.resize(2, '0');
    return std::stoll(parts[1].str()) * 100 + std::stoll(cents);
}

class SampleDataConsistencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const Json *file : {&stores, &ratingsFile, &orders, &users, &wallet, &userCentre, &contacts}) {
            // An ASSERT in SetUp ends the test before the indexing below can read a discarded
            // value.
            ASSERT_FALSE(file->is_discarded());
        }
        for (const Json &entry : stores) {
            const Json &store = entry["store"];
            // The whole entry is indexed, not just its "store", because ratingsOf reads the
            // "comments" next to it. A repeated storeId would replace the earlier entry.
            storeById[text(store, "storeId")] = &entry;
            if (store.contains("commodityList")) {
                for (const Json &deal : store["commodityList"])
                    dealById[text(deal, "commodityId")] = &deal;
            }
        }
        for (const Json &user : users)
            profileOf[text(user["profile"], "userName")] = &user["profile"];
    }

    // The ratings a store's page lists: those shipped with the store and those users wrote.
    std::vector<Json> ratingsOf(const std::string &storeId) const
    {
        std::vector<Json> all;
        // at() throws for a store id that is not indexed. Shipped comments come first, then those
        // from ratings.json, which is keyed by store id.
        const Json &entry = *storeById.at(storeId);
        for (const Json &rating : entry.value("comments", Json::array()))
            all.push_back(rating);
        if (ratingsFile.contains(storeId)) {
            for (const Json &rating : ratingsFile[storeId])
                all.push_back(rating);
        }
        return all;
    }

    std::vector<const Json *> ordersOf(const std::string &userName) const
    {
        std::vector<const Json *> found;
        // A linear scan that keeps file order; every order whose userName matches is returned.
        for (const Json &order : orders) {
            if (text(order, "userName") == userName)
                found.push_back(&order);
        }
        return found;
    }

    // The names of the people `userName` invited and those they invited, with when each joined.
    std::map<std::string, std::string> contactsOf(const std::string &userName) const
    {
        // The map covers two levels, the user's contacts and each contact's invitees, keyed by
        // name. A repeated name keeps the time seen last, and an unknown user gives an empty map.
        std::map<std::string, std::string> joined;
        const Json &all = contacts["contacts"];
        if (!all.contains(userName))
            return joined;
        for (const Json &contact : all[userName]) {
            joined[text(contact, "name")] = text(contact, "time");
            for (const Json &invitee : contact.value("invitees", Json::array()))
                joined[text(invitee, "name")] = text(invitee, "time");
        }
        return joined;
    }

    // These are initialised at construction, before SetUp runs, and are never changed afterwards,
    // so the pointers in the three maps below stay valid.
    const Json stores = readData("stores.json");
    const Json ratingsFile = readData("ratings.json");
    const Json orders = readData("orders.json");
    const Json users = readData("users.json");
    const Json wallet = readData("wallet.json");
    const Json userCentre = readData("usercentre.json");
    const Json contacts = readData("contacts.json");
    std::map<std::string, const Json *> storeById;
    std::map<std::string, const Json *> dealById;
    std::map<std::string, const Json *> profileOf;
};

} // namespace

// The row's "%@评价", the page's "%@条评论" and the stars are the store's listed ratings.
TEST_F(SampleDataConsistencyTest, AStoresRatingCountsAndStarsAreThoseOfTheRatingsItsPageLists)
{
    for (const auto &[storeId, entry] : storeById) {
        const Json &store = (*entry)["store"];
        const std::vector<Json> ratings = ratingsOf(storeId);
        const std::string count = std::to_string(ratings.size());
        // mark and starNum must both equal the count of listed ratings.
        EXPECT_EQ(text(store, "mark"), count) << storeId;
        EXPECT_EQ(text(store, "starNum"), count) << storeId;
        double sum = 0;
        for (const Json &rating : ratings)
            sum += std::stod(text(rating, "star"));
        const double average = ratings.empty() ? 0 : sum / double(ratings.size());
        // The 0.051 tolerance lets a one-decimal star pass: an average of 4.25 shown as 4.3
        // differs by 0.05. A store with no ratings must show 0.
        EXPECT_NEAR(std::stod(text(store, "star")), average, 0.051) << storeId;
        // A store's sales count must be at least its number of ratings.
        EXPECT_LE(ratings.size(), std::stoull(text(store, "num"))) << storeId << ": a rating comes from a sale";
    }
}

TEST_F(SampleDataConsistencyTest, ADealsFiguresAgreeWithItsItemsAndItsStore)
{
    // An item price is a yuan amount followed by the yuan sign, for example "30元". The captured
    // amount goes through fenOf.
    static const std::regex itemPrice(R"((\d+(?:\.\d{1,2})?)元)");
    for (const auto &[storeId, entry] : storeById) {
        const Json &store = (*entry)["store"];
        long long sold = 0;
        for (const Json &deal : store.value("commodityList", Json::array())) {
            const std::string id = text(deal, "commodityId");
            EXPECT_EQ(text(deal, "storeId"), storeId) << id;
            EXPECT_EQ(text(deal, "storeName"), text(store, "storeName")) << id;
            EXPECT_EQ(text(deal, "storePhone"), text(store, "phone")) << id;
            EXPECT_EQ(text(deal, "storeAddress"), text(store, "address")) << id;
            const long long now = fenOf(text(deal, "nowPrice"));
            const long long first = fenOf(text(deal, "firstPrice"));
            const long long original = fenOf(text(deal, "price"));
            EXPECT_GT(now, 0) << id;
            // The first-order price may not exceed the deal price, and the deal price must be
            // below the original price.
            EXPECT_LE(first, now) << id;
            EXPECT_LT(now, original) << id << ": the deal price is below the original price";
            long long items = 0;
            bool allPriced = true;
            std::size_t count = 0;
            for (const Json &package : deal.value("taocanList", Json::array())) {
                for (const Json &item : package.value("contentList", Json::array())) {
                    std::smatch price;
                    const std::string shown = text(item, "price");
                    ++count;
                    // Items "30元" and "18.5元" add 3000 + 1850 = 4850 fen. A price in any other
                    // form clears allPriced, and the sum check is then skipped for that deal.
                    if (std::regex_match(shown, price, itemPrice))
                        items += fenOf(price[1].str());
                    else
                        allPriced = false;
                }
            }
            if (count > 0 && allPriced) {
                EXPECT_EQ(original, items) << id << ": the original price is what its items cost";
            }
            // The store's num must be at least the sum of its deals' num.
            sold += std::stoll(text(deal, "num"));
        }
        EXPECT_GE(std::stoll(text(store, "num")), sold) << storeId << ": the store's sales include its deals'";
    }
}

// An order costs its deal's price per unit; a user's first deal order had the first-order price on
// its first unit. The row shows "price" as the total, the detail "totalPrices".
TEST_F(SampleDataConsistencyTest, AnOrderCostsWhatItsDealCostAndNamesItsStoreAndDeal)
{
    ASSERT_FALSE(orders.empty());
    std::map<std::string, const Json *> firstDealOrder;
    for (const Json &order : orders) {
        // operator[] creates a null entry for every user, so users without deal orders map to
        // nullptr. Times are compared as text, so their text order must be their time order.
        const Json *&first = firstDealOrder[text(order, "userName")];
        if (text(order, "orderType") == "1" && (!first || text(order, "time") < text(*first, "time")))
            first = &order;
    }
    std::set<std::string> ids;
    for (const Json &order : orders) {
        const std::string id = text(order, "orderId");
        // insert() returns false for an id that was already seen, so a duplicate order id fails
        // here.
        EXPECT_TRUE(ids.insert(id).second) << id << " twice";
        ASSERT_TRUE(profileOf.count(text(order, "userName"))) << id;
        ASSERT_TRUE(storeById.count(text(order, "storeId"))) << id;
        const Json &store = (*storeById[text(order, "storeId")])["store"];
        EXPECT_EQ(text(order, "storeName"), text(store, "storeName")) << id;
        EXPECT_EQ(text(order, "phone"), text(*profileOf[text(order, "userName")], "phone")) << id << ": the buyer's mobile";
        EXPECT_EQ(text(order, "price"), text(order, "totalPrices")) << id;
        const long long total = fenOf(text(order, "totalPrices"));
        EXPECT_GT(total, 0) << id;
        // Orders that are not deal orders get only the checks above.
        if (text(order, "orderType") != "1")
            continue;
        ASSERT_TRUE(dealById.count(text(order, "commodityId"))) << id;
        const Json &deal = *dealById[text(order, "commodityId")];
        EXPECT_EQ(text(deal, "storeId"), text(order, "storeId")) << id;
        EXPECT_EQ(text(order, "name"), text(deal, "name")) << id;
        const long long units = std::stoll(text(order, "number"));
        const bool first = firstDealOrder[text(order, "userName")] == &order;
        // With firstPrice 9.9, nowPrice 19.9 and 3 units, a user's first deal order costs 990 + 2
        // × 1990 = 4970 fen, and any later order costs 3 × 1990 = 5970.
        const long long expected = first ? fenOf(text(deal, "firstPrice")) + (units - 1) * fenOf(text(deal, "nowPrice"))
                                         : units * fenOf(text(deal, "nowPrice"));
        EXPECT_EQ(total, expected) << id << (first ? " (the user's first deal order)" : "");
    }
}

// A rated order's rating is on its store's page and among its writer's own ratings, with the same
// stars; a rating that names an order names a rated order of its writer.
TEST_F(SampleDataConsistencyTest, ARatedOrdersRatingIsOnItsStoresPageAndNoOtherOwnRatingIs)
{
    std::size_t ratedOrders = 0;
    for (const Json &order : orders) {
        const std::string id = text(order, "orderId");
        // An order counts as rated when its star is not "0", and that must agree with its
        // isComment flag.
        const bool rated = text(order, "star") != "0";
        EXPECT_EQ(rated, text(order, "isComment") == "1") << id;
        if (!rated)
            continue;
        ++ratedOrders;
        EXPECT_EQ(text(order, "status"), "4") << id << ": only a used order is rated";
        std::size_t found = 0;
        // Exactly one rating on the store's page may name this order. It must have the order's
        // writer and stars, and a time no earlier than the order's.
        for (const Json &rating : ratingsOf(text(order, "storeId"))) {
            if (text(rating, "orderId") != id)
                continue;
            ++found;
            EXPECT_EQ(text(rating, "userName"), text(order, "userName")) << id;
            EXPECT_EQ(text(rating, "star"), text(order, "star")) << id;
            EXPECT_GE(text(rating, "time"), text(order, "time")) << id;
        }
        EXPECT_EQ(found, 1u) << id;
    }
    EXPECT_GT(ratedOrders, 0u);
    std::set<std::string> orderIds;
    for (const Json &order : orders)
        orderIds.insert(text(order, "orderId"));
    for (const auto &[storeId, entry] : storeById) {
        for (const Json &rating : ratingsOf(storeId)) {
            // A rating names an order only if it also names a user, and any order it names must
            // exist.
            EXPECT_EQ(rating.contains("orderId"), rating.contains("userName")) << rating.dump();
            if (rating.contains("orderId")) {
                EXPECT_TRUE(orderIds.count(text(rating, "orderId"))) << rating.dump();
            }
            const std::string star = text(rating, "star");
            // Every rating's stars must lie between 1 and 5.
            EXPECT_TRUE(std::stod(star) >= 1 && std::stod(star) <= 5) << rating.dump();
        }
    }
    // Own ratings that no store page shows would contradict the pages.
    for (const auto &[userName, remarks] : userCentre["remarks"].items())
        EXPECT_TRUE(remarks.empty()) << userName;
}

// The balance is what the fund records add up to, in the order they happened, never below zero;
// each record of a payment, refund or rebate names what it came from.
TEST_F(SampleDataConsistencyTest, TheBalanceIsTheSumOfTheFundRecordsAndEachRecordNamesItsOrigin)
{
    // Records are stable-sorted by time text, so records with equal times keep their file order.
    // Each record's price, in fen, is added to a running balance that must never drop below zero.
    for (const auto &[userName, profile] : profileOf) {
        std::vector<Json> funds;
        if (wallet["funds"].contains(userName))
            funds = wallet["funds"][userName].get<std::vector<Json>>();
        std::vector<Json> rebates;
        if (wallet["rebates"].contains(userName))
            rebates = wallet["rebates"][userName].get<std::vector<Json>>();
        std::stable_sort(funds.begin(), funds.end(), [](const Json &a, const Json &b) { return text(a, "time") < text(b, "time"); });
        long long balance = 0;
        std::set<std::string> paidFromBalance;
        const std::vector<const Json *> own = ordersOf(userName);
        const std::map<std::string, std::string> invited = contactsOf(userName);
        std::size_t rebateRecords = 0;
        for (const Json &record : funds) {
            const std::string status = text(record, "status");
            const std::string comment = text(record, "comment");
            const long long price = std::stoll(text(record, "price"));
            balance += price;
            EXPECT_GE(balance, 0) << userName << " at " << text(record, "time");
            EXPECT_EQ(text(record, "type"), "0");
            // A balance payment is matched to the user's order by name and time. Its negative
            // amount must equal the order's total, and the order is remembered as paid from the
            // balance.
            if (status == "余额支付") {
                const auto order = std::find_if(own.begin(), own.end(), [&](const Json *o) {
                    return text(*o, "name") == comment && text(*o, "time") == text(record, "time");
                });
                ASSERT_NE(order, own.end()) << record.dump();
                EXPECT_EQ(-price, fenOf(text(**order, "totalPrices"))) << record.dump();
                paidFromBalance.insert(text(**order, "orderId"));
            } else if (status == "退款") {
                // The balance's share of a refund goes back to the balance.
                const auto order = std::find_if(own.begin(), own.end(), [&](const Json *o) {
                    // A refund is matched by the order name plus the refund suffix. Its order must
                    // already have been paid from the balance earlier in time order, must have
                    // status "3", and gives back its whole total.
                    return comment == text(*o, "name") + "退款至余额" && paidFromBalance.count(text(*o, "orderId"));
                });
                ASSERT_NE(order, own.end()) << record.dump();
                EXPECT_EQ(text(**order, "status"), "3") << record.dump();
                EXPECT_EQ(price, fenOf(text(**order, "totalPrices"))) << record.dump();
            } else if (status == "返利入账") {
                ++rebateRecords;
                // A rebate record must match one rebate by the nickname with its suffix, by time,
                // and by the price text exactly as written.
                const auto rebate = std::find_if(rebates.begin(), rebates.end(), [&](const Json &r) {
                    return text(r, "nickName") + "的返利" == comment && text(r, "time") == text(record, "time")
                           && text(r, "price") == text(record, "price");
                });
                EXPECT_NE(rebate, rebates.end()) << record.dump();
            } else if (status == "提现") {
                // A withdrawal needs a card; a bankCardNum of "0" counts as having no card.
                EXPECT_NE(text(*profile, "bankCardNum"), "0") << userName << " withdrew without a card: " << record.dump();
            } else {
                // A record of any other status must add money to the balance.
                EXPECT_GT(price, 0) << record.dump();
            }
        }
        EXPECT_EQ(balance, std::stoll(text(*profile, "balance"))) << userName;
        // Each rebate must appear as exactly one rebate record, and must come later than the
        // joining time of the contact it names.
        EXPECT_EQ(rebateRecords, rebates.size()) << userName << ": each rebate entered the balance once";
        for (const Json &rebate : rebates) {
            const auto contact = invited.find(text(rebate, "nickName"));
            ASSERT_NE(contact, invited.end()) << rebate.dump();
            EXPECT_GT(text(rebate, "time"), contact->second) << rebate.dump() << ": a rebate follows the contact's joining";
        }
    }
}

// A message quoting a name “…” quotes a store, deal or contact of the sample; a user without a card
// is told of no card.
TEST_F(SampleDataConsistencyTest, MessagesNameWhatExistsAndNoCardAUserNeverHad)
{
    // Quoted names may be any store name or deal name, or a contact of the message's own user.
    std::set<std::string> names;
    for (const auto &[storeId, entry] : storeById)
        names.insert(text((*entry)["store"], "storeName"));
    for (const auto &[dealId, deal] : dealById)
        names.insert(text(*deal, "name"));
    // The curly quotes are multi-byte UTF-8 texts, so their sizes, not 1, are used to cut out the
    // quoted name.
    const std::string open = "“", close = "”";
    for (const auto &[userName, messages] : userCentre["messages"].items()) {
        const std::map<std::string, std::string> invited = contactsOf(userName);
        // A user with no profile also counts as having no card.
        const bool hasCard = profileOf.count(userName) && text(*profileOf[userName], "bankCardNum") != "0";
        for (const Json &message : messages) {
            const std::string content = text(message, "content");
            // The search restarts one byte past each opening quote and takes the text up to the
            // next closing quote; a missing closing quote fails the test.
            for (std::size_t at = content.find(open); at != std::string::npos; at = content.find(open, at + 1)) {
                const std::size_t end = content.find(close, at);
                ASSERT_NE(end, std::string::npos) << content;
                const std::string quoted = content.substr(at + open.size(), end - at - open.size());
                // Titles of the platform's own pages and activities are quoted too.
                if (quoted == "邻里实惠季" || quoted == "我家附近的好店" || quoted == "返利明细" || quoted == "关于我们")
                    continue;
                EXPECT_TRUE(names.count(quoted) || invited.count(quoted)) << quoted << " in " << content;
            }
            if (!hasCard) {
                // For a user without a card, no message may contain the card-number wording.
                EXPECT_EQ(content.find("尾号"), std::string::npos) << userName << ": " << content;
            }
        }
    }
}

TEST_F(SampleDataConsistencyTest, FavouritesNameStoresAndDealsThatExist)
{
    for (const auto &[userName, favourites] : userCentre["favourites"].items()) {
        for (const Json &id : favourites.value("stores", Json::array()))
            EXPECT_TRUE(storeById.count(id.get<std::string>())) << userName << " " << id;
        for (const Json &id : favourites.value("deals", Json::array()))
            EXPECT_TRUE(dealById.count(id.get<std::string>())) << userName << " " << id;
    }
}

// The agreement and the questions page say where a refund goes as the server does it: the
// balance's share back to the balance, a payment channel's share back to that channel.
TEST_F(SampleDataConsistencyTest, TheHelpPagesSayARefundsBalanceShareGoesToTheBalance)
{
    // Both help pages must be readable and must contain both refund phrases.
    for (const char *page : {"help/usersAgreement.html", "help/askedQuestions.html"}) {
        const std::string html = readStatic(page);
        ASSERT_FALSE(html.empty()) << page;
        EXPECT_NE(html.find("余额支付的部分退回账户余额"), std::string::npos) << page;
        EXPECT_NE(html.find("原路退回"), std::string::npos) << page;
    }
}

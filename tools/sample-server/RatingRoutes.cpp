/*
 * Builds each store's sample ratings once, from the stores' comments and the ratings file, tags
 * each rating with its store id and name, and sorts every list newest first. The routes then read
 * a store's ratings by putting the database's user-written rows, the last first, ahead of those
 * sample lists. Listing counts all three star classes and cuts one page of the class asked for.
 * Posting checks the order's owner, its state and the content, then stores the rating and marks
 * the order rated. forClient strips the author's account name and order id from whatever is
 * answered.
 */
#include "RatingRoutes.h"

#include "SampleApi.h"
#include "SampleDatabase.h"

#include <algorithm>
#include <cctype>

namespace {

// A rater without an avatar of their own shows the server's default one.
const char kDefaultAvatar[] = "{host}/static/avatars/default.png";

// A rating without "time" compares as "" and so sorts after every dated one.
bool newerFirst(const RatingRoutes::Json &a, const RatingRoutes::Json &b)
{
    // Times are "yyyy-MM-dd HH:mm" texts, so comparing the texts compares the times.
    return a.value("time", std::string()) > b.value("time", std::string());
}

bool isWholeStar(const std::string &star)
{
    // Exactly one digit from 1 to 5: "4.5", "05" and "" are refused here, though starClass also
    // reads fractional stars from the sample data.
    return star.size() == 1 && star[0] >= '1' && star[0] <= '5';
}

} // namespace

RatingRoutes::RatingRoutes(SampleApi &api, const Json &ratingsFile)
    : m_api(api)
{
    // Entries without a store object are skipped.
    for (const Json &entry : api.stores()) {
        if (!entry.is_object() || !entry.contains("store") || !entry["store"].is_object())
            continue;
        const Json &store = entry["store"];
        const std::string storeId = store.value("storeId", std::string());
        // operator[] creates the list even for a store with no comments: an empty list still marks
        // the store as known to remarks and latestRatings.
        std::vector<Json> &list = m_ratings[storeId];
        const Json comments = entry.value("comments", Json::array());
        for (const Json &comment : comments) {
            if (!comment.is_object())
                continue;
            Json rating = comment;
            rating["storeId"] = storeId;
            rating["storeName"] = store.value("storeName", std::string());
            list.push_back(std::move(rating));
        }
    }
    // Store ids in ratings.json that no stores.json entry names also get a list, and so become
    // known stores as well.
    if (ratingsFile.is_object()) {
        for (const auto &[storeId, ratings] : ratingsFile.items()) {
            if (!ratings.is_array())
                continue;
            std::vector<Json> &list = m_ratings[storeId];
            // The name comes from the first comment taken from stores.json; a store with none
            // there leaves it empty unless the rating carries its own "storeName".
            const std::string storeName = list.empty() ? std::string() : list.front().value("storeName", std::string());
            for (const Json &rating : ratings) {
                if (!rating.is_object())
                    continue;
                Json held = rating;
                held["storeId"] = storeId;
                if (!held.contains("storeName"))
                    held["storeName"] = storeName;
                list.push_back(std::move(held));
            }
        }
    }
    // Stable, so ratings with equal times keep the stores.json ones ahead of the ratings.json
    // ones.
    for (auto &[storeId, list] : m_ratings)
        std::stable_sort(list.begin(), list.end(), newerFirst);
}

void RatingRoutes::install()
{
    m_api.addRoute("getRemarkMeByUser", [this](const Args &args, const Json *) { return remarks(args); });
    m_api.addRoute("PostGrade", [this](const Args &args, const Json *user) { return postGrade(args, user); });
}

// Text that std::stod cannot read counts as 0 and so as bad. Example: "3.5" is at least 2.5 but
// below 4, giving "2"; "4" gives "3".
std::string RatingRoutes::starClass(const std::string &star)
{
    double value = 0;
    try {
        value = std::stod(star);
    } catch (...) {
        value = 0;
    }
    if (value >= 4)
        return "3";
    if (value >= 2.5)
        return "2";
    return "1";
}

std::size_t RatingRoutes::utf16Length(const std::string &text)
{
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: "好" is three bytes, a lead byte counted once and two continuation bytes
        // skipped, so 1 unit; an emoji's four-byte sequence starts with a byte of 0xF0 or more and
        // counts 2.
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte belongs to the character before
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

RatingRoutes::Json RatingRoutes::forClient(const Json &rating)
{
    Json shown = rating;
    // Who wrote a rating and for which order stays on the server; the list shows the nickname.
    shown.erase("userName");
    shown.erase("orderId");
    return shown;
}

std::vector<RatingRoutes::Json> RatingRoutes::ratingsOf(const std::string &storeId) const
{
    std::vector<Json> all;
    // What users wrote leads in the order it was written, whatever the shipped ratings' dates.
    for (const SampleDatabase::Row &row : m_api.database().rows("SELECT body FROM ratings WHERE storeId = ? ORDER BY seq DESC", {storeId}))
        all.push_back(Json::parse(row[0], nullptr, false));
    if (const auto it = m_ratings.find(storeId); it != m_ratings.end())
        all.insert(all.end(), it->second.begin(), it->second.end());
    return all;
}

RatingRoutes::Json RatingRoutes::latestRatings(const std::string &storeId, std::size_t count) const
{
    Json list = Json::array();
    // Only the sample lists decide whether a store is known: database rows whose store id has no
    // such list are not shown here.
    if (m_ratings.find(storeId) == m_ratings.end())
        return list;
    const std::vector<Json> all = ratingsOf(storeId);
    for (std::size_t i = 0; i < all.size() && i < count; ++i)
        list.push_back(forClient(all[i]));
    return list;
}

std::vector<RatingRoutes::Json> RatingRoutes::writtenBy(const std::string &userName) const
{
    std::vector<Json> written;
    // An empty name answers nothing rather than matching rows stored with an empty name.
    if (userName.empty())
        return written;
    for (const SampleDatabase::Row &row : m_api.database().rows("SELECT body FROM ratings WHERE userName = ? ORDER BY seq DESC", {userName}))
        written.push_back(forClient(Json::parse(row[0], nullptr, false)));
    return written;
}

std::vector<RatingRoutes::Json> RatingRoutes::shippedBy(const std::string &userName) const
{
    std::vector<Json> shipped;
    if (userName.empty())
        return shipped;
    // Stores come in key order of their ids, each with its ratings newest first.
    for (const auto &[storeId, list] : m_ratings) {
        for (const Json &rating : list) {
            if (rating.value("userName", std::string()) == userName)
                shipped.push_back(forClient(rating));
        }
    }
    return shipped;
}

RatingRoutes::Json RatingRoutes::remarks(const Args &args) const
{
    // An unknown store is refused before the star class is checked.
    const auto it = m_ratings.find(SampleApi::argument(args, "storeId"));
    if (it == m_ratings.end())
        return SampleApi::fail("商家不存在");
    const std::string wanted = SampleApi::argument(args, "star");
    if (wanted != "1" && wanted != "2" && wanted != "3")
        return SampleApi::fail("评价类型不正确");
    // All three keys exist from the start, so a class with no ratings still reports "0".
    std::map<std::string, std::size_t> totals{{"1", 0}, {"2", 0}, {"3", 0}};
    const std::vector<Json> all = ratingsOf(it->first);
    std::vector<const Json *> ofClass;
    for (const Json &rating : all) {
        const std::string cls = starClass(rating.value("star", std::string()));
        ++totals[cls];
        if (cls == wanted)
            ofClass.push_back(&rating);
    }
    // pageArgument gives at least 1. Example: page 2 starts at index 10 and shows indices 10 to
    // 19; a page past the end gives an empty list, while the totals still count every class.
    const std::size_t first = static_cast<std::size_t>(SampleApi::pageArgument(args) - 1) * kPageSize;
    Json list = Json::array();
    for (std::size_t i = first; i < ofClass.size() && i < first + kPageSize; ++i)
        list.push_back(forClient(*ofClass[i]));
    return SampleApi::ok(Json{{"dataList", list},
                              {"three", std::to_string(totals["3"])},
                              {"two", std::to_string(totals["2"])},
                              {"One", std::to_string(totals["1"])}});
}

RatingRoutes::Json RatingRoutes::postGrade(const Args &args, const Json *user)
{
    // Without a live session the answer is the expired one, not a plain failure.
    if (!user)
        return SampleApi::expired();
    const std::string userName = user->value("userName", std::string());
    const std::string orderId = SampleApi::argument(args, "orderId");
    const std::optional<Json> order = m_api.orders().find(orderId);
    // Another user's order gets the same answer as one that does not exist.
    if (!order || order->value("userName", std::string()) != userName)
        return SampleApi::fail("订单不存在");
    const std::string heldStar = order->value("star", std::string());
    // Any star other than "" or "0" counts as already rated, even when "isComment" was never set.
    if (order->value("isComment", std::string()) == "1" || (!heldStar.empty() && heldStar != "0"))
        return SampleApi::fail("该订单已评价");
    // Only status "2" may be rated. The update below sets status "4" and "isComment" "1", so a
    // second posting is refused.
    if (order->value("status", std::string()) != "2")
        return SampleApi::fail("订单消费后才能评价");
    const std::string star = SampleApi::argument(args, "star");
    if (!isWholeStar(star))
        return SampleApi::fail("请选择评价等级");
    const std::string content = SampleApi::argument(args, "content");
    if (content.empty())
        return SampleApi::fail("请输入评价内容");
    // Example: 200 Chinese characters pass, but 101 emoji count 202 units and are refused.
    if (utf16Length(content) > kMaxContentLength)
        return SampleApi::fail("评价内容不能超过200字");

    const std::string storeId = order->value("storeId", std::string());
    const std::string nickName = user->value("nickName", std::string());
    const std::string avatar = user->value("imgUrl", std::string());
    // Without a nickname the account name is shown; without an avatar the default path is stored
    // as written, "{host}" included.
    Json rating = {{"storeId", storeId},
                   {"storeName", order->value("storeName", std::string())},
                   {"orderId", orderId},
                   {"userName", userName},
                   {"nickName", nickName.empty() ? userName : nickName},
                   {"imageURL", avatar.empty() ? std::string(kDefaultAvatar) : avatar},
                   {"star", star},
                   {"content", content},
                   {"time", SampleApi::localTimeText("%Y-%m-%d %H:%M")}};
    // The row and the order update below run inside the call's one transaction
    // (SampleApi::underLock), so a failure of either keeps neither.
    m_api.database().run("INSERT INTO ratings (storeId, userName, body) VALUES (?, ?, ?)", {storeId, userName, rating.dump()});
    m_api.orders().update(orderId, [&](Json &held) {
        held["status"] = "4";
        held["star"] = star;
        held["content"] = content;
        held["isComment"] = "1";
    });
    return SampleApi::ok();
}

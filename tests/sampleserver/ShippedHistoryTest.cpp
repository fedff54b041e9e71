// The history the sample data ships with, as the users see it: dated in the weeks before the
// database was first made, as the data orders and spaces it, and dated so for good.
#include "SampleApi.h"
#include "SampleDatabase.h"
#include "SampleServer.h"
#include "ShippedHistory.h"
#include "sampleserver/support/SampleAccount.h"

#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifndef PMQ_SAMPLE_FIXTURES_DIR
#define PMQ_SAMPLE_FIXTURES_DIR ""
#endif

namespace {

using namespace std::chrono_literals;
using Json = SampleApi::Json;
using WallClock = SampleApi::WallClock;

constexpr auto kWeek = std::chrono::days(7);

// --- the plain functions ---

struct MovedCase
{
    const char *name;
    std::string time;
    int days;
    std::string expected;
};

void PrintTo(const MovedCase &row, std::ostream *out)
{
    *out << row.name;
}

class MovedTimeTest : public ::testing::TestWithParam<MovedCase>
{
};

// A store of the data as written: its opening hours and a deal's term are no history.
const char kStoreAsWritten[] = R"({
  "store": {"time": "09:00-22:00", "commodityList": [{"date": "2016-01-01至2026-12-31", "time": "16:00-次日01:00"}]},
  "comments": [{"time": "2016-07-30 19:12", "replies": [{"time": "2016-07-31 08:05"}]}, {"time": "2016-12-31 21:00"}]
})";

} // namespace

TEST_P(MovedTimeTest, MovesATimeByWholeDaysAtItsTimeOfDayAndLeavesOtherTexts)
{
    EXPECT_EQ(ShippedHistory::moved(GetParam().time, GetParam().days), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Times, MovedTimeTest,
                         ::testing::Values(MovedCase{"AWeekOn", "2016-09-18 18:30", 7, "2016-09-25 18:30"},
                                           MovedCase{"AcrossAMonthEnd", "2016-09-28 19:42", 7, "2016-10-05 19:42"},
                                           MovedCase{"AcrossAYearEnd", "2016-12-30 23:59", 7, "2017-01-06 23:59"},
                                           MovedCase{"OntoALeapDay", "2020-02-22 00:00", 7, "2020-02-29 00:00"},
                                           MovedCase{"Back", "2016-03-01 12:00", -7, "2016-02-23 12:00"},
                                           MovedCase{"TenYearsOn", "2016-10-09 08:40", 3717, "2026-12-13 08:40"},
                                           MovedCase{"OpeningHours", "09:00-22:00", 7, "09:00-22:00"},
                                           MovedCase{"HoursPastMidnight", "16:00-次日01:00", 7, "16:00-次日01:00"},
                                           MovedCase{"ADateAlone", "2016-09-01", 7, "2016-09-01"},
                                           MovedCase{"NoSuchDay", "2016-02-30 10:00", 7, "2016-02-30 10:00"},
                                           MovedCase{"NoSuchHour", "2016-09-01 24:00", 7, "2016-09-01 24:00"},
                                           MovedCase{"OtherSeparators", "2016/09/01 10:00", 7, "2016/09/01 10:00"},
                                           MovedCase{"Seconds", "2016-09-01 10:00:00", 7, "2016-09-01 10:00:00"}),
                         [](const ::testing::TestParamInfo<MovedCase> &info) { return std::string(info.param.name); });

namespace {

// Where the newest time written, 2016-10-09 08:40 (a Sunday), lands for a first start on a day.
struct FirstStartCase
{
    const char *name;
    std::chrono::year_month_day firstStart;
    std::string landsAt;
};

void PrintTo(const FirstStartCase &row, std::ostream *out)
{
    *out << row.name;
}

class DaysToMoveTest : public ::testing::TestWithParam<FirstStartCase>
{
};

} // namespace

TEST_P(DaysToMoveTest, TheNewestTimeLandsOnItsWeekdayInTheWeekBeforeTheFirstStart)
{
    const std::string newest = "2016-10-09 08:40";
    const int days = ShippedHistory::daysToMove(newest, std::chrono::sys_days(GetParam().firstStart));
    EXPECT_EQ(days % 7, 0);
    EXPECT_EQ(ShippedHistory::moved(newest, days), GetParam().landsAt);
}

INSTANTIATE_TEST_SUITE_P(FirstStarts, DaysToMoveTest,
                         ::testing::Values(FirstStartCase{"TheDayAfterTheNewest", 2016y / 10 / 10, "2016-10-09 08:40"},
                                           FirstStartCase{"TheNewestsOwnDay", 2016y / 10 / 9, "2016-10-02 08:40"},
                                           FirstStartCase{"TenYearsOnAThursday", 2026y / 12 / 17, "2026-12-13 08:40"},
                                           FirstStartCase{"OnASunday", 2026y / 12 / 13, "2026-12-06 08:40"},
                                           FirstStartCase{"OnTheMondayAfter", 2026y / 12 / 14, "2026-12-13 08:40"},
                                           FirstStartCase{"AcrossAYearEnd", 2027y / 1 / 2, "2026-12-27 08:40"},
                                           FirstStartCase{"BeforeTheHistoryWasWritten", 2016y / 1 / 1, "2015-12-27 08:40"}),
                         [](const ::testing::TestParamInfo<FirstStartCase> &info) { return std::string(info.param.name); });

TEST(ShippedHistoryTest, NoTimeWrittenMovesNothing)
{
    EXPECT_EQ(ShippedHistory::daysToMove("", std::chrono::sys_days(2026y / 12 / 17)), 0);
    EXPECT_EQ(ShippedHistory::daysToMove("09:00-22:00", std::chrono::sys_days(2026y / 12 / 17)), 0);
}

TEST(ShippedHistoryTest, EveryTimeOfADocumentMovesAndNothingElse)
{
    Json store = Json::parse(kStoreAsWritten);
    EXPECT_EQ(ShippedHistory::newest(store), "2016-12-31 21:00") << "opening hours are no time";
    ShippedHistory::move(store, 7);
    EXPECT_EQ(store["comments"][0]["time"], "2016-08-06 19:12");
    EXPECT_EQ(store["comments"][0]["replies"][0]["time"], "2016-08-07 08:05");
    EXPECT_EQ(store["comments"][1]["time"], "2017-01-07 21:00");
    EXPECT_EQ(store["store"]["time"], "09:00-22:00");
    EXPECT_EQ(store["store"]["commodityList"][0]["date"], "2016-01-01至2026-12-31");
    EXPECT_EQ(store["store"]["commodityList"][0]["time"], "16:00-次日01:00");
}

// --- the server ---

namespace {

// A time "yyyy-MM-dd HH:mm" as minutes of the calendar (no time zone): a whole day is 1440 of them.
long long minutesOf(const std::string &time)
{
    int year = 0;
    unsigned month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(time.c_str(), "%d-%u-%u %u:%u", &year, &month, &day, &hour, &minute) != 5)
        return 0;
    const std::chrono::sys_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    return date.time_since_epoch().count() * 1440LL + hour * 60 + minute;
}

// `at` on the wall clock as the server writes times.
std::string timeText(WallClock::time_point at)
{
    const std::time_t seconds = WallClock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

Json dataFile(const std::string &name)
{
    std::ifstream in(SampleServer::defaultDataDir() / name);
    return Json::parse(in, nullptr, false);
}

// The times of the entries of the list at `pointer` in the data file `name`, as written.
std::vector<std::string> writtenAt(const std::string &name, const std::string &pointer)
{
    std::vector<std::string> times;
    const Json file = dataFile(name);
    for (const Json &entry : file.at(Json::json_pointer(pointer)))
        times.push_back(entry.value("time", std::string()));
    return times;
}

std::vector<std::string> newestFirst(std::vector<std::string> times)
{
    std::sort(times.rbegin(), times.rend());
    return times;
}

// One kind of history the sample user is shown: the call that lists it (page by page, once per
// arguments given), the times the data writes for it, and how many weeks before the first start
// its newest entry lies at most (the data writes store 1001's ratings two months before the rest).
struct HistoryKind
{
    const char *name;
    std::string path;
    std::vector<SampleApi::Args> calls;
    std::function<std::vector<std::string>()> written;
    int weeksBack = 3;
};

void PrintTo(const HistoryKind &kind, std::ostream *out)
{
    *out << kind.name;
}

std::string sessionOf(SampleApi &api)
{
    const Json login = api.handle("getUserLogin", {{"userName", SampleAccount::kPhone}, {"userPassword", SampleAccount::kPasswordMd5}});
    return login["data"].value("sessionId", std::string());
}

// The times of `kind` as the sample user is shown them, in the order shown.
std::vector<std::string> shownTimes(SampleApi &api, const HistoryKind &kind)
{
    const std::string session = sessionOf(api);
    EXPECT_FALSE(session.empty());
    std::vector<std::string> times;
    for (SampleApi::Args args : kind.calls) {
        args["sessionId"] = session;
        for (int page = 1; page < 20; ++page) {
            args["page"] = std::to_string(page);
            const Json answer = api.handle(kind.path, args);
            EXPECT_EQ(answer["success"], "0") << kind.path << ": " << answer.dump();
            const Json list = answer["data"].value("dataList", Json::array());
            if (list.empty())
                break;
            for (const Json &entry : list)
                times.push_back(entry.value("time", std::string()));
        }
    }
    return times;
}

class ShippedHistoryStartTest : public ::testing::Test
{
protected:
    std::unique_ptr<SampleApi> start(WallClock::time_point at, bool reset = false)
    {
        return std::make_unique<SampleApi>(dataDir, databaseFile(), reset, AccountSecrets::Cost::Light, at);
    }

    // Later starts read a copy of the data, which the test may change between them.
    void useACopyOfTheData()
    {
        dataDir = std::filesystem::path(folder.path().toStdString()) / "data";
        std::filesystem::copy(SampleServer::defaultDataDir(), dataDir, std::filesystem::copy_options::recursive);
    }

    std::filesystem::path databaseFile() const { return std::filesystem::path(folder.path().toStdString()) / SampleDatabase::kFileName; }

    // The time of the sample user's newest order.
    static std::string newestOrder(SampleApi &api)
    {
        const std::vector<Json> orders = api.orders().ordersOf(SampleAccount::kUserName);
        return orders.empty() ? std::string() : orders.front().value("time", std::string());
    }

    QTemporaryDir folder;
    std::filesystem::path dataDir = SampleServer::defaultDataDir();
};

// Every kind of history the sample user is shown.
std::vector<HistoryKind> historyKinds()
{
    return {HistoryKind{"Orders", "getMyPosts", {{{"type", "0"}}}, [] { return writtenAt("orders.json", ""); }},
                      HistoryKind{"Funds", "getTopUpListForUser", {{{"type", "0"}}}, [] { return writtenAt("wallet.json", "/funds/pmq_sample"); }},
                      HistoryKind{"Rebates", "getTopUpListForUser", {{{"type", "1"}}},
                                  [] { return writtenAt("wallet.json", "/rebates/pmq_sample"); }},
                      HistoryKind{"Messages", "getMyMessage", {{}}, [] { return writtenAt("usercentre.json", "/messages/pmq_sample"); }},
                      HistoryKind{"Contacts", "getMyContacts", {{}}, [] { return writtenAt("contacts.json", "/contacts/pmq_sample"); }},
                      HistoryKind{"Invitees", "getIndirectContacts", {{{"phone", "13905391234"}}},
                                  [] { return writtenAt("contacts.json", "/contacts/pmq_sample/0/invitees"); }},
                      HistoryKind{"StoreRatings",
                                  "getRemarkMeByUser",
                                  {{{"storeId", "1001"}, {"star", "1"}}, {{"storeId", "1001"}, {"star", "2"}}, {{"storeId", "1001"}, {"star", "3"}}},
                                  [] {
                                      std::vector<std::string> times = writtenAt("stores.json", "/0/comments");
                                      for (const std::string &time : writtenAt("ratings.json", "/1001"))
                                          times.push_back(time);
                                      return times;
                                  },
                                  12}};
}

class ShippedHistoryKindTest : public ShippedHistoryStartTest, public ::testing::WithParamInterface<HistoryKind>
{
};

} // namespace

TEST_P(ShippedHistoryKindTest, IsShownInTheWeeksBeforeTheFirstStartInItsOrderAndSpacing)
{
    const WallClock::time_point now = WallClock::now();
    const std::unique_ptr<SampleApi> api = start(now);
    const std::vector<std::string> shown = newestFirst(shownTimes(*api, GetParam()));
    const std::vector<std::string> written = newestFirst(GetParam().written());
    ASSERT_FALSE(written.empty());
    ASSERT_EQ(shown.size(), written.size());
    EXPECT_LT(shown.front(), timeText(now)) << "the newest is in the past";
    EXPECT_GT(shown.front(), timeText(now - GetParam().weeksBack * kWeek)) << "and within the weeks before";
    // Each entry moved by the same whole weeks as every other kind: the order, the spacing, the
    // weekdays and the times of day are the data's.
    const int days = api->shippedHistoryDays();
    EXPECT_EQ(days % 7, 0) << days;
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(minutesOf(shown[i]) - minutesOf(written[i]), days * 1440LL) << shown[i] << " written as " << written[i];
}

TEST_P(ShippedHistoryKindTest, ARestartWeeksLaterShowsItAsTheFirstStartDid)
{
    const WallClock::time_point now = WallClock::now();
    std::vector<std::string> first;
    {
        const std::unique_ptr<SampleApi> api = start(now);
        first = shownTimes(*api, GetParam());
    }
    const std::unique_ptr<SampleApi> restarted = start(now + 5 * kWeek);
    EXPECT_FALSE(restarted->isNewDatabase());
    EXPECT_EQ(shownTimes(*restarted, GetParam()), first);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedHistoryKindTest, ::testing::ValuesIn(historyKinds()),
                         [](const ::testing::TestParamInfo<HistoryKind> &info) { return std::string(info.param.name); });

TEST_F(ShippedHistoryStartTest, AResetDatesTheHistoryAnewByItsOwnStart)
{
    const WallClock::time_point now = WallClock::now();
    std::string datedLongAgo;
    {
        const std::unique_ptr<SampleApi> api = start(now - 10 * kWeek);
        datedLongAgo = newestOrder(*api);
    }
    EXPECT_LT(datedLongAgo, timeText(now - 10 * kWeek));
    EXPECT_EQ(newestOrder(*start(now)), datedLongAgo) << "a later start keeps the dates";
    const std::unique_ptr<SampleApi> reset = start(now, true);
    EXPECT_TRUE(reset->isNewDatabase());
    EXPECT_LT(newestOrder(*reset), timeText(now));
    EXPECT_GT(newestOrder(*reset), timeText(now - 3 * kWeek));
}

TEST(ShippedPostsTest, TheCommunityShowsItsPostsDatedAsTheRestOfTheHistory)
{
    SampleServer server;
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    httplib::Client http("127.0.0.1", server.port());
    const httplib::Result page = http.Get("/static/lebbs/index.html");
    ASSERT_TRUE(page);
    const int days = server.api().shippedHistoryDays();
    ASSERT_NE(days, 0);
    for (const std::string &time : writtenAt("community.json", "/posts")) {
        EXPECT_NE(page->body.find(ShippedHistory::moved(time, days)), std::string::npos) << time;
        EXPECT_EQ(page->body.find(time), std::string::npos) << time;
    }
}

namespace {

// A database an earlier server made: the shipped history in it as the data writes it, and
// nothing that says it was dated.
struct EarlierDatabase
{
    const char *name;
    std::function<void(const std::filesystem::path &file)> make;
};

void PrintTo(const EarlierDatabase &row, std::ostream *out)
{
    *out << row.name;
}

class EarlierServerDatabaseTest : public ShippedHistoryStartTest, public ::testing::WithParamInterface<EarlierDatabase>
{
};

} // namespace

TEST_P(EarlierServerDatabaseTest, OpensAndShowsTheHistoryAsItHoldsIt)
{
    GetParam().make(databaseFile());
    const std::unique_ptr<SampleApi> api = start(WallClock::now());
    EXPECT_FALSE(api->isNewDatabase());
    EXPECT_EQ(api->shippedHistoryDays(), 0);
    // The orders it holds and the messages read from the data agree, as they did.
    for (const Json &written : dataFile("orders.json")) {
        const std::optional<Json> order = api->orders().find(written.value("orderId", std::string()));
        ASSERT_TRUE(order) << written.dump();
        EXPECT_EQ(order->value("time", std::string()), written.value("time", std::string()));
    }
    const HistoryKind messages{"Messages", "getMyMessage", {{}}, {}};
    EXPECT_EQ(newestFirst(shownTimes(*api, messages)), newestFirst(writtenAt("usercentre.json", "/messages/pmq_sample")));
}

TEST_P(EarlierServerDatabaseTest, ListsWhatItsUserDoesFirstAndItsShippedRecordsNewestFirst)
{
    GetParam().make(databaseFile());
    const std::unique_ptr<SampleApi> api = start(WallClock::now());
    const std::string session = sessionOf(*api);
    ASSERT_EQ(api->handle("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "1234"}, {"accountType", "3"}})["success"],
              "0");
    const std::vector<Json> records = api->funds().recordsOf(SampleAccount::kUserName);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().value("price", std::string()), "-1234");
    // Told apart from what its users added though it says not which rows its seed wrote.
    const std::vector<std::string> written = newestFirst(writtenAt("wallet.json", "/funds/pmq_sample"));
    ASSERT_GE(records.size(), written.size() + 1);
    std::vector<std::string> shipped;
    for (std::size_t i = records.size() - written.size(); i < records.size(); ++i)
        shipped.push_back(records[i].value("time", std::string()));
    EXPECT_EQ(shipped, written);
    const std::vector<Json> orders = api->orders().ordersOf(SampleAccount::kUserName);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.front().value("totalPrices", std::string()), "12.34");
    EXPECT_EQ(orders.back().value("time", std::string()), newestFirst(writtenAt("orders.json", "")).back());
}

INSTANTIATE_TEST_SUITE_P(
    Databases, EarlierServerDatabaseTest,
    ::testing::Values(
        EarlierDatabase{"Layout1",
                        [](const std::filesystem::path &file) {
                            std::filesystem::copy_file(std::filesystem::path(PMQ_SAMPLE_FIXTURES_DIR) / "sample-server-layout1.db", file);
                        }},
        // The current layout as a server before the dating left it: seeded as written (a first
        // start the day after the newest entry moves nothing), no record of a dating.
        EarlierDatabase{"CurrentLayoutUndated",
                        [](const std::filesystem::path &file) {
                            {
                                const SampleApi seeded(SampleServer::defaultDataDir(), file, false, AccountSecrets::Cost::Light,
                                                       std::chrono::sys_days(2016y / 10 / 10) + 12h);
                                ASSERT_EQ(seeded.shippedHistoryDays(), 0);
                            }
                            SampleDatabase database(file);
                            ASSERT_EQ(database.run("DELETE FROM counters WHERE name IN ('shippedHistoryDays', 'shippedOrdersUpTo', "
                                                   "'shippedFundsUpTo')"),
                                      3);
                        }}),
    [](const ::testing::TestParamInfo<EarlierDatabase> &info) { return std::string(info.param.name); });

// --- a clock set back, data added later ---

namespace {

// How the clock and the data changed between the start that made the database and a later one.
struct LaterStartCase
{
    const char *name;
    // How many days ahead of the later start's clock the first start's clock read.
    int daysAhead;
    // Whether the data gained a message newer than any it held, after the first start.
    bool gainsANewerMessage = false;
};

void PrintTo(const LaterStartCase &row, std::ostream *out)
{
    *out << row.name;
}

// Five weeks after the newest time the data writes: dated by the first start, it would be shown
// weeks ahead.
const char kNewerMessageTime[] = "2016-11-13 10:00";

void addANewerMessage(const std::filesystem::path &dataDir)
{
    const std::filesystem::path file = dataDir / "usercentre.json";
    Json data;
    {
        std::ifstream in(file);
        data = Json::parse(in);
    }
    Json &messages = data["messages"][SampleAccount::kUserName];
    messages.insert(messages.begin(), Json{{"contact", "订单消费提醒"}, {"content", "您购买的团购已完成消费。"}, {"time", kNewerMessageTime}, {"isRead", "0"}});
    std::ofstream(file) << data.dump(2);
}

// The first row of page 1 of a list of the sample user's.
Json firstRow(SampleApi &api, const std::string &session, const std::string &path, const std::string &type)
{
    const Json answer = api.handle(path, {{"sessionId", session}, {"type", type}, {"page", "1"}});
    EXPECT_EQ(answer["success"], "0") << answer.dump();
    const Json list = answer["data"].value("dataList", Json::array());
    return list.empty() ? Json::object() : list.front();
}

// The shipped orders' and fund records' times as the sample user is shown them.
std::vector<std::string> keptRowTimes(SampleApi &api)
{
    std::vector<std::string> times;
    for (const HistoryKind &kind : historyKinds()) {
        if (std::string(kind.name) == "Orders" || std::string(kind.name) == "Funds") {
            for (const std::string &time : shownTimes(api, kind))
                times.push_back(time);
        }
    }
    return times;
}

class LaterStartTest : public ShippedHistoryStartTest, public ::testing::WithParamInterface<LaterStartCase>
{
};

} // namespace

TEST_P(LaterStartTest, ShowsNoShippedEntryAfterNowAndTheUsersNewEntriesFirst)
{
    const WallClock::time_point now = WallClock::now();
    useACopyOfTheData();
    start(now + std::chrono::days(GetParam().daysAhead)).reset();
    if (GetParam().gainsANewerMessage)
        addANewerMessage(dataDir);

    std::unique_ptr<SampleApi> api = start(now);
    ASSERT_FALSE(api->isNewDatabase());
    const int days = api->shippedHistoryDays();
    EXPECT_EQ(days % 7, 0) << days;
    for (const HistoryKind &kind : historyKinds()) {
        for (const std::string &time : shownTimes(*api, kind))
            EXPECT_LT(time, timeText(now)) << kind.name << " shown in the future";
    }
    for (const std::string &time : writtenAt("community.json", "/posts"))
        EXPECT_LT(ShippedHistory::moved(time, days), timeText(now)) << "a post written at " << time;
    if (GetParam().gainsANewerMessage) {
        const std::vector<std::string> messages = shownTimes(*api, HistoryKind{"Messages", "getMyMessage", {{}}, {}});
        EXPECT_NE(std::find(messages.begin(), messages.end(), ShippedHistory::moved(kNewerMessageTime, days)), messages.end());
    }
    // The orders and records the database holds moved with the files' history, by the same whole weeks.
    for (const HistoryKind &kind : historyKinds()) {
        if (std::string(kind.name) != "Orders" && std::string(kind.name) != "Funds")
            continue;
        const std::vector<std::string> shown = newestFirst(shownTimes(*api, kind));
        const std::vector<std::string> written = newestFirst(kind.written());
        ASSERT_EQ(shown.size(), written.size()) << kind.name;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], ShippedHistory::moved(written[i], days)) << kind.name;
    }
    // Dated so for good: a later start shows the rows as this one moved them, and moves them no more.
    const std::vector<std::string> kept = keptRowTimes(*api);
    api.reset();
    api = start(now + kWeek);
    EXPECT_EQ(api->shippedHistoryDays(), days);
    EXPECT_EQ(keptRowTimes(*api), kept);

    // A balance payment and a withdrawal lead their lists, where a look after a lost answer reads.
    api->setSmsSink([](const std::string &, const std::string &) {});
    const std::string session = sessionOf(*api);
    ASSERT_EQ(api->handle("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "1234"}, {"accountType", "3"}})["success"],
              "0");
    const Json order = firstRow(*api, session, "getMyPosts", "0");
    EXPECT_EQ(order.value("totalPrices", std::string()), "12.34") << order.dump();
    EXPECT_EQ(order.value("storeId", std::string()), "1001") << order.dump();
    const Json payment = firstRow(*api, session, "getTopUpListForUser", "0");
    EXPECT_EQ(payment.value("status", std::string()), "余额支付") << payment.dump();
    EXPECT_EQ(payment.value("price", std::string()), "-1234") << payment.dump();

    ASSERT_EQ(api->handle("getCheckCode4ChgMobile", {{"sessionId", session}, {"mobile", SampleAccount::kPhone}})["success"], "0");
    ASSERT_EQ(api->handle("bindBankCard", {{"sessionId", session}, {"name", "王小明"}, {"cardId", "6228480012345678903"},
                                           {"certifId", "37130219900520123X"}, {"identifying", api->lastSmsCode(SampleAccount::kPhone)}})["success"],
              "0");
    ASSERT_EQ(api->handle("withDraw", {{"sessionId", session}, {"amount", "1000"}})["success"], "0");
    const Json withdrawal = firstRow(*api, session, "getTopUpListForUser", "0");
    EXPECT_EQ(withdrawal.value("status", std::string()), "提现") << withdrawal.dump();
    EXPECT_EQ(withdrawal.value("price", std::string()), "-1000") << withdrawal.dump();
}

INSTANTIATE_TEST_SUITE_P(Starts, LaterStartTest,
                         ::testing::Values(LaterStartCase{"OnTheSameDay", 0}, LaterStartCase{"TwoWeeksAfterAClockAhead", 14},
                                           LaterStartCase{"ThreeWeeksAfterAClockAhead", 21},
                                           LaterStartCase{"TwentyWeeksAfterAClockAhead", 140},
                                           LaterStartCase{"AfterTheDataGainedANewerMessage", 0, true},
                                           LaterStartCase{"AfterAClockAheadAndANewerMessage", 21, true}),
                         [](const ::testing::TestParamInfo<LaterStartCase> &info) { return std::string(info.param.name); });

TEST_F(ShippedHistoryStartTest, WhatTheUserDidWhileTheClockRanAheadFollowsWhatTheyDoNow)
{
    const WallClock::time_point now = WallClock::now();
    {
        const std::unique_ptr<SampleApi> ahead = start(now + 20 * kWeek);
        // Dated by the clock as it read then.
        const std::string then = timeText(now + 20 * kWeek);
        ASSERT_TRUE(ahead->orders().add({{"orderId", "AHEAD-1"}, {"userName", SampleAccount::kUserName}, {"status", "1"}, {"time", then}}));
        ahead->funds().add(SampleAccount::kUserName, Json{{"time", then}, {"type", "0"}, {"status", "充值"}, {"price", "500"}, {"comment", "AHEAD"}});
    }
    const std::unique_ptr<SampleApi> api = start(now);
    const std::string session = sessionOf(*api);
    ASSERT_EQ(api->handle("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "1234"}, {"accountType", "3"}})["success"],
              "0");
    const std::vector<Json> orders = api->orders().ordersOf(SampleAccount::kUserName);
    ASSERT_GE(orders.size(), 3U);
    EXPECT_EQ(orders[0].value("totalPrices", std::string()), "12.34");
    EXPECT_EQ(orders[1].value("orderId", std::string()), "AHEAD-1");
    EXPECT_LT(orders[2].value("time", std::string()), timeText(now)) << "the shipped ones follow";
    const std::vector<Json> records = api->funds().recordsOf(SampleAccount::kUserName);
    ASSERT_GE(records.size(), 3U);
    EXPECT_EQ(records[0].value("price", std::string()), "-1234");
    EXPECT_EQ(records[1].value("comment", std::string()), "AHEAD");
    EXPECT_LT(records[2].value("time", std::string()), timeText(now));
}

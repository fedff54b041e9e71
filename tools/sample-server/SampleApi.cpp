#include "SampleApi.h"

#include "BankCardRoutes.h"
#include "ContactRoutes.h"
#include "FeedbackRoutes.h"
#include "OrderRoutes.h"
#include "PaymentRoutes.h"
#include "RatingRoutes.h"
#include "SearchRoutes.h"
#include "SecureRandom.h"
#include "ShippedHistory.h"
#include "SmsNotice.h"
#include "UserCentreRoutes.h"
#include "StoreRoutes.h"
#include "WalletRoutes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <set>

namespace {

const char kHex[] = "0123456789abcdef";
// Wrong tries a code survives; the last one voids it.
constexpr int kMaxCodeTries = 5;
// How long after its check a code still lets the phone set a new password or number.
constexpr auto kVerifiedWindow = std::chrono::minutes(5);
const std::string kCodeVoid = "验证码已失效,请重新获取";
const std::string kCodeWrong = "验证码错误";
constexpr std::size_t kPageSize = 10;
// Wrong passwords an account may take from one address before each further one makes it wait
// there, and from one address (many users may share one) across accounts. Nobody holds an account
// at another address than their own: its user still signs in from theirs.
constexpr int kFreeSignInTries = 5;
constexpr int kFreeSignInTriesPerAddress = 20;
// Wrong passwords of one account from anywhere after which each address has one free try for it,
// not five: many addresses guessing together are slowed, and an address without wrong tries still
// signs in at its first.
constexpr int kAccountUnderAttack = 100;
// The first wait; each further wrong password doubles it, up to the longest.
constexpr auto kFirstSignInWait = std::chrono::seconds(5);
constexpr auto kLongestSignInWait = std::chrono::minutes(15);
// A record of wrong passwords is forgotten this long after its last one.
constexpr auto kSignInMemory = std::chrono::hours(1);
const std::string kNotText = "内容含有无法识别的字符,请修改后重试";
// What a call is told when no hashing turn open to it is free.
const std::string kBusy = "服务器繁忙,请稍后再试";
// What a password call is told while the tries of its address being checked may still earn it a
// wait: that is over within about a second.
constexpr long long kBusyWaitSeconds = 1;
// SMS codes an address gets within an hour, whatever the phones: nobody fills the console or the
// server's memory by asking for codes to ever new numbers.
constexpr std::size_t kCodesPerAddress = 10;
// SMS codes a phone gets within an hour, whoever asks: nobody floods a phone from many addresses,
// nor gets more than a few codes an hour to guess at.
constexpr std::size_t kCodesPerPhone = 5;
constexpr auto kCodeWindow = std::chrono::hours(1);
// How many of the addresses an account last signed in from count as its own.
constexpr std::size_t kOwnAddresses = 4;

std::string arg(const SampleApi::Args &args, const std::string &key)
{
    const auto it = args.find(key);
    return it == args.end() ? std::string() : it->second;
}

bool isPhone(const std::string &text)
{
    return text.size() == 11 && text[0] == '1'
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool isMd5(const std::string &text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

long pageNumber(const std::string &text)
{
    try {
        const long page = std::stol(text);
        return page < 1 ? 1 : page;
    } catch (...) {
        return 1;
    }
}

std::string waitText(long long seconds)
{
    return "密码错误次数过多,请" + std::to_string(seconds) + "秒后再试";
}

// Names that are no account are counted by their digest after this byte, which starts no UTF-8
// text: no user's name can be taken for one.
const std::string kUnknownName = "\xff";
// How many records of names that are no account are kept at most, the latest tried: they hold
// back nobody's account, and a flood of ever new names would otherwise grow the server's memory.
constexpr std::size_t kUnknownNameRecords = 2000;
// How many records of wrong passwords by account or by address are kept before the forgotten ones
// are looked for.
constexpr std::size_t kSignInRecords = 10000;

// What the wrong passwords of `name`, a name that is no account, are counted under: as the name
// typed in any case, and a few bytes however long it is.
std::string unknownNameKey(const std::string &name)
{
    return kUnknownName + AccountSecrets::digest(lower(name));
}

bool isUnknownNameKey(const std::string &account)
{
    return account.compare(0, kUnknownName.size(), kUnknownName) == 0;
}

// The minutes until `times` lets one more code go (0: now) while it holds `bound` of them within the window.
long long minutesUntilFree(const std::map<std::string, std::deque<SampleApi::WallClock::time_point>> &times, const std::string &key,
                           std::size_t bound, SampleApi::WallClock::time_point now)
{
    const auto it = times.find(key);
    if (it == times.end() || it->second.size() < bound)
        return 0;
    return std::max<long long>(std::chrono::ceil<std::chrono::minutes>(it->second.front() + kCodeWindow - now).count(), 1);
}

// The key of one account's wrong passwords from one address.
std::string accountAndAddress(const std::string &account, const std::string &address)
{
    return account + '\n' + address;
}

// Where the database keeps the days its shipped history moves, and the last order and fund
// record the seed wrote (in "counters"): the rows up to them are the shipped history's.
const std::string kShippedHistoryDays = "shippedHistoryDays";
const std::string kShippedOrdersUpTo = "shippedOrdersUpTo";
const std::string kShippedFundsUpTo = "shippedFundsUpTo";

// A whole number kept in "counters", or nothing when none is kept (or no such table).
std::optional<std::int64_t> keptCounter(SampleDatabase &db, const std::string &name)
{
    if (!db.value("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'counters'"))
        return std::nullopt;
    const std::optional<std::string> kept = db.value("SELECT value FROM counters WHERE name = ?", {name});
    if (!kept)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(kept->data(), kept->data() + kept->size(), value);
    return error == std::errc() && end == kept->data() + kept->size() ? std::optional<std::int64_t>(value) : std::nullopt;
}

void keepCounter(SampleDatabase &db, const std::string &name, std::int64_t value)
{
    db.run("INSERT OR REPLACE INTO counters (name, value) VALUES (?, ?)", {name, value});
}

// The day of `at` on the local calendar.
std::chrono::sys_days localDay(SampleApi::WallClock::time_point at)
{
    const std::time_t seconds = SampleApi::WallClock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                                             std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                                             std::chrono::day(static_cast<unsigned>(local.tm_mday))});
}

// Moves the times of the rows of `table` ("orders" or "funds") up to `upTo` `days` days on.
void moveRows(SampleDatabase &db, const std::string &table, std::int64_t upTo, int days)
{
    for (const SampleDatabase::Row &row : db.rows("SELECT seq, body FROM " + table + " WHERE seq <= ?", {upTo})) {
        SampleApi::Json body = SampleApi::Json::parse(row[1], nullptr, false);
        if (!body.is_object())
            continue;
        ShippedHistory::move(body, days);
        db.run("UPDATE " + table + " SET time = ?, body = ? WHERE seq = ?",
               {body.value("time", std::string()), body.dump(), static_cast<std::int64_t>(std::stoll(row[0]))});
    }
}

// Thrown inside a money call's transaction when its sender is gone: nothing of it is kept.
struct SenderGone
{
};

// Wall-clock milliseconds: a session's end is kept across restarts, where a steady clock starts anew.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

SampleApi::SampleApi(std::filesystem::path dataDir, const std::filesystem::path &databaseFile, bool reset,
                     AccountSecrets::Cost passwordCost, WallClock::time_point startedAt)
    : m_dataDir(std::move(dataDir))
    , m_db(databaseFile, reset)
    , m_orders(m_db)
    , m_funds(m_db)
    , m_passwordCost(passwordCost)
{
    // Known before any file is read: each is read with its history dated.
    m_shippedHistoryDays = shippedHistoryDaysFor(startedAt);
    m_smsSink = SmsNotice::toConsole;
    // The calls that check or hash a password do so outside the lock.
    m_passwordHandlers = {
        {"getUserLogin", &SampleApi::login},
        {"postUserRegisterWeb", &SampleApi::registerUser},
        {"postFindPassword", &SampleApi::findPassword},
        {"postChangePassword", &SampleApi::changePassword},
    };
    m_handlers = {
        {"getMobileCode", &SampleApi::mobileCode},
        {"getCheckCode4ChgMobile", &SampleApi::mobileCodeSignedIn},
        {"getCheckCode", &SampleApi::checkCode},
        {"getUserLogout", &SampleApi::logout},
        {"getUserInfo", &SampleApi::userInfo},
        {"postChangeNickName", &SampleApi::changeNickName},
        {"postChangeBirthday", &SampleApi::changeBirthday},
        {"postChangeSex", &SampleApi::changeSex},
        {"postChangeEmail", &SampleApi::changeEmail},
        {"postChangePhone", &SampleApi::changePhone},
        {"getCategoryList", &SampleApi::categoryList},
        {"getCarouselList", &SampleApi::carouselList},
        {"getCategorTemplates1", &SampleApi::templates},
        {"getRecommendStore", &SampleApi::recommendStores},
        {"getPopularList", &SampleApi::popularStores},
        {"getAreaList", &SampleApi::areaList},
        {"getUpdate", &SampleApi::update},
    };
    load();
    m_ratingRoutes = std::make_unique<RatingRoutes>(*this, readFile("ratings.json"));
    m_ratingRoutes->install();
    m_searchRoutes = std::make_unique<SearchRoutes>(*this);
    m_searchRoutes->install();
    m_paymentRoutes = std::make_unique<PaymentRoutes>(*this);
    m_paymentRoutes->install();
    m_bankCardRoutes = std::make_unique<BankCardRoutes>(*this, BankCardRoutes::defaultBankBinsFile());
    m_bankCardRoutes->install();
    m_feedbackRoutes = std::make_unique<FeedbackRoutes>(*this);
    m_feedbackRoutes->install();
    m_storeRoutes = std::make_unique<StoreRoutes>(*this);
    m_storeRoutes->install();
    // After the store routes: the favourite lists read the favourites they toggle.
    m_userCentreRoutes = std::make_unique<UserCentreRoutes>(*this, readFile("usercentre.json"));
    m_userCentreRoutes->install();
    m_walletRoutes = std::make_unique<WalletRoutes>(*this, readFile("wallet.json"));
    m_walletRoutes->install();
    m_orderRoutes = std::make_unique<OrderRoutes>(*this);
    m_orderRoutes->install();
    m_contactRoutes = std::make_unique<ContactRoutes>(*this, readFile("contacts.json"));
    m_contactRoutes->install();
    // Seeded once, when the database is new; later starts find what the users left.
    m_newDatabase = m_db.initialise([this] { seed(); }, m_passwordCost);
    if (!m_newDatabase)
        keepShippedHistoryDated();
    m_orders.setShippedUpTo(keptCounter(m_db, kShippedOrdersUpTo).value_or(0));
    m_funds.setShippedUpTo(keptCounter(m_db, kShippedFundsUpTo).value_or(0));
    loadUsers();
    m_db.run("DELETE FROM sessions WHERE expiresAtMs <= ?", {nowMs()});
}

SampleApi::~SampleApi() = default;

void SampleApi::addRoute(const std::string &path, Route route, RouteKind kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(route);
    if (kind == RouteKind::Money)
        m_moneyRoutes.insert(path);
    else
        m_moneyRoutes.erase(path);
}

void SampleApi::setBeforeMoneyCommit(std::function<void(const std::string &path)> hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_beforeMoneyCommit = std::move(hook);
}

SampleOrders &SampleApi::orders()
{
    return m_orders;
}

RatingRoutes &SampleApi::ratings()
{
    return *m_ratingRoutes;
}

PaymentRoutes &SampleApi::payments()
{
    return *m_paymentRoutes;
}

SampleFunds &SampleApi::funds()
{
    return m_funds;
}

std::string SampleApi::useSignedInCode(const std::string &phone, const std::string &code)
{
    const auto it = m_signedInCodes.find(phone);
    if (phone.empty() || it == m_signedInCodes.end() || now() >= it->second.expiresAt)
        return kCodeVoid;
    if (code.empty() || it->second.code != code) {
        if (++it->second.wrongTries >= kMaxCodeTries)
            m_signedInCodes.erase(it);
        return kCodeWrong;
    }
    // One code binds once.
    m_signedInCodes.erase(it);
    return std::string();
}

FeedbackRoutes &SampleApi::feedback()
{
    return *m_feedbackRoutes;
}

StoreRoutes &SampleApi::storeRoutes()
{
    return *m_storeRoutes;
}

SampleApi::Json *SampleApi::profileOf(const std::string &userName)
{
    User *user = findUser(userName);
    return user ? &user->profile : nullptr;
}

std::string SampleApi::randomHex(std::size_t length)
{
    return newToken(length);
}

const SampleApi::Json &SampleApi::stores() const
{
    return m_stores;
}

std::string SampleApi::argument(const Args &args, const std::string &key)
{
    return arg(args, key);
}

long SampleApi::pageArgument(const Args &args)
{
    return pageNumber(arg(args, "page"));
}

std::string SampleApi::localTimeText(const char *format)
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::int64_t SampleApi::balanceOf(const Json &profile)
{
    const std::string text = profile.value("balance", std::string());
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(text);
}

SampleApi::Json SampleApi::ok(Json data)
{
    return Json{{"success", "0"}, {"message", ""}, {"data", std::move(data)}};
}

SampleApi::Json SampleApi::fail(const std::string &message)
{
    return Json{{"success", "1"}, {"message", message}, {"data", Json::object()}};
}

SampleApi::Json SampleApi::expired()
{
    return Json{{"success", "2"}, {"message", "登录已过期,请重新登录"}, {"data", Json::object()}};
}

SampleApi::Json SampleApi::readFile(const std::string &name)
{
    std::ifstream in(m_dataDir / name);
    if (!in) {
        m_problems.push_back(name + " cannot be read");
        return Json();
    }
    Json value = Json::parse(in, nullptr, false);
    if (value.is_discarded()) {
        m_problems.push_back(name + " is not valid JSON");
        return Json();
    }
    ShippedHistory::move(value, m_shippedHistoryDays);
    return value;
}

int SampleApi::shippedHistoryDaysFor(WallClock::time_point startedAt)
{
    const std::string newest = ShippedHistory::newestIn(m_dataDir);
    const int fitting = ShippedHistory::daysToMove(newest, localDay(startedAt));
    if (!m_db.keepsWhatItHolds())
        return fitting;
    // A database an earlier server made holds the shipped history as written: it stays so, and
    // the files' history with it.
    m_keptHistoryDays = static_cast<int>(keptCounter(m_db, kShippedHistoryDays).value_or(0));
    if (newest.empty())
        return m_keptHistoryDays;
    // The kept dating stands while it shows nothing after now. A clock set back since the
    // database was made, or data newer than the dating knew, would show entries yet to come:
    // the history is dated anew to the week before now.
    return std::min(m_keptHistoryDays, fitting);
}

void SampleApi::keepShippedHistoryDated()
{
    m_db.transaction([this] {
        m_db.run("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        // A database an earlier server made says not which rows its seed wrote: they are the
        // shipped ones it still holds (its seed wrote them first, so the last of them ends them).
        std::optional<std::int64_t> ordersUpTo = keptCounter(m_db, kShippedOrdersUpTo);
        if (!ordersUpTo) {
            std::set<std::string> shipped;
            for (const Json &order : readFile("orders.json")) {
                if (order.is_object())
                    shipped.insert(order.value("orderId", std::string()));
            }
            ordersUpTo = 0;
            for (const SampleDatabase::Row &row : m_db.rows("SELECT seq, orderId FROM orders ORDER BY seq")) {
                if (shipped.count(row[1]))
                    ordersUpTo = std::stoll(row[0]);
            }
            keepCounter(m_db, kShippedOrdersUpTo, *ordersUpTo);
        }
        std::optional<std::int64_t> fundsUpTo = keptCounter(m_db, kShippedFundsUpTo);
        if (!fundsUpTo) {
            // The seed's records as it wrote them, dated as the database keeps them.
            std::set<std::string> shipped;
            for (const auto &[userName, records] : m_walletRoutes->fundSeed()) {
                for (Json record : records) {
                    ShippedHistory::move(record, m_keptHistoryDays - m_shippedHistoryDays);
                    shipped.insert(userName + '\n' + record.dump());
                }
            }
            fundsUpTo = 0;
            for (const SampleDatabase::Row &row : m_db.rows("SELECT seq, userName, body FROM funds ORDER BY seq")) {
                if (shipped.count(row[1] + '\n' + Json::parse(row[2], nullptr, false).dump()))
                    fundsUpTo = std::stoll(row[0]);
            }
            keepCounter(m_db, kShippedFundsUpTo, *fundsUpTo);
        }
        if (m_shippedHistoryDays == m_keptHistoryDays)
            return;
        const int days = m_shippedHistoryDays - m_keptHistoryDays;
        moveRows(m_db, "orders", *ordersUpTo, days);
        moveRows(m_db, "funds", *fundsUpTo, days);
        keepCounter(m_db, kShippedHistoryDays, m_shippedHistoryDays);
    });
}

int SampleApi::shippedHistoryDays() const
{
    return m_shippedHistoryDays;
}

void SampleApi::seed()
{
    const Json users = readFile("users.json");
    if (users.is_array()) {
        for (const Json &entry : users) {
            if (!entry.is_object() || !entry.contains("profile") || !entry["profile"].is_object())
                continue;
            const Json &profile = entry["profile"];
            // users.json gives the MD5 the client sends; the database keeps only its hash. Made
            // before any call is answered: no lock is held, nothing else hashes.
            m_db.run("INSERT OR IGNORE INTO users (userName, passwordHash, profile) VALUES (?, ?, ?)",
                     {profile.value("userName", std::string()),
                      AccountSecrets::passwordHash(lower(entry.value("passwordMd5", std::string())), m_passwordCost), profile.dump()});
        }
    }
    m_orders.reset(readFile("orders.json"));
    m_walletRoutes->seedFunds();
    // Kept with what it dated: a later start shows the history as this one does, and tells
    // the shipped rows from those its users add.
    keepCounter(m_db, kShippedHistoryDays, m_shippedHistoryDays);
    keepCounter(m_db, kShippedOrdersUpTo, std::stoll(m_db.value("SELECT coalesce(max(seq), 0) FROM orders").value_or("0")));
    keepCounter(m_db, kShippedFundsUpTo, std::stoll(m_db.value("SELECT coalesce(max(seq), 0) FROM funds").value_or("0")));
    m_userCentreRoutes->seedFavourites();
}

void SampleApi::loadUsers()
{
    std::vector<User> users;
    for (const SampleDatabase::Row &row : m_db.rows("SELECT passwordHash, profile FROM users ORDER BY rowid")) {
        Json profile = Json::parse(row[1], nullptr, false);
        if (!profile.is_object())
            continue;
        User user{std::move(profile), row[0], std::string()};
        user.saved = user.profile.dump() + "\n" + user.passwordHash;
        users.push_back(std::move(user));
    }
    m_users = std::move(users);
}

void SampleApi::saveUsers()
{
    for (User &user : m_users) {
        std::string now = user.profile.dump() + "\n" + user.passwordHash;
        if (now == user.saved)
            continue;
        m_db.run("INSERT INTO users (userName, passwordHash, profile) VALUES (?, ?, ?)"
                 " ON CONFLICT (userName) DO UPDATE SET passwordHash = excluded.passwordHash, profile = excluded.profile",
                 {user.profile.value("userName", std::string()), user.passwordHash, user.profile.dump()});
        user.saved = std::move(now);
    }
}

void SampleApi::load()
{
    const Json stores = readFile("stores.json");
    if (stores.is_array())
        m_stores = stores;
    const Json home = readFile("home.json");
    if (home.is_object())
        m_home = home;
    const Json server = readFile("server.json");
    if (server.is_object()) {
        m_fixedCode = server.value("fixedSmsCode", std::string());
        m_areaVersion = server.value("areaVersion", std::string("1"));
        if (server.contains("sessionLifetimeSeconds") && server["sessionLifetimeSeconds"].is_number_unsigned())
            m_sessionLifetime = std::chrono::seconds(server["sessionLifetimeSeconds"].get<unsigned>());
        if (server.contains("codeLifetimeSeconds") && server["codeLifetimeSeconds"].is_number_unsigned())
            m_codeLifetime = std::chrono::seconds(server["codeLifetimeSeconds"].get<unsigned>());
        if (server.contains("codeIntervalSeconds") && server["codeIntervalSeconds"].is_number_unsigned())
            m_codeInterval = std::chrono::seconds(server["codeIntervalSeconds"].get<unsigned>());
        if (server.contains("repeatWindowSeconds") && server["repeatWindowSeconds"].is_number_unsigned())
            m_repeatWindow = std::chrono::seconds(server["repeatWindowSeconds"].get<unsigned>());
    }
}

std::vector<std::string> SampleApi::loadProblems() const
{
    return m_problems;
}

std::filesystem::path SampleApi::dataDir() const
{
    return m_dataDir;
}

SampleDatabase &SampleApi::database() const
{
    return m_db;
}

bool SampleApi::isNewDatabase() const
{
    return m_newDatabase;
}

const SampleApi::Json *SampleApi::userOfSession(const std::string &sessionId)
{
    const User *user = signedInUser(Args{{"sessionId", sessionId}});
    return user ? &user->profile : nullptr;
}

const SampleApi::Json *SampleApi::userOfSessionDigest(const std::string &sessionDigest)
{
    const User *user = userBySessionDigest(sessionDigest);
    return user ? &user->profile : nullptr;
}

namespace {

std::string fingerprintOf(const std::string &what, const SampleApi::Args &args)
{
    SampleApi::Json parts = SampleApi::Json::array({what});
    for (const auto &[key, value] : args) {
        if (key != "sessionId")
            parts.push_back(SampleApi::Json::array({key, value}));
    }
    return SampleApi::answerText(parts);
}

} // namespace

bool SampleApi::isRecentRepeat(const std::string &userName, const std::string &what, const Args &args) const
{
    const auto user = m_recentlyDone.find(userName);
    if (user == m_recentlyDone.end())
        return false;
    const auto done = user->second.find(fingerprintOf(what, args));
    return done != user->second.end() && now() - done->second < m_repeatWindow;
}

void SampleApi::noteDone(const std::string &userName, const std::string &what, const Args &args)
{
    std::map<std::string, WallClock::time_point> &done = m_recentlyDone[userName];
    for (auto it = done.begin(); it != done.end();)
        it = now() - it->second >= m_repeatWindow ? done.erase(it) : std::next(it);
    done[fingerprintOf(what, args)] = now();
}

bool SampleApi::isUtf8(const std::string &text)
{
    try {
        // The JSON writer checks UTF-8 strictly (no overlong forms, no surrogates, nothing cut off).
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error &) {
        return false;
    }
}

std::string SampleApi::answerText(const Json &answer)
{
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool SampleApi::knows(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handlers.count(path) != 0 || m_passwordHandlers.count(path) != 0 || m_routes.count(path) != 0;
}

SampleApi::Json SampleApi::handle(const std::string &path, const Args &args, const std::string &peer, const SenderCheck &senderWaits)
{
    // Nothing that is not text gets as far as a route, so nothing of it is ever kept.
    for (const auto &[key, value] : args) {
        if (!isUtf8(key) || !isUtf8(value))
            return fail(kNotText);
    }
    Step step = underLock(path, peer, senderWaits, [&]() -> Step {
        if (const auto slow = m_passwordHandlers.find(path); slow != m_passwordHandlers.end())
            return (this->*(slow->second))(args);
        if (const auto it = m_handlers.find(path); it != m_handlers.end())
            return (this->*(it->second))(args);
        const auto route = m_routes.find(path);
        if (route == m_routes.end())
            return fail("未知的请求");
        const User *user = signedInUser(args);
        return route->second(args, user ? &user->profile : nullptr);
    });
    // A password hash takes tens of milliseconds and as many megabytes: no other call waits for it.
    while (step.job) {
        m_hasher.run(*step.turn, *step.job);
        const Step hashed = std::move(step);
        step = underLock(path, peer, senderWaits, [&] { return hashed.then(*hashed.job); });
    }
    return step.answer;
}

SampleApi::Step SampleApi::underLock(const std::string &path, const std::string &peer, const SenderCheck &senderWaits,
                                     const std::function<Step()> &part)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_peer = peer;
    const bool money = m_moneyRoutes.count(path) != 0;
    // What the call notes as done is kept only with the call.
    const auto recentlyDone = money ? m_recentlyDone : decltype(m_recentlyDone)();
    const auto undo = [&] {
        // Nothing of the call was kept: the users in memory go back to what the database holds.
        if (money)
            m_recentlyDone = recentlyDone;
        try {
            loadUsers();
        } catch (const std::exception &) {
        }
    };
    try {
        // One call, one transaction: its changes to the users and the tables are kept together.
        Step step = m_db.transaction([&] {
            Step answered = part();
            saveUsers();
            if (money) {
                if (m_beforeMoneyCommit)
                    m_beforeMoneyCommit(path);
                // The protocol has no request key: a client whose answer did not come in time closes
                // the connection and then looks for what happened. Money moves only while it still
                // waits, so nothing it no longer waits for can happen after its look.
                if (senderWaits && !senderWaits())
                    throw SenderGone();
            }
            return answered;
        });
        // Only a part that was kept goes on to its hash: what it holds back is counted from here.
        if (step.kept)
            step.kept();
        return step;
    } catch (const SenderGone &) {
        undo();
        // Nobody reads it: the sender is gone.
        return fail("请求已取消");
    } catch (const std::exception &) {
        undo();
        return fail(kBusy);
    }
}

SampleApi::Step SampleApi::hashing(std::shared_ptr<PasswordHasher::Turn> turn, PasswordHasher::Job job,
                                   std::function<Step(const PasswordHasher::Job &)> then, std::function<void()> kept)
{
    Step step;
    step.turn = std::move(turn);
    step.job = std::make_shared<PasswordHasher::Job>(std::move(job));
    step.then = std::move(then);
    step.kept = std::move(kept);
    return step;
}

void SampleApi::setSessionLifetime(std::chrono::milliseconds lifetime)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessionLifetime = lifetime;
}

void SampleApi::setClock(std::function<WallClock::time_point()> clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
}

SampleApi::WallClock::time_point SampleApi::now() const
{
    return m_clock ? m_clock() : WallClock::now();
}

std::int64_t SampleApi::clockMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
}

void SampleApi::setRepeatWindow(std::chrono::milliseconds window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_repeatWindow = window;
}

void SampleApi::setCodeLifetime(std::chrono::milliseconds lifetime)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codeLifetime = lifetime;
}

void SampleApi::setCodeInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codeInterval = interval;
}

bool SampleApi::isLiveSession(const std::string &sessionId) const
{
    return profileOfSession(sessionId).has_value();
}

std::string SampleApi::nickNameOf(const std::string &userName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const User &user : m_users) {
        if (!userName.empty() && user.profile.value("userName", std::string()) == userName)
            return user.profile.value("nickName", std::string());
    }
    return std::string();
}

std::optional<SampleApi::Json> SampleApi::profileOfSession(const std::string &sessionId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sessionId.empty())
        return std::nullopt;
    const std::optional<std::string> userName = m_db.value("SELECT userName FROM sessions WHERE sessionDigest = ? AND expiresAtMs > ?",
                                                           {AccountSecrets::digest(sessionId), nowMs()});
    if (!userName)
        return std::nullopt;
    for (const User &user : m_users) {
        if (user.profile.value("userName", std::string()) == *userName)
            return user.profile;
    }
    return std::nullopt;
}

std::string SampleApi::lastSmsCode(const std::string &phone) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastCodes.find(phone);
    return it == m_lastCodes.end() ? std::string() : it->second.code;
}

std::size_t SampleApi::smsRecordCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_codeSessions.size() + m_lastCodes.size() + m_lastSentAt.size() + m_signedInCodes.size() + m_codesSentFrom.size()
        + m_codesSentTo.size();
}

std::size_t SampleApi::signInRecordCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_signInByAccount.size() + m_signInByAccountAndAddress.size();
}

PasswordHasher &SampleApi::passwordHasher()
{
    return m_hasher;
}

void SampleApi::setSmsSink(std::function<void(const std::string &, const std::string &)> sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_smsSink = std::move(sink);
}

std::string SampleApi::newToken(std::size_t length)
{
    return SecureRandom::text(length, kHex);
}

std::string SampleApi::newCode()
{
    if (!m_fixedCode.empty())
        return m_fixedCode;
    return SecureRandom::text(6, "0123456789");
}

SampleApi::User *SampleApi::findUser(const std::string &nameOrPhone)
{
    if (nameOrPhone.empty())
        return nullptr;
    for (User &user : m_users) {
        if (user.profile.value("userName", std::string()) == nameOrPhone || user.profile.value("phone", std::string()) == nameOrPhone)
            return &user;
    }
    return nullptr;
}

SampleApi::User *SampleApi::signedInUser(const Args &args)
{
    const std::string sessionId = arg(args, "sessionId");
    return sessionId.empty() ? nullptr : userBySessionDigest(AccountSecrets::digest(sessionId));
}

SampleApi::User *SampleApi::userBySessionDigest(const std::string &sessionDigest)
{
    if (sessionDigest.empty())
        return nullptr;
    const std::vector<SampleDatabase::Row> rows =
        m_db.rows("SELECT userName, expiresAtMs FROM sessions WHERE sessionDigest = ?", {sessionDigest});
    if (rows.empty())
        return nullptr;
    const std::int64_t now = nowMs();
    User *user = findUser(rows[0][0]);
    if (now >= std::stoll(rows[0][1]) || !user) {
        m_db.run("DELETE FROM sessions WHERE sessionDigest = ?", {sessionDigest});
        return nullptr;
    }
    m_db.run("UPDATE sessions SET expiresAtMs = ? WHERE sessionDigest = ?", {now + m_sessionLifetime.count(), sessionDigest});
    return user;
}

void SampleApi::endSessionsOf(const std::string &userName, const std::string &keptDigest)
{
    m_db.run("DELETE FROM sessions WHERE userName = ? AND sessionDigest <> ?", {userName, keptDigest});
}

SampleApi::Json SampleApi::userData(const User &user) const
{
    Json data = user.profile;
    // Sign-in reads the invitation id as "inviterID", the user refreshes as "inviterId".
    if (data.contains("inviterID"))
        data["inviterId"] = data["inviterID"];
    return data;
}

SampleApi::CodeSession *SampleApi::verifiedCodeFor(const std::string &phone)
{
    for (auto &[id, code] : m_codeSessions) {
        if (code.phone == phone && code.verified && now() < code.expiresAt && now() - code.verifiedAt < kVerifiedWindow)
            return &code;
    }
    return nullptr;
}

SampleApi::Step SampleApi::login(const Args &args)
{
    const std::string name = arg(args, "userName");
    const std::string password = lower(arg(args, "userPassword"));
    if (name.empty() || password.empty())
        return fail("请输入用户名和密码");
    User *user = findUser(name);
    // Passwords cannot be tried fast: a few wrong ones, then a wait that doubles with each
    // further one, for the account at the address they come from and for that address. While
    // waiting nothing is checked, so the right password is no quicker way out.
    const std::string account = user ? user->profile.value("userName", std::string()) : unknownNameKey(name);
    if (const long long wait = passwordWait(account); wait > 0) {
        // A name still guessed at keeps its wait however many other names come.
        noteUnknownNameTried(account);
        return fail(waitText(wait));
    }
    if (!user || !isMd5(password)) {
        countWrongPassword(account);
        return fail("用户名或密码错误");
    }
    // However many guesses come from elsewhere, the user still signs in from their own address.
    const auto caller = isOwnAddress(account) ? PasswordHasher::Caller::User : PasswordHasher::Caller::Guess;
    std::shared_ptr<PasswordHasher::Turn> turn = m_hasher.tryTurn(caller, account);
    if (!turn)
        return fail(kBusy);
    return checkSignIn(std::move(turn), account, user->passwordHash, password);
}

SampleApi::Step SampleApi::checkSignIn(std::shared_ptr<PasswordHasher::Turn> turn, const std::string &account, const std::string &storedHash,
                                       const std::string &password)
{
    PasswordHasher::Job job;
    job.storedHash = storedHash;
    job.password = password;
    auto then = [this, turn, account, storedHash, password](const PasswordHasher::Job &checked) -> Step {
        endPasswordCheck(account);
        if (checked.failed)
            return fail(kBusy);
        User *user = findUser(account);
        // A new password came while the old one was checked: the try is checked against the new one.
        if (user && user->passwordHash != storedHash)
            return checkSignIn(turn, account, user->passwordHash, password);
        if (!user || !checked.matched) {
            countWrongPassword(account);
            return fail("用户名或密码错误");
        }
        forgetWrongPasswords(account);
        noteOwnAddress(account);
        const std::string sessionId = newToken(32);
        // The database keeps only the id's digest: a copy of it signs nobody in.
        m_db.run("INSERT INTO sessions (sessionDigest, userName, expiresAtMs) VALUES (?, ?, ?)",
                 {AccountSecrets::digest(sessionId), account, nowMs() + m_sessionLifetime.count()});
        Json data = userData(*user);
        data["sessionId"] = sessionId;
        return ok(data);
    };
    return hashing(std::move(turn), std::move(job), std::move(then), [this, account] { startPasswordCheck(account); });
}

long long SampleApi::waitOf(const std::map<std::string, SignInFailures> &records, const std::string &key) const
{
    const auto it = records.find(key);
    if (it == records.end() || now() >= it->second.waitUntil)
        return 0;
    // Whole seconds, rounded up: "0 seconds" is never shown.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(it->second.waitUntil - now()).count();
    return (left + 999) / 1000;
}

long long SampleApi::passwordWait(const std::string &account) const
{
    const std::string key = accountAndAddress(account, m_peer);
    if (const long long wait = std::max(waitOf(m_signInByAccountAndAddress, key), waitOf(m_signInByAddress, m_peer)); wait > 0)
        return wait;
    // The passwords being checked count as wrong ones: however many come at once, no more are
    // checked than would be one after another before the wait.
    const auto everywhere = m_signInByAccount.find(account);
    const int seen = everywhere == m_signInByAccount.end() ? 0 : recentCount(everywhere->second) + everywhere->second.checking;
    const int freeTries = seen >= kAccountUnderAttack ? 1 : kFreeSignInTries;
    if (isHeldByChecks(m_signInByAccountAndAddress, key, freeTries)
        || (!m_peer.empty() && isHeldByChecks(m_signInByAddress, m_peer, kFreeSignInTriesPerAddress)))
        return kBusyWaitSeconds;
    return 0;
}

int SampleApi::recentCount(const SignInFailures &failures) const
{
    return now() - failures.last > kSignInMemory ? 0 : failures.count;
}

bool SampleApi::isHeldByChecks(const std::map<std::string, SignInFailures> &records, const std::string &key, int freeTries) const
{
    const auto it = records.find(key);
    return it != records.end() && it->second.checking > 0 && recentCount(it->second) + it->second.checking >= freeTries;
}

void SampleApi::startPasswordCheck(const std::string &account)
{
    ++m_signInByAccount[account].checking;
    ++m_signInByAccountAndAddress[accountAndAddress(account, m_peer)].checking;
    if (!m_peer.empty())
        ++m_signInByAddress[m_peer].checking;
}

void SampleApi::endPasswordCheck(const std::string &account)
{
    const auto end = [this](std::map<std::string, SignInFailures> &records, const std::string &key) {
        const auto it = records.find(key);
        if (it == records.end())
            return;
        if (it->second.checking > 0)
            --it->second.checking;
        // A record of nothing but checks holds nothing back.
        if (it->second.count == 0 && it->second.checking == 0)
            dropSignInRecord(records, it);
    };
    end(m_signInByAccount, account);
    end(m_signInByAccountAndAddress, accountAndAddress(account, m_peer));
    if (!m_peer.empty())
        end(m_signInByAddress, m_peer);
}

void SampleApi::countWrongPassword(const std::string &account)
{
    const auto forget = [this](std::map<std::string, SignInFailures> &records) {
        if (records.size() < kSignInRecords)
            return;
        for (auto it = records.begin(); it != records.end();)
            it = now() - it->second.last > kSignInMemory && now() >= it->second.waitUntil && it->second.checking == 0
                ? dropSignInRecord(records, it)
                : std::next(it);
    };
    forget(m_signInByAccountAndAddress);
    forget(m_signInByAddress);
    forget(m_signInByAccount);
    SignInFailures &everywhere = m_signInByAccount[account];
    countFailure(everywhere, std::numeric_limits<int>::max());
    countFailure(m_signInByAccountAndAddress[accountAndAddress(account, m_peer)], everywhere.count >= kAccountUnderAttack ? 1 : kFreeSignInTries);
    if (!m_peer.empty())
        countFailure(m_signInByAddress[m_peer], kFreeSignInTriesPerAddress);
    noteUnknownNameTried(account);
}

void SampleApi::noteUnknownNameTried(const std::string &account)
{
    if (!isUnknownNameKey(account))
        return;
    const auto renew = [this](std::map<std::string, SignInFailures> &records, const std::string &key) {
        const auto it = records.find(key);
        if (it == records.end())
            return;
        m_unknownNamesByTry.erase(it->second.unknownNameTry);
        it->second.unknownNameTry = ++m_unknownNameTries;
        m_unknownNamesByTry.emplace(it->second.unknownNameTry, std::pair{&records, key});
    };
    renew(m_signInByAccount, account);
    renew(m_signInByAccountAndAddress, accountAndAddress(account, m_peer));
    // The names tried longest ago go first: a flood of new names drops only those, never the
    // wait of a name guessed at lately, nor any account's record.
    while (m_unknownNamesByTry.size() > kUnknownNameRecords) {
        const auto [records, key] = m_unknownNamesByTry.begin()->second;
        if (const auto it = records->find(key); it != records->end())
            dropSignInRecord(*records, it);
        else
            m_unknownNamesByTry.erase(m_unknownNamesByTry.begin());
    }
}

std::map<std::string, SampleApi::SignInFailures>::iterator SampleApi::dropSignInRecord(std::map<std::string, SignInFailures> &records,
                                                                                       std::map<std::string, SignInFailures>::iterator record)
{
    m_unknownNamesByTry.erase(record->second.unknownNameTry);
    return records.erase(record);
}

void SampleApi::forgetWrongPasswords(const std::string &account)
{
    const auto it = m_signInByAccountAndAddress.find(accountAndAddress(account, m_peer));
    if (it == m_signInByAccountAndAddress.end())
        return;
    // The checks still under way from there are counted when they are done.
    const int checking = it->second.checking;
    if (checking == 0) {
        dropSignInRecord(m_signInByAccountAndAddress, it);
        return;
    }
    it->second.count = 0;
    it->second.waitUntil = {};
    it->second.last = {};
}

bool SampleApi::isOwnAddress(const std::string &account) const
{
    const auto it = m_ownAddresses.find(account);
    return !m_peer.empty() && it != m_ownAddresses.end() && std::find(it->second.begin(), it->second.end(), m_peer) != it->second.end();
}

void SampleApi::noteOwnAddress(const std::string &account)
{
    if (m_peer.empty())
        return;
    std::deque<std::string> &addresses = m_ownAddresses[account];
    if (const auto known = std::find(addresses.begin(), addresses.end(), m_peer); known != addresses.end())
        addresses.erase(known);
    addresses.push_back(m_peer);
    if (addresses.size() > kOwnAddresses)
        addresses.pop_front();
}

void SampleApi::countFailure(SignInFailures &failures, int freeTries)
{
    if (now() - failures.last > kSignInMemory)
        failures.count = 0;
    failures.last = now();
    if (++failures.count < freeTries)
        return;
    const int doublings = std::min(failures.count - freeTries, 16);
    const auto wait = std::min<WallClock::duration>(kFirstSignInWait * (1LL << doublings), kLongestSignInWait);
    failures.waitUntil = now() + wait;
}

SampleApi::Json SampleApi::sendCode(const std::string &phone)
{
    if (!isPhone(phone))
        return fail("请输入正确的手机号");
    dropExpiredCodes();
    // One text per phone a minute: nobody can flood a phone, or try codes faster by asking anew.
    const auto last = m_lastSentAt.find(phone);
    if (last != m_lastSentAt.end() && now() - last->second < m_codeInterval)
        return fail("验证码发送过于频繁,请稍后再试");
    // A call of no known address (one made in the server's own process) is not counted, as at sign-in.
    if (!m_peer.empty()) {
        if (const long long minutes = minutesUntilFree(m_codesSentFrom, m_peer, kCodesPerAddress, now()); minutes > 0)
            return fail("当前网络获取验证码次数过多,请" + std::to_string(minutes) + "分钟后再试");
        if (const long long minutes = minutesUntilFree(m_codesSentTo, phone, kCodesPerPhone, now()); minutes > 0)
            return fail("该手机号获取验证码次数过多,请" + std::to_string(minutes) + "分钟后再试");
        m_codesSentFrom[m_peer].push_back(now());
        m_codesSentTo[phone].push_back(now());
    }
    m_lastSentAt[phone] = now();
    const std::string code = newCode();
    const std::string id = newToken(24);
    CodeSession session;
    session.phone = phone;
    session.code = code;
    session.expiresAt = now() + m_codeLifetime;
    m_codeSessions[id] = session;
    m_lastCodes[phone] = {code, session.expiresAt};
    if (m_smsSink)
        m_smsSink(phone, "您的验证码是" + code);
    return ok(Json{{"sessionId", id}});
}

void SampleApi::dropExpiredCodes()
{
    const WallClock::time_point at = now();
    std::erase_if(m_codeSessions, [&](const auto &entry) { return at >= entry.second.expiresAt; });
    std::erase_if(m_lastCodes, [&](const auto &entry) { return at >= entry.second.expiresAt; });
    std::erase_if(m_signedInCodes, [&](const auto &entry) { return at >= entry.second.expiresAt; });
    std::erase_if(m_lastSentAt, [&](const auto &entry) { return at - entry.second >= m_codeInterval; });
    for (auto *sentBy : {&m_codesSentFrom, &m_codesSentTo}) {
        for (auto it = sentBy->begin(); it != sentBy->end();) {
            std::deque<WallClock::time_point> &sent = it->second;
            while (!sent.empty() && at - sent.front() >= kCodeWindow)
                sent.pop_front();
            it = sent.empty() ? sentBy->erase(it) : std::next(it);
        }
    }
}

SampleApi::Json SampleApi::mobileCode(const Args &args)
{
    return sendCode(arg(args, "mobile"));
}

SampleApi::Json SampleApi::mobileCodeSignedIn(const Args &args)
{
    if (!signedInUser(args))
        return expired();
    const std::string phone = arg(args, "mobile");
    Json answer = sendCode(phone);
    // The bank-card binding takes the code last sent this way, while it is valid.
    if (answer.value("success", std::string()) == "0")
        m_signedInCodes[phone] = {m_lastCodes[phone].code, now() + m_codeLifetime, 0};
    return answer;
}

std::string SampleApi::matchCode(const std::string &sessionId, const std::string &phone, const std::string &code)
{
    const auto it = m_codeSessions.find(sessionId);
    if (it == m_codeSessions.end() || now() >= it->second.expiresAt)
        return kCodeVoid;
    if (it->second.phone != phone || it->second.code != code) {
        // A code cannot be guessed by trying: after the last allowed wrong try it is void.
        if (++it->second.wrongTries >= kMaxCodeTries)
            m_codeSessions.erase(it);
        return kCodeWrong;
    }
    return std::string();
}

SampleApi::Json SampleApi::checkCode(const Args &args)
{
    const std::string sessionId = arg(args, "sessionId");
    const std::string problem = matchCode(sessionId, arg(args, "mobile"), arg(args, "code"));
    if (!problem.empty())
        return fail(problem);
    CodeSession &code = m_codeSessions[sessionId];
    code.verified = true;
    code.verifiedAt = now();
    return ok();
}

std::string SampleApi::registrationProblem(const Args &args)
{
    const std::string phone = arg(args, "phone");
    const std::string name = arg(args, "userName");
    if (!isPhone(phone))
        return "请输入正确的手机号";
    if (name.empty())
        return "请输入用户名";
    if (!isMd5(lower(arg(args, "password"))))
        return "密码格式不正确";
    if (std::string problem = matchCode(arg(args, "sessionId"), phone, arg(args, "code")); !problem.empty())
        return problem;
    if (findUser(phone))
        return "该手机号已注册";
    if (findUser(name))
        return "该用户名已被使用";
    const std::string invite = arg(args, "inviteId");
    if (!invite.empty()) {
        const bool known = std::any_of(m_users.begin(), m_users.end(),
                                       [&](const User &u) { return u.profile.value("inviterID", std::string()) == invite; });
        if (!known)
            return "邀请码不存在";
    }
    return std::string();
}

SampleApi::Step SampleApi::withNewPassword(const Args &args, const std::string &passwordKey, std::string (SampleApi::*problemOf)(const Args &),
                                           PasswordHasher::Caller caller, const std::string &key,
                                           std::function<Json(const std::string &hash)> done)
{
    if (const std::string problem = (this->*problemOf)(args); !problem.empty())
        return fail(problem);
    std::shared_ptr<PasswordHasher::Turn> turn = m_hasher.tryTurn(caller, key);
    if (!turn)
        return fail(kBusy);
    PasswordHasher::Job job;
    job.newPassword = lower(arg(args, passwordKey));
    job.cost = m_passwordCost;
    return hashing(std::move(turn), std::move(job), [this, args, problemOf, done = std::move(done)](const PasswordHasher::Job &hashed) -> Step {
        if (hashed.failed)
            return fail(kBusy);
        // While the password was hashed another call may have taken what this one needs: the phone
        // or the name of a sign-up, the checked code of a recovery.
        if (const std::string problem = (this->*problemOf)(args); !problem.empty())
            return fail(problem);
        return done(hashed.newHash);
    });
}

SampleApi::Step SampleApi::registerUser(const Args &args)
{
    // However many sign-ups are sent with one code, they hash one at a time: a flood of them takes
    // no more turns than the codes that were sent, a few an hour to a phone and from an address.
    return withNewPassword(args, "password", &SampleApi::registrationProblem, PasswordHasher::Caller::SignUp, arg(args, "sessionId"),
                           [this, args](const std::string &hash) {
        m_codeSessions.erase(arg(args, "sessionId"));
        const std::string phone = arg(args, "phone");
        const std::string name = arg(args, "userName");
        Json profile = {{"phone", phone},    {"userName", name}, {"nickName", name}, {"sex", ""},
                        {"birthday", ""},    {"email", ""},      {"inviterID", "PMQ" + newToken(6)},
                        {"balance", "0"},    {"bankCardNum", "0"}, {"imgUrl", ""},    {"address", ""},
                        {"nowExp", "0"}};
        m_users.push_back({profile, hash, std::string()});
        return ok();
    });
}

std::string SampleApi::recoveryProblem(const Args &args)
{
    const std::string phone = arg(args, "phone");
    if (!isPhone(phone) || !findUser(phone))
        return "该手机号未注册";
    if (!isMd5(lower(arg(args, "newPassword"))))
        return "密码格式不正确";
    // Only a phone whose SMS code was just checked may set a new password.
    if (!verifiedCodeFor(phone))
        return "请先验证手机号";
    return std::string();
}

SampleApi::Step SampleApi::findPassword(const Args &args)
{
    // Only the phone's own user reads its code: the recovery is theirs, one at a time with the account's other calls.
    const User *owner = findUser(arg(args, "phone"));
    const std::string account = owner ? owner->profile.value("userName", std::string()) : std::string();
    return withNewPassword(args, "newPassword", &SampleApi::recoveryProblem, PasswordHasher::Caller::User, account,
                           [this, args](const std::string &hash) {
        const std::string phone = arg(args, "phone");
        verifiedCodeFor(phone)->expiresAt = now();
        User *user = findUser(phone);
        user->passwordHash = hash;
        // Whoever was signed in with the old password is not any more.
        endSessionsOf(user->profile.value("userName", std::string()), std::string());
        return ok();
    });
}

SampleApi::Json SampleApi::logout(const Args &args)
{
    m_db.run("DELETE FROM sessions WHERE sessionDigest = ?", {AccountSecrets::digest(arg(args, "sessionId"))});
    return ok();
}

SampleApi::Json SampleApi::userInfo(const Args &args)
{
    User *user = signedInUser(args);
    if (!user)
        return expired();
    return ok(userData(*user));
}

SampleApi::Step SampleApi::changePassword(const Args &args)
{
    User *user = signedInUser(args);
    if (!user)
        return expired();
    // The old password is guessed no faster than at sign-in, by the same count: a session taken
    // over does not turn into the account.
    const std::string account = user->profile.value("userName", std::string());
    if (const long long wait = passwordWait(account); wait > 0)
        return fail(waitText(wait));
    std::shared_ptr<PasswordHasher::Turn> turn = m_hasher.tryTurn(PasswordHasher::Caller::User, account);
    if (!turn)
        return fail(kBusy);
    return checkPasswordChange(std::move(turn), args, account, user->passwordHash);
}

SampleApi::Step SampleApi::checkPasswordChange(std::shared_ptr<PasswordHasher::Turn> turn, const Args &args, const std::string &account,
                                               const std::string &storedHash)
{
    const std::string newPassword = lower(arg(args, "newPassword"));
    PasswordHasher::Job job;
    job.storedHash = storedHash;
    job.password = lower(arg(args, "oldPassword"));
    // A new password of the wrong form is refused once the old one is found right: nothing to hash.
    job.newPassword = isMd5(newPassword) ? newPassword : std::string();
    job.cost = m_passwordCost;
    auto then = [this, turn, args, storedHash, account](const PasswordHasher::Job &checked) -> Step {
        endPasswordCheck(account);
        if (checked.failed)
            return fail(kBusy);
        // Another new password (or a recovery) may have come meanwhile and ended this session.
        User *user = signedInUser(args);
        if (!user)
            return expired();
        // The old password was checked against one that is no more: it is checked again.
        if (user->passwordHash != storedHash)
            return checkPasswordChange(turn, args, account, user->passwordHash);
        if (!checked.matched) {
            countWrongPassword(account);
            return fail("原密码错误");
        }
        if (checked.newHash.empty())
            return fail("密码格式不正确");
        forgetWrongPasswords(account);
        user->passwordHash = checked.newHash;
        // The session that changed it stays; every other one of the user ends.
        endSessionsOf(account, AccountSecrets::digest(arg(args, "sessionId")));
        return ok();
    };
    return hashing(std::move(turn), std::move(job), std::move(then), [this, account] { startPasswordCheck(account); });
}

SampleApi::Json SampleApi::changeField(const Args &args, const std::string &key)
{
    User *user = signedInUser(args);
    if (!user)
        return expired();
    const std::string value = arg(args, key);
    if (value.empty())
        return fail("内容不能为空");
    user->profile[key] = value;
    return ok(userData(*user));
}

SampleApi::Json SampleApi::changeNickName(const Args &args)
{
    return changeField(args, "nickName");
}

SampleApi::Json SampleApi::changeBirthday(const Args &args)
{
    return changeField(args, "birthday");
}

SampleApi::Json SampleApi::changeSex(const Args &args)
{
    const std::string sex = arg(args, "sex");
    if (sex != "0" && sex != "1") {
        if (!signedInUser(args))
            return expired();
        return fail("性别不正确");
    }
    return changeField(args, "sex");
}

SampleApi::Json SampleApi::changeEmail(const Args &args)
{
    return changeField(args, "email");
}

SampleApi::Json SampleApi::changePhone(const Args &args)
{
    User *user = signedInUser(args);
    if (!user)
        return expired();
    const std::string phone = arg(args, "phone");
    if (!isPhone(phone))
        return fail("请输入正确的手机号");
    User *owner = findUser(phone);
    if (owner && owner != user)
        return fail("该手机号已注册");
    // The new phone must have passed its SMS check first.
    CodeSession *code = verifiedCodeFor(phone);
    if (!code)
        return fail("请先验证手机号");
    code->expiresAt = now();
    return changeField(args, "phone");
}

SampleApi::Json SampleApi::categoryList(const Args &)
{
    return ok(Json{{"dataList", m_home.value("categories", Json::array())}});
}

SampleApi::Json SampleApi::carouselList(const Args &)
{
    return ok(Json{{"dataList", m_home.value("carousel", Json::array())}});
}

SampleApi::Json SampleApi::templates(const Args &)
{
    return ok(Json{{"dataList", m_home.value("templates", Json::array())}});
}

std::vector<const SampleApi::Json *> SampleApi::storesInArea(const std::string &area) const
{
    std::vector<const Json *> found;
    for (const Json &entry : m_stores) {
        if (!entry.is_object() || !entry.contains("store"))
            continue;
        if (area.empty() || entry.value("city", std::string()) == area || entry.value("district", std::string()) == area)
            found.push_back(&entry);
    }
    return found;
}

SampleApi::Json SampleApi::recommendStores(const Args &args)
{
    Json list = Json::array();
    for (const Json *entry : storesInArea(arg(args, "area"))) {
        if (entry->value("recommended", false))
            list.push_back(storeRoutes().withSold((*entry)["store"]));
    }
    return ok(Json{{"dataList", list}});
}

SampleApi::Json SampleApi::popularStores(const Args &args)
{
    const std::vector<const Json *> stores = storesInArea(arg(args, "area"));
    const std::size_t first = static_cast<std::size_t>(pageNumber(arg(args, "page")) - 1) * kPageSize;
    Json list = Json::array();
    for (std::size_t i = first; i < stores.size() && i < first + kPageSize; ++i)
        list.push_back(storeRoutes().withSold((*stores[i])["store"]));
    return ok(Json{{"dataList", list}, {"count", std::to_string(stores.size())}});
}

SampleApi::Json SampleApi::areaList(const Args &)
{
    // The client's bundled area database already matches the sample data, so the list is
    // always empty and the client keeps what it has.
    return ok(Json{{"ver", m_areaVersion}, {"dataList", Json::array()}});
}

void SampleApi::setOfferUpdate(bool offer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_offerUpdate = offer;
}

SampleApi::Json SampleApi::update(const Args &)
{
    const Json none = Json{{"isUpdate", "0"}, {"isCompel", "0"}, {"updateInfo", ""}};
    if (m_offerUpdate && m_home.contains("updateOffer"))
        return ok(m_home["updateOffer"]);
    return ok(m_home.value("update", none));
}

#pragma once

#include "AccountSecrets.h"
#include "PasswordHasher.h"
#include "SampleDatabase.h"
#include "SampleFunds.h"
#include "SampleOrders.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BankCardRoutes;
class ContactRoutes;
class FeedbackRoutes;
class OrderRoutes;
class PaymentRoutes;
class RatingRoutes;
class SearchRoutes;
class UserCentreRoutes;
class StoreRoutes;
class WalletRoutes;

// The client's server API answered from the sample data: accounts (sign-in with the
// password's MD5, the SMS-code flow, sign-up, password recovery and change, profile fields,
// sign-out), sessions that expire (and outlive a restart), the home page's lists, and, through the route files, ratings,
// store searches, payments, the bank card with its withdrawals, the fund and rebate records, the user's own messages
// and ratings, the invited contacts, and feedback. Every answer is the API
// envelope {"success", "message", "data"}; a bad request gets "success" "1" and a message.
// What the users do is kept in one database: each call runs in one transaction, so a call is
// kept whole or not at all; a call that moves money is kept only when its sender still waits for
// the answer just before it is committed (a client that gave up never finds it done later). Wrong
// passwords (at sign-in and as the old one of a change) make the account wait at the address they
// came from, never at another; a new password ends the user's other sessions. Passwords are checked
// and hashed outside the lock, a few at once (PasswordHasher), so no other call waits for them. An
// address gets a few SMS codes an hour, and a phone one a minute and a few an hour. The store catalogue
// and the home page are read from the data directory at every start; users.json, orders.json and
// the users' lists seed a new database.
// Thread-safe: the HTTP front calls it from its worker threads.
class SampleApi
{
public:
    using Json = nlohmann::ordered_json;
    using Args = std::map<std::string, std::string>;
    using Clock = std::chrono::steady_clock;
    using WallClock = std::chrono::system_clock;
    // A handler added by a route file: the call's arguments and the profile of the user whose
    // live session they carry (nullptr when none). It runs under the API's one lock.
    using Route = std::function<Json(const Args &args, const Json *user)>;
    // What a route does: a money route (a payment, a settling notice, a withdrawal, a refund) is
    // committed only while its sender still waits.
    enum class RouteKind { Plain, Money };
    // Whether the sender of the call being answered still waits for its answer (its connection open).
    using SenderCheck = std::function<bool()>;

    // Loads the sample data from `dataDir` (users.json, stores.json, home.json, server.json,
    // orders.json, ratings.json, usercentre.json, wallet.json, contacts.json) and keeps what the
    // users do in the database file `databaseFile` (in memory when empty; thrown away first
    // with `reset`). A new database is seeded from the data; passwords are hashed at `passwordCost`
    // (the servers the tests make by the hundred take the light one, the command-line server not).
    // The history the data ships with is dated by the start that makes the database, `startedAt`
    // (ShippedHistory); later starts show it as that one did, unless that shows an entry after
    // their `startedAt`: then it is dated anew by theirs.
    explicit SampleApi(std::filesystem::path dataDir, const std::filesystem::path &databaseFile = {}, bool reset = false,
                       AccountSecrets::Cost passwordCost = AccountSecrets::Cost::Light, WallClock::time_point startedAt = WallClock::now());
    ~SampleApi();

    // Answers one API call: `path` is relative to "/pmq/app/v3/", `args` the query or form
    // arguments, `peer` the caller's address ("" when not known), `senderWaits` whether its sender
    // still waits (none: it always does).
    [[nodiscard]] Json handle(const std::string &path, const Args &args, const std::string &peer = {},
                              const SenderCheck &senderWaits = {});
    // Whether a path is one this server answers.
    [[nodiscard]] bool knows(const std::string &path) const;

    // How long a session lives after its last use.
    void setSessionLifetime(std::chrono::milliseconds lifetime);
    // Whether the version check offers the newer version of home.json's "updateOffer" (off: its "update").
    void setOfferUpdate(bool offer);
    // Where the API reads the time for what waits (sign-in throttling, SMS codes, repeated money
    // requests, pending payments, which outlive a restart); the system clock unless changed (tests
    // move time on without waiting).
    void setClock(std::function<WallClock::time_point()> clock);
    // The time now by that clock; only under the API's lock, from a route.
    [[nodiscard]] WallClock::time_point now() const;
    // The same as milliseconds since the epoch, as the database keeps times.
    [[nodiscard]] std::int64_t clockMs() const;
    // How long the same balance payment or withdrawal of a user counts as sent twice (5 s
    // unless changed, or server.json's "repeatWindowSeconds"; 0 takes every one).
    void setRepeatWindow(std::chrono::milliseconds window);
    // How long an SMS code stays valid.
    void setCodeLifetime(std::chrono::milliseconds lifetime);
    // How long a phone waits before it may be sent another code (60 s unless changed).
    void setCodeInterval(std::chrono::milliseconds interval);
    // Whether `sessionId` names a live session (signed in, not signed out, not expired); it is not prolonged.
    [[nodiscard]] bool isLiveSession(const std::string &sessionId) const;
    // The profile of the user whose live session `sessionId` is (the session is not prolonged); nothing when none.
    [[nodiscard]] std::optional<Json> profileOfSession(const std::string &sessionId) const;
    // The nickname a user shows now ("" for no such user).
    [[nodiscard]] std::string nickNameOf(const std::string &userName) const;
    // The code last "sent" by SMS to a phone ("" when none, or once it expired and was dropped), as
    // the user would read it.
    [[nodiscard]] std::string lastSmsCode(const std::string &phone) const;
    // How many records the SMS codes keep now: the codes and what is noted of them by phone and
    // by address (expired ones are dropped as new codes go out).
    [[nodiscard]] std::size_t smsRecordCount() const;
    // How many records of wrong passwords are kept by account, from anywhere and from one address
    // (names that are no account among them; the records by address alone aside).
    [[nodiscard]] std::size_t signInRecordCount() const;
    // The whole days the shipped history is shown later than the data writes it (0 for a database
    // an earlier server made, which holds it as written, while that shows nothing after now).
    [[nodiscard]] int shippedHistoryDays() const;
    // The hasher that checks and hashes the passwords a few at once (tests replace its functions and its turns).
    [[nodiscard]] PasswordHasher &passwordHasher();
    // Where "sent" SMS texts go (the server's console by default).
    void setSmsSink(std::function<void(const std::string &phone, const std::string &text)> sink);
    // Problems met while loading the data (a missing or broken file); empty when all is well.
    [[nodiscard]] std::vector<std::string> loadProblems() const;
    // The directory the data came from.
    [[nodiscard]] std::filesystem::path dataDir() const;
    // The database that keeps what the users did (for the routes and tests).
    [[nodiscard]] SampleDatabase &database() const;
    // Whether this start made a new database from the sample data.
    [[nodiscard]] bool isNewDatabase() const;

    // Answers `path` with `route` from now on (the route files add theirs when the API is made).
    void addRoute(const std::string &path, Route route, RouteKind kind = RouteKind::Plain);
    // Runs inside every money call just before its sender is checked and it is committed, under the
    // API's lock (tests hold a call there while its client goes away); none unless set.
    void setBeforeMoneyCommit(std::function<void(const std::string &path)> hook);
    // The orders of every user, shared by the routes that make, list and rate orders.
    [[nodiscard]] SampleOrders &orders();
    // The payments: prepared channel payments, the first-order rights, the WeChat Pay merchant.
    [[nodiscard]] PaymentRoutes &payments();
    // The fund records of every user, shared by the routes that move money.
    [[nodiscard]] SampleFunds &funds();
    // Checks `code` against the code "getCheckCode4ChgMobile" last sent to `phone` while it is
    // still valid and uses it up when it matches: "" then, else the problem to tell the user.
    // Only under the API's lock, from a route.
    [[nodiscard]] std::string useSignedInCode(const std::string &phone, const std::string &code);
    // The store ratings, shared by the routes that list, add and show them.
    [[nodiscard]] RatingRoutes &ratings();
    // The feedback the users sent.
    [[nodiscard]] FeedbackRoutes &feedback();
    // The store and deal pages with the users' favourites (what the favourites lists read).
    [[nodiscard]] StoreRoutes &storeRoutes();
    // The profile of the user whose live session `sessionId` is (prolonged), or nullptr; only
    // under the API's lock, from a route.
    [[nodiscard]] const Json *userOfSession(const std::string &sessionId);
    // The same for the session whose id has the digest `sessionDigest` (what a record keeps of a
    // session); only under the API's lock, from a route.
    [[nodiscard]] const Json *userOfSessionDigest(const std::string &sessionDigest);
    // Whether `userName` had `what` done with the same arguments (the session aside) within the
    // last few seconds: a money request sent twice is refused the second time. Only under the
    // API's lock, from a route.
    [[nodiscard]] bool isRecentRepeat(const std::string &userName, const std::string &what, const Args &args) const;
    // Notes that `userName` had `what` done with `args`; only under the API's lock, from a route.
    void noteDone(const std::string &userName, const std::string &what, const Args &args);
    // The stored profile of a user, for a route to change (the balance); only under the API's lock, from a route.
    [[nodiscard]] Json *profileOf(const std::string &userName);
    // A new random text of hexadecimal digits, for the ids a route makes; only under the API's lock, from a route.
    [[nodiscard]] std::string randomHex(std::size_t length);
    // The store entries of stores.json ({"city", "district", "category", "recommended", "store", "comments", "album"}).
    [[nodiscard]] const Json &stores() const;
    // The text of an argument ("" when it was not sent).
    [[nodiscard]] static std::string argument(const Args &args, const std::string &key);
    // The "page" argument as a number, 1 when it is missing, not a number or below 1.
    [[nodiscard]] static long pageArgument(const Args &args);
    // A profile's balance: whole fen as digits (a missing or unreadable one holds nothing).
    [[nodiscard]] static std::int64_t balanceOf(const Json &profile);
    // The local time now in a strftime format ("%Y-%m-%d %H:%M" the records' times).
    [[nodiscard]] static std::string localTimeText(const char *format);

    // Whether `text` is well-formed UTF-8 (what every text argument must be before it is kept).
    [[nodiscard]] static bool isUtf8(const std::string &text);
    // An answer as the text sent: a stored text that is not UTF-8 goes out with U+FFFD in its
    // place, so no kept value can keep an answer from being made.
    [[nodiscard]] static std::string answerText(const Json &answer);

    // The envelope of a correct answer.
    static Json ok(Json data = Json::object());
    // The envelope of a failed answer with a message for the user.
    static Json fail(const std::string &message);
    // The envelope of an expired or unknown session.
    static Json expired();

private:
    struct User
    {
        Json profile;
        std::string passwordHash; // of the MD5 the client sends (AccountSecrets)
        // The profile and password as the database last got them ("" before the first time).
        std::string saved;
    };
    struct CodeSession
    {
        std::string phone;
        std::string code;
        WallClock::time_point expiresAt;
        bool verified = false;
        WallClock::time_point verifiedAt;
        int wrongTries = 0;
    };
    // The code last sent to a phone, and until when it holds.
    struct SentCode
    {
        std::string code;
        WallClock::time_point expiresAt;
    };
    // The code of the signed-in request, as last sent to a phone.
    struct SignedInCode
    {
        std::string code;
        WallClock::time_point expiresAt;
        int wrongTries = 0;
    };
    // Wrong passwords of one account from one address (or from one address, or of one account
    // from anywhere), and the wait they earned.
    struct SignInFailures
    {
        int count = 0;
        WallClock::time_point waitUntil;
        WallClock::time_point last;
        // Passwords being checked now: each counts as wrong until its check is done.
        int checking = 0;
        // Where a record of a name that is no account stands among those by when the name was
        // last tried (0: an account's or an address's record).
        std::uint64_t unknownNameTry = 0;
    };
    // A part of a call that hashes a password: its answer, or the hash to do outside the lock
    // with a turn of the hasher and what is done under the lock once it is done.
    struct Step
    {
        Step(Json done = Json())
            : answer(std::move(done))
        {
        }
        Json answer;
        std::shared_ptr<PasswordHasher::Turn> turn;
        std::shared_ptr<PasswordHasher::Job> job; // none: the answer is the call's
        std::function<Step(const PasswordHasher::Job &job)> then;
        // Run under the lock once the part that made this step is committed: counts the check it starts.
        std::function<void()> kept;
    };
    using Handler = Json (SampleApi::*)(const Args &);
    using PasswordHandler = Step (SampleApi::*)(const Args &);

    void load();
    // Fills a new database: the users, their orders, fund records and favourites.
    void seed();
    // Reads the users as the database holds them.
    void loadUsers();
    // Writes every user whose profile or password changed since it was last written.
    void saveUsers();
    // A file of the data directory, its shipped history dated (ShippedHistory).
    Json readFile(const std::string &name);
    // The days the shipped history moves: kept with the database while they date nothing after
    // `startedAt`, else (and for a new database) found by `startedAt`.
    int shippedHistoryDaysFor(WallClock::time_point startedAt);
    // Moves the shipped rows a kept database holds to the days found at the start, and notes
    // which rows are shipped in a database that does not say.
    void keepShippedHistoryDated();
    std::string newToken(std::size_t length);
    std::string newCode();
    User *findUser(const std::string &nameOrPhone);
    User *signedInUser(const Args &args);
    // The user of the live session with the digest `sessionDigest`, prolonged, or nullptr.
    User *userBySessionDigest(const std::string &sessionDigest);
    Json userData(const User &user) const;
    CodeSession *verifiedCodeFor(const std::string &phone);
    // Runs `part` of a call under the lock in one transaction, as the caller at `peer`.
    Step underLock(const std::string &path, const std::string &peer, const SenderCheck &senderWaits, const std::function<Step()> &part);
    // The step that does `job` outside the lock with `turn`, then `then` under it.
    static Step hashing(std::shared_ptr<PasswordHasher::Turn> turn, PasswordHasher::Job job,
                        std::function<Step(const PasswordHasher::Job &job)> then, std::function<void()> kept = {});
    // Checks `code` for `phone` against the code session `sessionId`: "" when it matches, else
    // the message; a wrong try counts against the code.
    std::string matchCode(const std::string &sessionId, const std::string &phone, const std::string &code);

    Step login(const Args &args);
    // Checks `password` against `storedHash`, the hash of the user `account`, outside the lock, then signs in.
    Step checkSignIn(std::shared_ptr<PasswordHasher::Turn> turn, const std::string &account, const std::string &storedHash,
                     const std::string &password);
    Json mobileCode(const Args &args);
    Json mobileCodeSignedIn(const Args &args);
    Json checkCode(const Args &args);
    // A call that sets a new password (the argument `passwordKey`): `problemOf` tells what keeps it
    // from being made, before the hash and again once it is made; it hashes with a turn of
    // `caller` for `key` (PasswordHasher::tryTurn); `done` makes it with the hash.
    Step withNewPassword(const Args &args, const std::string &passwordKey, std::string (SampleApi::*problemOf)(const Args &),
                         PasswordHasher::Caller caller, const std::string &key, std::function<Json(const std::string &hash)> done);
    Step registerUser(const Args &args);
    // Why a sign-up cannot be made ("" when it can); a wrong code counts against the code.
    std::string registrationProblem(const Args &args);
    Step findPassword(const Args &args);
    // Why a recovery cannot be made ("" when it can).
    std::string recoveryProblem(const Args &args);
    Json logout(const Args &args);
    Json userInfo(const Args &args);
    Step changePassword(const Args &args);
    // Checks the old password against `storedHash`, the hash of the user `account`, and hashes the
    // new one outside the lock, then changes it.
    Step checkPasswordChange(std::shared_ptr<PasswordHasher::Turn> turn, const Args &args, const std::string &account,
                             const std::string &storedHash);
    Json changeField(const Args &args, const std::string &key);
    Json changeNickName(const Args &args);
    Json changeBirthday(const Args &args);
    Json changeSex(const Args &args);
    Json changeEmail(const Args &args);
    Json changePhone(const Args &args);
    Json categoryList(const Args &args);
    Json carouselList(const Args &args);
    Json templates(const Args &args);
    Json recommendStores(const Args &args);
    Json popularStores(const Args &args);
    Json areaList(const Args &args);
    Json update(const Args &args);

    Json sendCode(const std::string &phone);
    // Drops the codes that expired and what is noted by phone and by address that holds nothing back any more.
    void dropExpiredCodes();
    // The seconds a password of `account` from the caller's address must still wait before it is
    // checked (0: none); passwords of it being checked there now count as wrong ones.
    long long passwordWait(const std::string &account) const;
    // A password of `account` from the caller's address is being checked (until endPasswordCheck).
    void startPasswordCheck(const std::string &account);
    // Its check is done: what it found is counted apart (countWrongPassword, forgetWrongPasswords).
    void endPasswordCheck(const std::string &account);
    // Counts a wrong password of `account` from the caller's address.
    void countWrongPassword(const std::string &account);
    // The account's right password came from the caller's address: its wrong ones from there are forgotten.
    void forgetWrongPasswords(const std::string &account);
    // `account`, a name that is no account, was tried from the caller's address: its records become
    // the newest of such names', and the oldest beyond the bound go.
    void noteUnknownNameTried(const std::string &account);
    // Drops a record of wrong passwords, and its place among the unknown names' records.
    std::map<std::string, SignInFailures>::iterator dropSignInRecord(std::map<std::string, SignInFailures> &records,
                                                                     std::map<std::string, SignInFailures>::iterator record);
    // Whether the caller's address is one `account` signed in from lately.
    bool isOwnAddress(const std::string &account) const;
    // `account` signed in from the caller's address.
    void noteOwnAddress(const std::string &account);
    long long waitOf(const std::map<std::string, SignInFailures> &records, const std::string &key) const;
    // The wrong passwords a record still remembers.
    int recentCount(const SignInFailures &failures) const;
    // Whether a record would make a password wait were the ones being checked all wrong.
    bool isHeldByChecks(const std::map<std::string, SignInFailures> &records, const std::string &key, int freeTries) const;
    void countFailure(SignInFailures &failures, int freeTries);
    // Ends the sessions of `userName` but the one with the digest `keptDigest` ("" ends all).
    void endSessionsOf(const std::string &userName, const std::string &keptDigest);
    std::vector<const Json *> storesInArea(const std::string &area) const;

    std::filesystem::path m_dataDir;
    mutable SampleDatabase m_db;
    bool m_newDatabase = false;
    int m_shippedHistoryDays = 0;
    // The days a kept database held its shipped history moved by.
    int m_keptHistoryDays = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::map<std::string, PasswordHandler> m_passwordHandlers;
    std::map<std::string, Route> m_routes;
    SampleOrders m_orders;
    SampleFunds m_funds;
    std::unique_ptr<RatingRoutes> m_ratingRoutes;
    std::unique_ptr<SearchRoutes> m_searchRoutes;
    std::unique_ptr<PaymentRoutes> m_paymentRoutes;
    std::unique_ptr<BankCardRoutes> m_bankCardRoutes;
    std::unique_ptr<UserCentreRoutes> m_userCentreRoutes;
    std::unique_ptr<FeedbackRoutes> m_feedbackRoutes;
    std::unique_ptr<StoreRoutes> m_storeRoutes;
    std::unique_ptr<WalletRoutes> m_walletRoutes;
    std::unique_ptr<OrderRoutes> m_orderRoutes;
    std::unique_ptr<ContactRoutes> m_contactRoutes;
    std::vector<User> m_users;
    std::map<std::string, CodeSession> m_codeSessions;
    std::map<std::string, SentCode> m_lastCodes; // by phone
    std::map<std::string, WallClock::time_point> m_lastSentAt; // by phone
    std::map<std::string, SignedInCode> m_signedInCodes;
    std::map<std::string, std::deque<WallClock::time_point>> m_codesSentFrom; // by address, within the last hour
    std::map<std::string, std::deque<WallClock::time_point>> m_codesSentTo; // by phone, within the last hour
    std::map<std::string, SignInFailures> m_signInByAccountAndAddress; // by accountAndAddress()
    std::map<std::string, SignInFailures> m_signInByAddress;
    std::map<std::string, SignInFailures> m_signInByAccount; // counted only, never waited on
    // The records of names that are no account in the two maps above, by when the name was last
    // tried, the oldest first: the map of each and its key there.
    std::map<std::uint64_t, std::pair<std::map<std::string, SignInFailures> *, std::string>> m_unknownNamesByTry;
    std::uint64_t m_unknownNameTries = 0;
    std::map<std::string, std::deque<std::string>> m_ownAddresses; // by account: where it last signed in from
    std::string m_peer; // the address of the call being answered
    std::function<WallClock::time_point()> m_clock;
    AccountSecrets::Cost m_passwordCost;
    PasswordHasher m_hasher;
    std::set<std::string> m_moneyRoutes;
    std::function<void(const std::string &)> m_beforeMoneyCommit;
    // The money requests done lately: by user, the request's fingerprint and when.
    std::map<std::string, std::map<std::string, WallClock::time_point>> m_recentlyDone;
    Json m_stores = Json::array();
    Json m_home = Json::object();
    std::string m_areaVersion = "1";
    std::string m_fixedCode;
    bool m_offerUpdate = false;
    std::chrono::milliseconds m_sessionLifetime = std::chrono::minutes(30);
    std::chrono::milliseconds m_codeLifetime = std::chrono::minutes(5);
    std::chrono::milliseconds m_codeInterval = std::chrono::minutes(1);
    std::chrono::milliseconds m_repeatWindow = std::chrono::seconds(5);
    std::function<void(const std::string &, const std::string &)> m_smsSink;
    std::vector<std::string> m_problems;
};

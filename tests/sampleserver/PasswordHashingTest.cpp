// Passwords are checked and hashed outside the API's lock, a few at once: while hashes are held
// every other call is answered, a password call that finds no turn open to it is told at once that
// the server is busy, without a hash; guesses and sign-ups hold only their share of the turns and an
// account one turn at a time, so the users' own calls go through whatever else is hashed; the
// wrong-try budgets are spent before a hash starts, and what a hash was made against is looked at
// again once it is done.
#include "PasswordHasher.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/RawConnection.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using SampleAccount::kBusy;
using SampleAccount::kNewPasswordMd5;
using SampleAccount::kPasswordMd5;
using SampleAccount::kPhone;
using SampleAccount::kWrongMd5;
using SampleAccount::waitText;

using Json = SampleApi::Json;

const std::string kOtherPhone = "13605390618"; // the other sample user, with the same password
const std::string kThirdMd5 = "96e79218965eb72c92a549dd5a330112"; // "111111"
const std::string kUsersAddress = "10.0.0.1";
// Where the other sample user signed in from lately.
const std::vector<std::string> kOtherUsersAddresses = {"10.0.2.1", "10.0.2.2", "10.0.2.3", "10.0.2.4"};
// Only a call that is never answered meets it, however slow the machine.
constexpr auto kNeverAnswered = std::chrono::seconds(30);

// A stand-in for the password check and hash: the calls it is told to hold wait until the test
// lets them all go; the others, and every call after that, are the library's own.
class HeldHashing
{
public:
    HeldHashing(PasswordHasher &hasher, std::function<bool(const std::string &password)> holds)
        : m_hasher(hasher)
        , m_holds(std::move(holds))
    {
        m_hasher.setFunctions(
            [this](const std::string &password, AccountSecrets::Cost cost) {
                pass(password);
                return AccountSecrets::passwordHash(password, cost);
            },
            [this](const std::string &storedHash, const std::string &password) {
                pass(password);
                return AccountSecrets::passwordMatches(storedHash, password);
            });
    }
    ~HeldHashing() { m_hasher.setFunctions({}, {}); }

    // Waits until `count` calls are held at once; false if they never are.
    [[nodiscard]] bool waitUntilHeld(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kNeverAnswered, [&] { return m_held >= count; });
    }
    // Lets every held call go, and holds none from now on.
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // How many checks and hashes were started, held or not.
    [[nodiscard]] int calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    void pass(const std::string &password)
    {
        std::unique_lock lock(m_mutex);
        ++m_calls;
        if (m_released || !m_holds(password))
            return;
        ++m_held;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released; });
        --m_held;
    }

    PasswordHasher &m_hasher;
    std::function<bool(const std::string &)> m_holds;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_calls = 0;
    int m_held = 0;
    bool m_released = false;
};

bool isWrongGuess(const std::string &password)
{
    return password == kWrongMd5;
}

// Holds the wrong guesses and the sign-ups with the third password, which fill the turns a test
// wants taken; the calls it looks at use the other passwords.
bool isFiller(const std::string &password)
{
    return password == kWrongMd5 || password == kThirdMd5;
}

// Holds the first check or hash only.
std::function<bool(const std::string &)> firstOnly()
{
    return [first = true](const std::string &) mutable { return std::exchange(first, false); };
}

Json::string_t messageOf(const Json &answer)
{
    return answer.value("message", std::string());
}

// The API with a stand-in hasher, and the calls started on their own threads. Public: the tables
// of calls ready their arguments with it.
class PasswordHashingTest : public ::testing::Test
{
public:
    PasswordHashingTest()
    {
        api.setSmsSink([](const std::string &, const std::string &) {});
        api.setCodeInterval(std::chrono::milliseconds(0));
    }
    ~PasswordHashingTest() override
    {
        // Every call started ends before the stand-in and the server go.
        if (held)
            held->release();
        calls.clear();
    }

    // From now on the checks and hashes `holds` names wait for release, `turns` of them at most at once.
    void holdHashes(std::size_t turnCount, std::function<bool(const std::string &)> holds)
    {
        turns = turnCount;
        api.passwordHasher().setTurns(turns);
        held = std::make_unique<HeldHashing>(api.passwordHasher(), std::move(holds));
    }
    // Starts `call` on a thread of its own.
    std::shared_future<Json> startCall(std::function<Json()> call)
    {
        calls.push_back(std::async(std::launch::async, std::move(call)).share());
        return calls.back();
    }
    // Starts an API call from `peer` on a thread of its own.
    std::shared_future<Json> start(const std::string &path, const SampleApi::Args &args, const std::string &peer = kUsersAddress)
    {
        return startCall([this, path, args, peer] { return api.handle(path, args, peer); });
    }
    // The answer of a call that must come while the hashes are held; one that waits for them fails
    // the test, and the hashes are let go so that it ends.
    Json answered(const std::shared_future<Json> &call)
    {
        if (call.wait_for(kNeverAnswered) != std::future_status::ready) {
            ADD_FAILURE() << "the call waited for the held hashes";
            held->release();
        }
        return call.get();
    }
    Json answer(const std::string &path, const SampleApi::Args &args, const std::string &peer = kUsersAddress)
    {
        return answered(start(path, args, peer));
    }
    std::shared_future<Json> startGuess(const std::string &peer, const std::string &account = kPhone)
    {
        return start("getUserLogin", {{"userName", account}, {"userPassword", kWrongMd5}}, peer);
    }
    Json signInAnswer(const std::string &password = kPasswordMd5, const std::string &account = kPhone,
                      const std::string &peer = kUsersAddress)
    {
        return answer("getUserLogin", {{"userName", account}, {"userPassword", password}}, peer);
    }
    std::string signIn(const std::string &password = kPasswordMd5, const std::string &account = kPhone)
    {
        const Json signedIn = signInAnswer(password, account);
        return signedIn.value("success", std::string()) == "0" ? signedIn["data"].value("sessionId", std::string()) : std::string();
    }
    // Asks for a sign-up code for `phone` and gives the arguments of a sign-up with it.
    SampleApi::Args signUpArgs(const std::string &phone, const std::string &name, const std::string &password = kPasswordMd5)
    {
        const Json code = api.handle("getMobileCode", {{"mobile", phone}});
        return {{"phone", phone},
                {"userName", name},
                {"password", password},
                {"code", api.lastSmsCode(phone)},
                {"sessionId", code["data"].value("sessionId", std::string())}};
    }
    // Starts wrong guesses at the owner's account from ever new addresses until they hold every
    // turn they may take, and shows that one more is refused.
    void fillGuessTurns()
    {
        const int turns = static_cast<int>(api.passwordHasher().guessTurns());
        for (int i = 0; i < turns; ++i) {
            startGuess("10.1.0." + std::to_string(i));
            ASSERT_TRUE(held->waitUntilHeld(i + 1));
        }
        EXPECT_EQ(messageOf(answered(startGuess("10.1.1.1"))), kBusy) << "the guesses hold every turn they may take";
        m_filled = turns;
    }
    // Then starts sign-ups of new phones with the third password until guesses and sign-ups hold
    // every turn they may take, and shows that one more is refused.
    void fillSignUpTurns()
    {
        const SampleApi::Args refused = signUpArgs("13700137999", "refused", kThirdMd5);
        for (int i = 0; m_filled + 1 < static_cast<int>(turns); ++i) {
            start("postUserRegisterWeb", signUpArgs("1370013710" + std::to_string(i), "filler" + std::to_string(i), kThirdMd5));
            ASSERT_TRUE(held->waitUntilHeld(++m_filled));
        }
        EXPECT_EQ(messageOf(answer("postUserRegisterWeb", refused)), kBusy) << "the sign-ups hold every turn they may take";
    }
    // Gives the other sample user the third password (held with the fillers) and signs them in
    // from each of their addresses, so that those count as theirs.
    void signInTheOtherUserEverywhere()
    {
        const Json signedIn = signInAnswer(kPasswordMd5, kOtherPhone, kOtherUsersAddresses[0]);
        ASSERT_EQ(answer("postChangePassword", {{"sessionId", signedIn["data"].value("sessionId", std::string())},
                                                {"oldPassword", kPasswordMd5},
                                                {"newPassword", kThirdMd5}},
                         kOtherUsersAddresses[0])["success"],
                  "0");
        for (const std::string &address : kOtherUsersAddresses)
            ASSERT_EQ(signInAnswer(kThirdMd5, kOtherPhone, address)["success"], "0");
    }
    // Checks a code sent to `phone`, as the recovery page does before it sets a new password.
    void checkPhone(const std::string &phone)
    {
        const Json code = api.handle("getMobileCode", {{"mobile", phone}});
        ASSERT_EQ(api.handle("getCheckCode", {{"mobile", phone},
                                              {"code", api.lastSmsCode(phone)},
                                              {"sessionId", code["data"].value("sessionId", std::string())}})["success"],
                  "0");
    }

    SampleServer server;
    SampleApi &api = server.api();
    std::unique_ptr<HeldHashing> held;
    std::size_t turns = 0;
    std::vector<std::shared_future<Json>> calls;

private:
    int m_filled = 0; // turns held by the fillers
};

} // namespace

TEST_F(PasswordHashingTest, WhileGuessesAreHashedReadsAPaymentAndOtherSignInsAreAnswered)
{
    // Eight turns, four open to guesses, three of them held by guesses.
    holdHashes(8, isWrongGuess);
    std::vector<std::shared_future<Json>> guesses;
    for (int i = 0; i < 3; ++i)
        guesses.push_back(startGuess("10.1.0." + std::to_string(i)));
    ASSERT_TRUE(held->waitUntilHeld(3));

    EXPECT_EQ(answer("getCategoryList", {})["success"], "0");
    // The owner of the account guessed at signs in with the guesses' turn left, then the other user.
    const std::string session = signIn();
    ASSERT_FALSE(session.empty()) << "the owner signs in";
    EXPECT_EQ(signInAnswer(kPasswordMd5, kOtherPhone)["success"], "0") << "the other user signs in";
    const Json paid = answer("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "6800"}, {"accountType", "3"}});
    EXPECT_EQ(paid["success"], "0") << paid.dump();

    held->release();
    for (const auto &guess : guesses)
        EXPECT_EQ(messageOf(guess.get()), "用户名或密码错误");
}

TEST_F(PasswordHashingTest, OverHttpAReadAndTheOwnersSignInAreAnsweredWhileGuessesAreHashed)
{
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    const auto get = [&](const std::string &from, const std::string &path, const httplib::Params &params) {
        RawConnection connection(server.port(), from);
        EXPECT_TRUE(connection.send("GET", "/pmq/app/v3/" + path, params));
        return Json::parse(connection.answerBody(), nullptr, false);
    };
    // Three turns open to guesses, two of them held; the owner's first sign-in here takes the third.
    holdHashes(6, isWrongGuess);
    std::vector<std::shared_future<Json>> guesses;
    for (const std::string from : {"127.0.0.2", "127.0.0.3"})
        guesses.push_back(startCall([get, from] { return get(from, "getUserLogin", {{"userName", kPhone}, {"userPassword", kWrongMd5}}); }));
    ASSERT_TRUE(held->waitUntilHeld(2));

    EXPECT_EQ(get("127.0.0.1", "getCategoryList", {}).value("success", std::string()), "0");
    EXPECT_EQ(get("127.0.0.1", "getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}}).value("success", std::string()), "0");

    held->release();
    for (const auto &guess : guesses)
        EXPECT_EQ(messageOf(guess.get()), "用户名或密码错误");
}

TEST_F(PasswordHashingTest, GuessesFromEverywhereElseNeverHoldTheUserOutAtTheirOwnAddress)
{
    ASSERT_FALSE(signIn().empty()) << "the user signs in from their own address";
    // Two of the four turns open to guesses, both held.
    holdHashes(4, isWrongGuess);
    const auto first = startGuess("10.1.0.1");
    const auto second = startGuess("10.1.0.2");
    ASSERT_TRUE(held->waitUntilHeld(2));

    EXPECT_EQ(messageOf(answer("getUserLogin", {{"userName", kPhone}, {"userPassword", kWrongMd5}}, "10.1.0.3")), kBusy)
        << "a third guess is not checked";
    EXPECT_EQ(messageOf(signInAnswer(kPasswordMd5, kPhone, "10.0.0.9")), kBusy) << "nor the user where they never signed in";
    EXPECT_EQ(held->calls(), 2);
    const Json own = signInAnswer();
    EXPECT_EQ(own["success"], "0") << "the kept turn serves the user at their own address: " << own.dump();
}

namespace {

// A call that checks or hashes a password, readied while the turns are free.
struct PasswordCall
{
    const char *name;
    const char *path;
    SampleApi::Args (*ready)(PasswordHashingTest &test);
    std::string peer = kUsersAddress;
};

const PasswordCall kOwnSignIn{"OwnSignIn", "getUserLogin", [](PasswordHashingTest &test) {
                                  // Signed in there before: the address is the user's own.
                                  EXPECT_FALSE(test.signIn().empty());
                                  return SampleApi::Args{{"userName", kPhone}, {"userPassword", kPasswordMd5}};
                              }};
const PasswordCall kSignInElsewhere{"SignInElsewhere", "getUserLogin",
                                    [](PasswordHashingTest &) {
                                        return SampleApi::Args{{"userName", kPhone}, {"userPassword", kPasswordMd5}};
                                    },
                                    "10.0.0.9"};
const PasswordCall kPasswordChange{"PasswordChange", "postChangePassword", [](PasswordHashingTest &test) {
                                       return SampleApi::Args{
                                           {"sessionId", test.signIn()}, {"oldPassword", kPasswordMd5}, {"newPassword", kNewPasswordMd5}};
                                   }};
const PasswordCall kSignUp{"SignUp", "postUserRegisterWeb",
                           [](PasswordHashingTest &test) { return test.signUpArgs("13700137000", "newcomer"); }};
const PasswordCall kRecovery{"Recovery", "postFindPassword", [](PasswordHashingTest &test) {
                                 test.checkPhone(kPhone);
                                 return SampleApi::Args{{"phone", kPhone}, {"newPassword", kNewPasswordMd5}};
                             }};

std::string nameOf(const ::testing::TestParamInfo<PasswordCall> &info)
{
    return info.param.name;
}

class PasswordTurnTest : public PasswordHashingTest, public ::testing::WithParamInterface<PasswordCall>
{
};

} // namespace

TEST_P(PasswordTurnTest, ACallFindingEveryTurnOpenToItTakenIsToldTheServerIsBusyAtOnceWithoutAHash)
{
    const SampleApi::Args args = GetParam().ready(*this);
    ASSERT_EQ(signInAnswer(kPasswordMd5, kOtherPhone, kOtherUsersAddresses[0])["success"], "0");
    // Three turns: a guess holds the one guesses may take, a sign-up the one between, and the other
    // user, mistyping at their own address, the last.
    holdHashes(3, isFiller);
    fillGuessTurns();
    fillSignUpTurns();
    start("getUserLogin", {{"userName", kOtherPhone}, {"userPassword", kWrongMd5}}, kOtherUsersAddresses[0]);
    ASSERT_TRUE(held->waitUntilHeld(3));
    const int hashed = held->calls();

    const Json busy = answer(GetParam().path, args, GetParam().peer);
    EXPECT_EQ(busy["success"], "1");
    EXPECT_EQ(messageOf(busy), kBusy) << "the server is busy: nothing was typed wrong";
    EXPECT_EQ(held->calls(), hashed) << "nothing was hashed for it";

    held->release();
    for (const auto &call : calls)
        call.wait();
    const Json later = answer(GetParam().path, args, GetParam().peer);
    EXPECT_EQ(later["success"], "0") << "once a turn is free the same call goes through: " << later.dump();
}

INSTANTIATE_TEST_SUITE_P(Calls, PasswordTurnTest, ::testing::Values(kOwnSignIn, kSignInElsewhere, kPasswordChange, kSignUp, kRecovery),
                         nameOf);

namespace {

// A call of a user or a sign-up, and whether sign-ups hold every turn they may take besides the guesses.
struct CrowdedCall
{
    const char *name;
    PasswordCall call;
    bool signUpsHeld;
};

class CrowdedTurnsTest : public PasswordHashingTest, public ::testing::WithParamInterface<CrowdedCall>
{
};

} // namespace

TEST_P(CrowdedTurnsTest, WhileGuessesHoldEveryTurnTheyMayTakeTheUsersOwnCallsGoThrough)
{
    const PasswordCall &call = GetParam().call;
    const SampleApi::Args args = call.ready(*this);
    // The fewest turns a server has: one for guesses, one more for sign-ups, the last for users.
    holdHashes(3, isFiller);
    fillGuessTurns();
    if (GetParam().signUpsHeld)
        fillSignUpTurns();

    const Json answered = answer(call.path, args, call.peer);
    EXPECT_EQ(answered["success"], "0") << answered.dump();
}

INSTANTIATE_TEST_SUITE_P(Calls, CrowdedTurnsTest,
                         ::testing::Values(CrowdedCall{"SignUp", kSignUp, false}, CrowdedCall{"Recovery", kRecovery, false},
                                           CrowdedCall{"PasswordChange", kPasswordChange, false},
                                           CrowdedCall{"OwnSignIn", kOwnSignIn, false},
                                           CrowdedCall{"RecoveryWhileSignUpsHoldTheirs", kRecovery, true},
                                           CrowdedCall{"PasswordChangeWhileSignUpsHoldTheirs", kPasswordChange, true},
                                           CrowdedCall{"OwnSignInWhileSignUpsHoldTheirs", kOwnSignIn, true}),
                         [](const ::testing::TestParamInfo<CrowdedCall> &info) { return std::string(info.param.name); });

namespace {

class OtherAccountTest : public PasswordHashingTest, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(OtherAccountTest, AnotherAccountsSignInsFromItsOwnAddressesNeverKeepTheOwnerOut)
{
    const bool underGuesses = GetParam();
    ASSERT_FALSE(signIn().empty()) << "the owner signs in from their own address";
    signInTheOtherUserEverywhere();
    // The other user's right passwords are held in their checks, the owner's are not.
    holdHashes(3, isFiller);
    if (underGuesses)
        fillGuessTurns();
    const auto otherUser = start("getUserLogin", {{"userName", kOtherPhone}, {"userPassword", kThirdMd5}}, kOtherUsersAddresses[0]);
    ASSERT_TRUE(held->waitUntilHeld(underGuesses ? 2 : 1));

    // The same user at their other addresses at once: told the server is busy, never to wait for wrong passwords.
    for (std::size_t i = 1; i < kOtherUsersAddresses.size(); ++i)
        EXPECT_EQ(messageOf(signInAnswer(kThirdMd5, kOtherPhone, kOtherUsersAddresses[i])), kBusy) << kOtherUsersAddresses[i];
    const Json owner = signInAnswer();
    EXPECT_EQ(owner["success"], "0") << "the owner gets in beside them: " << owner.dump();
    const Json change = answer("postChangePassword", {{"sessionId", owner["data"].value("sessionId", std::string())},
                                                      {"oldPassword", kPasswordMd5},
                                                      {"newPassword", kNewPasswordMd5}});
    EXPECT_EQ(change["success"], "0") << "and changes the password: " << change.dump();

    held->release();
    EXPECT_EQ(otherUser.get()["success"], "0");
}

INSTANTIATE_TEST_SUITE_P(Guesses, OtherAccountTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "UnderGuesses" : "Quiet"; });

namespace {

// Wrong passwords sent all at once from one address, each held in its check until the last is in.
struct Burst
{
    const char *name;
    int accounts; // the sample user, or that many new ones
    int triesEach;
};

class PasswordBudgetTest : public PasswordHashingTest, public ::testing::WithParamInterface<Burst>
{
};

} // namespace

TEST_P(PasswordBudgetTest, ABurstOfWrongPasswordsGetsNoMoreChecksThanOneAfterAnother)
{
    std::vector<std::string> accounts = {kPhone};
    if (GetParam().accounts > 1)
        accounts.clear();
    for (int i = 0; GetParam().accounts > 1 && i < GetParam().accounts; ++i) {
        const std::string phone = "1370013700" + std::to_string(i);
        ASSERT_EQ(api.handle("postUserRegisterWeb", signUpArgs(phone, "guessed" + std::to_string(i)))["success"], "0");
        accounts.push_back(phone);
    }
    holdHashes(64, isWrongGuess);
    const std::string guesser = "10.6.6.6";
    std::vector<std::shared_future<Json>> checked;
    for (const std::string &account : accounts) {
        for (int i = 0; i < GetParam().triesEach; ++i) {
            checked.push_back(startGuess(guesser, account));
            ASSERT_TRUE(held->waitUntilHeld(static_cast<int>(checked.size())));
        }
    }
    // The checks under way have spent the budget: one more is not checked.
    EXPECT_EQ(messageOf(answer("getUserLogin", {{"userName", accounts.back()}, {"userPassword", kWrongMd5}}, guesser)), waitText(1));
    EXPECT_EQ(held->calls(), static_cast<int>(checked.size()));

    held->release();
    for (const auto &guess : checked)
        EXPECT_EQ(messageOf(guess.get()), "用户名或密码错误");
    EXPECT_EQ(messageOf(answer("getUserLogin", {{"userName", accounts.back()}, {"userPassword", kPasswordMd5}}, guesser)), waitText(5))
        << "all were wrong: the wait they earned holds";
    EXPECT_EQ(signInAnswer()["success"], "0") << "the owner's own address is not held";
}

// Five wrong passwords of one account, or twenty from one address across five accounts.
INSTANTIATE_TEST_SUITE_P(Bursts, PasswordBudgetTest,
                         ::testing::Values(Burst{"OneAccount", 1, 5}, Burst{"ManyAccounts", 5, 4}),
                         [](const ::testing::TestParamInfo<Burst> &info) { return std::string(info.param.name); });

TEST_F(PasswordHashingTest, ASignInCheckedAgainstAReplacedPasswordDoesNotSignInWithTheOldOne)
{
    const std::string changing = signIn();
    holdHashes(4, firstOnly());
    const auto stale = start("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}}, "10.1.0.1");
    ASSERT_TRUE(held->waitUntilHeld(1));
    // While the old password is checked the user changes it.
    ASSERT_EQ(answer("postChangePassword", {{"sessionId", changing}, {"oldPassword", kPasswordMd5}, {"newPassword", kNewPasswordMd5}})["success"],
              "0");

    held->release();
    const Json answered = stale.get();
    EXPECT_EQ(messageOf(answered), "用户名或密码错误") << answered.dump();
    EXPECT_TRUE(signIn().empty());
    EXPECT_FALSE(signIn(kNewPasswordMd5).empty());
}

namespace {

// What would replace the password while a change of it is checked against the old one.
enum class Replacement { ChangeFromTheSameSession, ChangeFromAnotherSession, Recovery };

struct ReplacedCase
{
    const char *name;
    Replacement replacement;
};

class ReplacedPasswordTest : public PasswordHashingTest, public ::testing::WithParamInterface<ReplacedCase>
{
};

} // namespace

TEST_P(ReplacedPasswordTest, WhileAChangeIsCheckedNoOtherCallOfTheAccountReplacesThePassword)
{
    const std::string session = signIn();
    const std::string other = signIn();
    if (GetParam().replacement == Replacement::Recovery)
        checkPhone(kPhone);
    holdHashes(4, firstOnly());
    const auto heldChange = start("postChangePassword", {{"sessionId", session}, {"oldPassword", kPasswordMd5}, {"newPassword", kThirdMd5}});
    ASSERT_TRUE(held->waitUntilHeld(1));
    Json replaced;
    switch (GetParam().replacement) {
    case Replacement::ChangeFromTheSameSession:
    case Replacement::ChangeFromAnotherSession: {
        const std::string from = GetParam().replacement == Replacement::ChangeFromTheSameSession ? session : other;
        replaced = answer("postChangePassword", {{"sessionId", from}, {"oldPassword", kPasswordMd5}, {"newPassword", kNewPasswordMd5}});
        break;
    }
    case Replacement::Recovery:
        replaced = answer("postFindPassword", {{"phone", kPhone}, {"newPassword", kNewPasswordMd5}});
        break;
    }
    // One call of an account hashes at a time: the other is told to come again, not checked
    // against a password about to change.
    EXPECT_EQ(messageOf(replaced), kBusy) << replaced.dump();

    held->release();
    const Json change = heldChange.get();
    EXPECT_EQ(change["success"], "0") << change.dump();
    EXPECT_FALSE(signIn(kThirdMd5).empty()) << "the held change set its password";
    EXPECT_TRUE(signIn(kNewPasswordMd5).empty());
}

INSTANTIATE_TEST_SUITE_P(Replacements, ReplacedPasswordTest,
                         ::testing::Values(ReplacedCase{"ChangeFromTheSameSession", Replacement::ChangeFromTheSameSession},
                                           ReplacedCase{"ChangeFromAnotherSession", Replacement::ChangeFromAnotherSession},
                                           ReplacedCase{"Recovery", Replacement::Recovery}),
                         [](const ::testing::TestParamInfo<ReplacedCase> &info) { return std::string(info.param.name); });

TEST_F(PasswordHashingTest, AChangeWhoseSessionEndedWhileItWasCheckedIsRefused)
{
    const std::string session = signIn();
    holdHashes(4, firstOnly());
    const auto heldChange = start("postChangePassword", {{"sessionId", session}, {"oldPassword", kPasswordMd5}, {"newPassword", kThirdMd5}});
    ASSERT_TRUE(held->waitUntilHeld(1));
    ASSERT_EQ(answer("getUserLogout", {{"sessionId", session}})["success"], "0");

    held->release();
    EXPECT_EQ(heldChange.get()["success"], "2");
    EXPECT_TRUE(signIn(kThirdMd5).empty()) << "the change was not made";
    EXPECT_FALSE(signIn().empty());
}

TEST_F(PasswordHashingTest, ASignUpWhosePhoneWasTakenWhileItsPasswordWasHashedIsRefused)
{
    const SampleApi::Args first = signUpArgs("13700137000", "first");
    const SampleApi::Args second = signUpArgs("13700137000", "second");
    holdHashes(4, firstOnly());
    const auto heldSignUp = start("postUserRegisterWeb", first);
    ASSERT_TRUE(held->waitUntilHeld(1));
    ASSERT_EQ(answer("postUserRegisterWeb", second)["success"], "0");

    held->release();
    EXPECT_EQ(messageOf(heldSignUp.get()), "该手机号已注册");
    EXPECT_FALSE(signIn(kPasswordMd5, "second").empty());
    EXPECT_TRUE(signIn(kPasswordMd5, "first").empty()) << "no second account of the phone";
}

#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/RawConnection.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

namespace {

using SampleAccount::kPhone;
using SampleAccount::kUserName;
using SampleAccount::kPasswordMd5;
using SampleAccount::kWrongMd5;
using SampleAccount::waitText;

// Where the user signs in from, and where a stranger tries the user's account.
const std::string kUsersAddress = "10.0.0.1";
const std::string kStranger = "10.9.9.9";

class SignInThrottleTest : public ::testing::Test
{
protected:
    SignInThrottleTest()
        : api(SampleServer::defaultDataDir())
    {
        api.setClock([this] { return clockNow; });
    }

    SampleApi::Json signIn(const std::string &name, const std::string &password, const std::string &peer = "10.0.0.1")
    {
        return api.handle("getUserLogin", {{"userName", name}, {"userPassword", password}}, peer);
    }

    void wrongTimes(int times, const std::string &name = kPhone, const std::string &peer = "10.0.0.1")
    {
        for (int i = 0; i < times; ++i)
            EXPECT_EQ(signIn(name, kWrongMd5, peer)["message"], "用户名或密码错误") << "try " << i;
    }

    SampleApi::WallClock::time_point clockNow = SampleApi::WallClock::now();
    SampleApi api;
};

} // namespace

TEST_F(SignInThrottleTest, ManyWrongPasswordsThenTheRightOneDoNotSignIn)
{
    for (int i = 0; i < 300; ++i)
        signIn(kPhone, kWrongMd5);
    const SampleApi::Json right = signIn(kPhone, kPasswordMd5);
    EXPECT_EQ(right["success"], "1");
    EXPECT_EQ(right["message"].get<std::string>().rfind("密码错误次数过多", 0), 0u) << right.dump();
}

TEST_F(SignInThrottleTest, AFewWrongPasswordsThenAWaitThatGrows)
{
    wrongTimes(4);
    EXPECT_EQ(signIn(kPhone, kWrongMd5)["message"], "用户名或密码错误") << "the fifth wrong one is still checked";
    // The fifth earned a wait, for the phone and the user name alike.
    EXPECT_EQ(signIn(kPhone, kPasswordMd5)["message"], waitText(5));
    EXPECT_EQ(signIn(kUserName, kPasswordMd5)["message"], waitText(5));
    clockNow += std::chrono::seconds(2);
    EXPECT_EQ(signIn(kPhone, kPasswordMd5)["message"], waitText(3));

    // The next wrong one after the wait doubles it.
    clockNow += std::chrono::seconds(3);
    wrongTimes(1);
    EXPECT_EQ(signIn(kPhone, kPasswordMd5)["message"], waitText(10));
    clockNow += std::chrono::seconds(10);
    wrongTimes(1);
    EXPECT_EQ(signIn(kPhone, kPasswordMd5)["message"], waitText(20));

    // Once the wait is over the right password signs in and the account starts afresh.
    clockNow += std::chrono::seconds(20);
    EXPECT_EQ(signIn(kPhone, kPasswordMd5)["success"], "0");
    wrongTimes(4);
    EXPECT_EQ(signIn(kPhone, kPasswordMd5)["success"], "0") << "four wrong ones after a sign-in make no wait";
}

TEST_F(SignInThrottleTest, OneAddressTryingManyAccountsWaitsWhileOthersSignIn)
{
    // Four wrong passwords each for five names from one address: no account is held, the address is.
    for (int name = 0; name < 5; ++name)
        wrongTimes(4, "guess" + std::to_string(name));
    const SampleApi::Json fromThere = signIn(kPhone, kPasswordMd5, "10.0.0.1");
    EXPECT_EQ(fromThere["message"], waitText(5)) << fromThere.dump();
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, "10.0.0.2")["success"], "0") << "the account itself is not held";
}

TEST_F(SignInThrottleTest, AStrangersWrongPasswordsNeverHoldTheUserAtTheirOwnAddress)
{
    wrongTimes(5, kPhone, kStranger);
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, kStranger)["message"], waitText(5)) << "the stranger waits";
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, kUsersAddress)["success"], "0");
    // One wrong try every 15 minutes for a day keeps the stranger waiting, never the user.
    for (int quarter = 0; quarter < 96; ++quarter) {
        clockNow += std::chrono::minutes(15);
        signIn(kPhone, kWrongMd5, kStranger);
        ASSERT_EQ(signIn(kPhone, kPasswordMd5, kUsersAddress)["success"], "0") << "quarter " << quarter;
    }
    EXPECT_EQ(signIn(kUserName, kPasswordMd5, kStranger)["message"].get<std::string>().rfind("密码错误次数过多", 0), 0u);
}

TEST_F(SignInThrottleTest, ManyAddressesGuessingOneAccountAreSlowedWhileAFreshAddressSignsIn)
{
    // Four wrong passwords from each of 25 addresses: none waits yet, the account has taken 100.
    for (int address = 0; address < 25; ++address)
        wrongTimes(4, kPhone, "10.1.0." + std::to_string(address));
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, "10.2.0.1")["success"], "0") << "an address without wrong tries signs in";
    // From now on one wrong try makes a new address wait, not five; the others still sign in.
    wrongTimes(1, kPhone, "10.2.0.2");
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, "10.2.0.2")["message"], waitText(5));
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, "10.2.0.3")["success"], "0");
    EXPECT_EQ(signIn("13605390618", kPasswordMd5, "10.2.0.4")["success"], "0") << "another account is not slowed";
}

namespace {

// A name as long as a request line allows, and the same in capitals.
const std::string kLongName = "nobody" + std::string(7000, 'x');

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Wrong passwords for one name, then the right one for the same account or name as typed otherwise.
struct NameCase
{
    const char *name;
    std::string tried;
    std::string checked;
};

class SignInNameTest : public SignInThrottleTest, public ::testing::WithParamInterface<NameCase>
{
};

} // namespace

TEST_P(SignInNameTest, FiveWrongPasswordsMakeTheNameWaitAtThatAddressAccountOrNot)
{
    wrongTimes(5, GetParam().tried, kStranger);
    EXPECT_EQ(signIn(GetParam().checked, kPasswordMd5, kStranger)["message"], waitText(5));
    EXPECT_EQ(signIn(GetParam().checked, kWrongMd5, kUsersAddress)["message"], "用户名或密码错误") << "another address is not held";
}

INSTANTIATE_TEST_SUITE_P(Names, SignInNameTest,
                         ::testing::Values(NameCase{"Account", kPhone, kUserName}, NameCase{"UnknownName", "nobody", "NoBody"},
                                           NameCase{"UnknownLongName", kLongName, upper(kLongName)}),
                         [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST_F(SignInThrottleTest, AFloodOfUnknownNamesFromEverNewAddressesKeepsFewRecordsAndTheAccountsWaits)
{
    wrongTimes(5, kPhone, kStranger);
    const auto address = [](int n) { return "10.7." + std::to_string(n / 256) + "." + std::to_string(n % 256); };
    std::size_t mostEarly = 0;
    std::size_t mostLater = 0;
    for (int n = 0; n < 6000; ++n) {
        ASSERT_EQ(signIn("nobody" + std::to_string(n), kWrongMd5, address(n))["message"], "用户名或密码错误") << n;
        std::size_t &most = n < 3000 ? mostEarly : mostLater;
        most = std::max(most, api.signInRecordCount());
    }
    EXPECT_LT(mostEarly, 3000u) << "fewer records than names";
    EXPECT_LE(mostLater, mostEarly) << "and no more as more names come";
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, kStranger)["message"], waitText(5)) << "the account's wait at the stranger's address holds";
    EXPECT_EQ(signIn(kPhone, kPasswordMd5, kUsersAddress)["success"], "0");
}

namespace {

// How a name guessed wrong five times is tried again while ever new names fail from ever new
// addresses: while it waits (turned away, nothing checked), or once more wrong each time its
// wait is over.
struct GuessedAgainCase
{
    const char *name;
    std::chrono::minutes pause;
};

class UnknownNameGuessedAgainTest : public SignInThrottleTest, public ::testing::WithParamInterface<GuessedAgainCase>
{
};

} // namespace

TEST_P(UnknownNameGuessedAgainTest, KeepsItsWaitThroughAFloodOfOtherUnknownNames)
{
    const std::string guessed = "nobody";
    wrongTimes(5, guessed, kStranger);
    const auto address = [](int n) { return "10.8." + std::to_string(n / 256) + "." + std::to_string(n % 256); };
    std::size_t mostEarly = 0;
    std::size_t mostLater = 0;
    // Far more names than records are kept, a few hundred between two tries of the guessed one.
    constexpr int kOthers = 2500;
    for (int n = 0; n < kOthers; ++n) {
        ASSERT_EQ(signIn("other" + std::to_string(n), kWrongMd5, address(n))["message"], "用户名或密码错误") << n;
        std::size_t &most = n < kOthers / 2 ? mostEarly : mostLater;
        most = std::max(most, api.signInRecordCount());
        if (n % 250 != 249)
            continue;
        if (GetParam().pause.count() > 0) {
            clockNow += GetParam().pause;
            wrongTimes(1, guessed, kStranger);
        }
        const std::string held = signIn(guessed, kWrongMd5, kStranger)["message"];
        ASSERT_EQ(held.rfind("密码错误次数过多", 0), 0u) << "after " << n + 1 << " other names: " << held;
    }
    EXPECT_LT(mostEarly, static_cast<std::size_t>(kOthers)) << "fewer records than names";
    EXPECT_LE(mostLater, mostEarly) << "and no more as more names come";
    EXPECT_EQ(signIn(guessed, kWrongMd5, kUsersAddress)["message"], "用户名或密码错误") << "another address is not held";
}

INSTANTIATE_TEST_SUITE_P(Tries, UnknownNameGuessedAgainTest,
                         ::testing::Values(GuessedAgainCase{"WhileItWaits", std::chrono::minutes(0)},
                                           GuessedAgainCase{"OnceItsWaitIsOver", std::chrono::minutes(16)}),
                         [](const ::testing::TestParamInfo<GuessedAgainCase> &info) { return std::string(info.param.name); });

// Over HTTP the address is the one the connection comes from: 127.0.0.2 is another sender than 127.0.0.1.
TEST(SignInThrottleOverHttpTest, WrongPasswordsFrom127002HoldNobodyAt127001)
{
    SampleServer server;
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    const auto signInFrom = [&](const std::string &address, const std::string &password) {
        RawConnection connection(server.port(), address);
        EXPECT_TRUE(connection.send("GET", "/pmq/app/v3/getUserLogin", {{"userName", kPhone}, {"userPassword", password}}));
        return SampleApi::Json::parse(connection.answerBody(), nullptr, false);
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(signInFrom("127.0.0.2", kWrongMd5)["message"], "用户名或密码错误") << "try " << i;
    EXPECT_EQ(signInFrom("127.0.0.2", kPasswordMd5)["message"].get<std::string>().rfind("密码错误次数过多", 0), 0u);
    const SampleApi::Json user = signInFrom("127.0.0.1", kPasswordMd5);
    EXPECT_EQ(user["success"], "0") << user.dump();
}

// A session in the wrong hands against the account: guessing the old password, and staying signed in after a new one.
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SampleAccount::kPhone;
using SampleAccount::kPasswordMd5;
using SampleAccount::kNewPasswordMd5;
using SampleAccount::kWrongMd5;
using SampleAccount::waitText;

const std::string kOtherPhone = "13605390618"; // another user, with the same password
const std::string kUsersAddress = "10.0.0.1";
const std::string kThief = "10.6.6.6"; // where a taken-over session is used from

class PasswordChangeTest : public ::testing::Test
{
protected:
    PasswordChangeTest()
        : api(SampleServer::defaultDataDir())
    {
        // The server's clock is the fixture's clockNow, so a test ends a wait by moving clockNow
        // forward instead of sleeping.
        api.setClock([this] { return clockNow; });
        // A zero interval lets SMS codes be requested without waiting between them.
        api.setCodeInterval(std::chrono::milliseconds(0));
    }

    SampleApi::Json signInAnswer(const std::string &peer, const std::string &password = kPasswordMd5, const std::string &phone = kPhone)
    {
        // peer is the address the call comes from. Wrong tries and waits are counted per address,
        // as the tests below show.
        return api.handle("getUserLogin", {{"userName", phone}, {"userPassword", password}}, peer);
    }
    std::string signIn(const std::string &peer, const std::string &password = kPasswordMd5, const std::string &phone = kPhone)
    {
        const SampleApi::Json answer = signInAnswer(peer, password, phone);
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }
    SampleApi::Json change(const std::string &session, const std::string &oldMd5, const std::string &peer)
    {
        return api.handle("postChangePassword", {{"sessionId", session}, {"oldPassword", oldMd5}, {"newPassword", kNewPasswordMd5}}, peer);
    }
    // A session is live while getUserInfo still answers success "0" with it.
    bool isLive(const std::string &session) { return api.handle("getUserInfo", {{"sessionId", session}})["success"] == "0"; }

    // This starts at the real time, and only the tests move it.
    SampleApi::WallClock::time_point clockNow = SampleApi::WallClock::now();
    SampleApi api;
};

// Five wrong passwords in all from one address, in sign-ins and as the old password of a change.
struct WrongTries
{
    const char *name;
    // signIns plus oldPasswords comes to five in every case, the count after which the address
    // must wait.
    int signIns;
    int oldPasswords;
};

class PasswordGuessTest : public PasswordChangeTest, public ::testing::WithParamInterface<WrongTries>
{
};

} // namespace

TEST_P(PasswordGuessTest, WrongOldPasswordsCountAsWrongSignInsFromTheirAddress)
{
    const std::string session = signIn(kThief);
    ASSERT_FALSE(session.empty());
    // Wrong sign-ins and wrong old passwords both count against the thief's address. Five together
    // start a five-second wait.
    for (int i = 0; i < GetParam().signIns; ++i)
        EXPECT_EQ(signInAnswer(kThief, kWrongMd5)["message"], "用户名或密码错误");
    for (int i = 0; i < GetParam().oldPasswords; ++i)
        EXPECT_EQ(change(session, kWrongMd5, kThief)["message"], "原密码错误") << "guess " << i;

    // During the wait even the right old password is refused with the wait text, so a guess
    // reveals nothing.
    EXPECT_EQ(change(session, kPasswordMd5, kThief)["message"], waitText(5)) << "nothing is checked while waiting";
    EXPECT_EQ(signInAnswer(kThief)["message"], waitText(5));
    // The same account can still sign in from another address during the wait.
    EXPECT_FALSE(signIn(kUsersAddress).empty()) << "the user's own address is not held";

    // Moving the clock five seconds ends the wait.
    clockNow += std::chrono::seconds(5);
    EXPECT_EQ(change(session, kPasswordMd5, kThief)["success"], "0") << "after the wait the right one is checked";
}

INSTANTIATE_TEST_SUITE_P(Tries, PasswordGuessTest,
                         ::testing::Values(WrongTries{"OldPasswordsOnly", 0, 5}, WrongTries{"SignInsThenOldPasswords", 3, 2},
                                           WrongTries{"SignInsOnly", 5, 0}),
                         [](const ::testing::TestParamInfo<WrongTries> &info) { return std::string(info.param.name); });

TEST_F(PasswordChangeTest, TwoHundredGuessesOfTheOldPasswordGetFiveChecked)
{
    const std::string session = signIn(kThief);
    int checked = 0;
    for (int guess = 0; guess < 200; ++guess) {
        // Each guess is a distinct 32-character string: 29 zeros and a number from 100 to 299.
        const std::string md5 = std::string(29, '0') + std::to_string(100 + guess);
        checked += change(session, md5, kThief)["message"] == "原密码错误" ? 1 : 0;
    }
    // Only five guesses reach the check. The rest get the wait text, because the clock never
    // moves.
    EXPECT_EQ(checked, 5);
}

TEST_F(PasswordChangeTest, ANewPasswordEndsEveryOtherSessionOfTheUserAndKeepsItsOwn)
{
    const std::string changing = signIn(kUsersAddress);
    const std::string taken = signIn(kThief);
    const std::string otherUser = signIn(kUsersAddress, kPasswordMd5, kOtherPhone);
    ASSERT_FALSE(changing.empty());
    ASSERT_FALSE(taken.empty());

    ASSERT_EQ(change(changing, kPasswordMd5, kUsersAddress)["success"], "0");
    EXPECT_TRUE(isLive(changing)) << "the changing session stays signed in";
    EXPECT_FALSE(isLive(taken)) << "the other session of the user ends";
    // Success "2" marks a session that no longer exists, the same code the signed-out calls get.
    EXPECT_EQ(change(taken, kNewPasswordMd5, kThief)["success"], "2");
    EXPECT_TRUE(isLive(otherUser)) << "another user's session goes on";
    EXPECT_TRUE(signIn(kThief).empty()) << "the old password is void";
    EXPECT_FALSE(signIn(kUsersAddress, kNewPasswordMd5).empty());
}

TEST_F(PasswordChangeTest, ARecoveryEndsEverySessionOfTheUser)
{
    const std::string first = signIn(kUsersAddress);
    const std::string second = signIn(kThief);
    const std::string otherUser = signIn(kUsersAddress, kPasswordMd5, kOtherPhone);
    // A recovery needs a checked SMS code: getMobileCode gives a session for the code,
    // getCheckCode confirms it, and postFindPassword then sets the new password by phone alone.
    const SampleApi::Json code = api.handle("getMobileCode", {{"mobile", kPhone}});
    ASSERT_EQ(api.handle("getCheckCode", {{"mobile", kPhone}, {"code", api.lastSmsCode(kPhone)}, {"sessionId", code["data"]["sessionId"].get<std::string>()}})["success"],
              "0");
    ASSERT_EQ(api.handle("postFindPassword", {{"phone", kPhone}, {"newPassword", kNewPasswordMd5}})["success"], "0");

    // Unlike a change, a recovery ends every session of the user, including the one that could
    // have made a change. Only the other user's session stays.
    EXPECT_FALSE(isLive(first));
    EXPECT_FALSE(isLive(second));
    EXPECT_TRUE(isLive(otherUser));
    EXPECT_FALSE(signIn(kUsersAddress, kNewPasswordMd5).empty());
}

#include "SampleApi.h"
#include "SampleServer.h"

#include <gtest/gtest.h>

namespace {

const std::string kPhone = "13800138000";
const std::string kUserName = "pmq_sample"; // the same account as kPhone
const std::string kPasswordMd5 = "e10adc3949ba59abbe56e057f20f883e"; // "123456"
const std::string kWrongMd5 = "00000000000000000000000000000000";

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

    static std::string waitText(int seconds) { return "密码错误次数过多,请" + std::to_string(seconds) + "秒后再试"; }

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

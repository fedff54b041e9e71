// An address gets ten SMS codes an hour, whichever phones and routes they go to, and a phone five,
// whoever asks; expired codes are dropped with what is noted of them: a flood of codes to ever new
// numbers fills neither the console nor the server's memory, and a flood from ever new addresses
// texts one phone no more than a few times.
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using SampleAccount::kPasswordMd5;
using SampleAccount::kPhone;

using Json = SampleApi::Json;

const std::string kAddress = "10.0.0.1";
const std::string kOtherAddress = "10.0.0.2";

std::string refusal(int minutes)
{
    return "当前网络获取验证码次数过多,请" + std::to_string(minutes) + "分钟后再试";
}

std::string phoneRefusal(int minutes)
{
    return "该手机号获取验证码次数过多,请" + std::to_string(minutes) + "分钟后再试";
}

// A phone number of its own for the n-th code.
std::string phoneNumber(int n)
{
    char number[12];
    std::snprintf(number, sizeof number, "139%08d", n);
    return number;
}

class SmsCodeBoundTest : public ::testing::Test
{
protected:
    SmsCodeBoundTest()
        : api(SampleServer::defaultDataDir())
    {
        api.setClock([this] { return clockNow; });
        api.setSmsSink([this](const std::string &phone, const std::string &) { texts.push_back(phone); });
        session = api.handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}})["data"].value("sessionId", std::string());
    }

    Json signUpCode(const std::string &phone, const std::string &peer) { return api.handle("getMobileCode", {{"mobile", phone}}, peer); }
    // The code the bank-card binding asks for, signed in.
    Json bankCardCode(const std::string &phone, const std::string &peer)
    {
        return api.handle("getCheckCode4ChgMobile", {{"mobile", phone}, {"sessionId", session}}, peer);
    }

    SampleApi::WallClock::time_point clockNow = SampleApi::WallClock::now();
    SampleApi api;
    std::vector<std::string> texts; // the phones texted
    std::string session;
};

// Which routes the codes are asked for by.
enum class Routes { SignUp, BankCard, Both };

struct CodeRoutes
{
    const char *name;
    Routes routes;
};

class SmsCodeRoutesTest : public SmsCodeBoundTest, public ::testing::WithParamInterface<CodeRoutes>
{
protected:
    // The n-th code, to a phone of its own unless `phone` is given.
    Json askCode(int n, const std::string &peer, const std::string &phone = {})
    {
        const bool signUp = GetParam().routes == Routes::SignUp || (GetParam().routes == Routes::Both && n % 2 == 0);
        const std::string to = phone.empty() ? phoneNumber(n) : phone;
        return signUp ? signUpCode(to, peer) : bankCardCode(to, peer);
    }
};

} // namespace

TEST_P(SmsCodeRoutesTest, TheEleventhCodeFromOneAddressInAnHourIsRefused)
{
    for (int n = 0; n < 10; ++n)
        ASSERT_EQ(askCode(n, kAddress)["success"], "0") << "code " << n;
    const Json refused = askCode(10, kAddress);
    EXPECT_EQ(refused["success"], "1");
    EXPECT_EQ(refused["message"], refusal(60));
    EXPECT_TRUE(refused["data"].is_object()) << refused.dump();
    EXPECT_EQ(texts.size(), 10u) << "no text went out for it";
    EXPECT_EQ(askCode(11, kOtherAddress)["success"], "0") << "another address is served";

    // The codes expire within minutes; the address still counts them until the hour is over.
    clockNow += std::chrono::minutes(45);
    EXPECT_EQ(askCode(12, kAddress)["message"], refusal(15));
    clockNow += std::chrono::minutes(15);
    EXPECT_EQ(askCode(13, kAddress)["success"], "0") << "an hour after its codes the address is served again";
}

TEST_P(SmsCodeRoutesTest, APhoneGetsFiveCodesAnHourFromHoweverManyAddresses)
{
    const std::string phone = phoneNumber(500);
    // A new address asks every minute (the phone's own one-a-minute rule lets each through).
    const auto address = [](int minute) { return "10.4.0." + std::to_string(minute); };
    for (int minute = 0; minute < 5; ++minute) {
        ASSERT_EQ(askCode(minute, address(minute), phone)["success"], "0") << "minute " << minute;
        clockNow += std::chrono::minutes(1);
    }
    const Json refused = askCode(5, address(5), phone);
    EXPECT_EQ(refused["success"], "1");
    EXPECT_EQ(refused["message"], phoneRefusal(55));
    EXPECT_TRUE(refused["data"].is_object()) << refused.dump();
    const std::size_t kept = api.smsRecordCount();
    const std::string lastCode = api.lastSmsCode(phone);
    EXPECT_EQ(askCode(6, "10.4.1.1", phone)["message"], phoneRefusal(55));
    EXPECT_EQ(api.smsRecordCount(), kept) << "a refused code leaves nothing behind";
    EXPECT_EQ(api.lastSmsCode(phone), lastCode) << "the code sent last still holds";
    EXPECT_EQ(askCode(7, "10.4.1.1", phoneNumber(501))["success"], "0") << "another phone is served from there";

    for (int minute = 6; minute < 60; ++minute) {
        clockNow += std::chrono::minutes(1);
        ASSERT_EQ(askCode(minute, address(minute), phone)["message"], phoneRefusal(60 - minute)) << "minute " << minute;
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), phone), 5);

    // An hour after its first code the phone is served again.
    clockNow += std::chrono::minutes(1);
    EXPECT_EQ(askCode(60, address(60), phone)["success"], "0");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), phone), 6);
}

INSTANTIATE_TEST_SUITE_P(AskedBy, SmsCodeRoutesTest,
                         ::testing::Values(CodeRoutes{"SignUp", Routes::SignUp}, CodeRoutes{"BankCard", Routes::BankCard},
                                           CodeRoutes{"BothTogether", Routes::Both}),
                         [](const ::testing::TestParamInfo<CodeRoutes> &info) { return std::string(info.param.name); });

TEST_F(SmsCodeBoundTest, AFloodOfCodesToNewNumbersFromOneAddressTextsTenAndKeepsNoMore)
{
    for (int n = 0; n < 10; ++n)
        ASSERT_EQ(signUpCode(phoneNumber(n), kAddress)["success"], "0");
    const std::size_t kept = api.smsRecordCount();
    for (int n = 10; n < 2000; ++n)
        ASSERT_EQ(signUpCode(phoneNumber(n), kAddress)["success"], "1") << "code " << n;
    EXPECT_EQ(texts.size(), 10u);
    EXPECT_EQ(api.smsRecordCount(), kept) << "a refused code leaves nothing behind";
}

TEST_F(SmsCodeBoundTest, ExpiredCodesAreDroppedWithWhatIsNotedOfThem)
{
    ASSERT_EQ(signUpCode(phoneNumber(0), kAddress)["success"], "0");
    const std::size_t oneCode = api.smsRecordCount();
    // Codes of both routes from many addresses, one of them checked.
    for (int n = 1; n < 40; ++n) {
        const std::string peer = "10.3.0." + std::to_string(n);
        ASSERT_EQ((n % 2 ? signUpCode(phoneNumber(n), peer) : bankCardCode(phoneNumber(n), peer))["success"], "0");
    }
    const Json checked = signUpCode(phoneNumber(40), kOtherAddress);
    ASSERT_EQ(api.handle("getCheckCode", {{"mobile", phoneNumber(40)},
                                          {"code", api.lastSmsCode(phoneNumber(40))},
                                          {"sessionId", checked["data"].value("sessionId", std::string())}})["success"],
              "0");
    ASSERT_GT(api.smsRecordCount(), oneCode);

    clockNow += std::chrono::hours(1);
    ASSERT_EQ(signUpCode(phoneNumber(99), kOtherAddress)["success"], "0");
    EXPECT_EQ(api.smsRecordCount(), oneCode) << "only the new code and what is noted of it are kept";
    EXPECT_EQ(api.lastSmsCode(phoneNumber(1)), "");
    EXPECT_EQ(api.lastSmsCode(phoneNumber(2)), "");
}

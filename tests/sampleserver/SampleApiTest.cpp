/*
 * Drives SampleApi through its handle entry point, which takes a path name and string arguments
 * and answers with a JSON envelope whose "success" is "0" on success, "1" on failure with a
 * message, and "2" where a session is missing or no longer valid. The fixture builds the API over
 * the default sample data directory and records the phone of each text sent into smsTo, while
 * lastSmsCode reads the code that was sent. This lets the code, sign-in, registration and recovery
 * flows run end to end. The lifetime and interval setters shorten timeouts so that expiry shows up
 * after short sleeps.
 */
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using SampleAccount::kPhone;
using SampleAccount::kPasswordMd5;
using SampleAccount::kNewPasswordMd5;

class SampleApiTest : public ::testing::Test
{
protected:
    SampleApiTest()
        : api(SampleServer::defaultDataDir())
    {
        // Only the phone of each text is kept, so tests can count sends per phone; the code itself
        // is read back through lastSmsCode.
        api.setSmsSink([this](const std::string &phone, const std::string &) { smsTo.push_back(phone); });
        // These flows ask for several codes in a row; the one-a-minute rule has a test of its own.
        api.setCodeInterval(std::chrono::milliseconds(0));
    }

    // The phone defaults to the sample account's, so checking against another phone means passing
    // it explicitly.
    SampleApi::Json check(const std::string &codeSession, const std::string &code, const std::string &phone = kPhone)
    {
        return api.handle("getCheckCode", {{"mobile", phone}, {"code", code}, {"sessionId", codeSession}});
    }

    std::string signIn(const std::string &name = kPhone, const std::string &password = kPasswordMd5)
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", name}, {"userPassword", password}});
        // Any failure gives an empty string, so callers test a sign-in with empty() instead of
        // reading the envelope.
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }

    // Asks for a code for `phone` and gives back the code session id.
    std::string askCode(const std::string &phone)
    {
        const SampleApi::Json answer = api.handle("getMobileCode", {{"mobile", phone}});
        EXPECT_EQ(answer["success"], "0") << answer.dump();
        // value() with a default gives an empty session on a failed request instead of throwing,
        // and the EXPECT above has already recorded that failure.
        return answer["data"].value("sessionId", std::string());
    }

    SampleApi api;
    // One entry per text sent, in order; comparing its size shows whether a request really sent a
    // text.
    std::vector<std::string> smsTo;
};

} // namespace

TEST_F(SampleApiTest, TheSampleDataLoadsCleanly)
{
    // An empty problem list means the sample data loaded with nothing reported.
    EXPECT_TRUE(api.loadProblems().empty());
}

TEST_F(SampleApiTest, SignInChecksThePasswordDigestAndGivesTheUserWithASession)
{
    const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}});
    ASSERT_EQ(answer["success"], "0") << answer.dump();
    const SampleApi::Json &data = answer["data"];
    EXPECT_EQ(data["phone"], kPhone);
    EXPECT_EQ(data["userName"], "pmq_sample");
    // Session ids are 32 characters long, and the stored password field is never echoed back to
    // the client.
    EXPECT_EQ(data["sessionId"].get<std::string>().size(), 32u);
    EXPECT_FALSE(data.contains("passwordMd5"));
    EXPECT_FALSE(signIn("pmq_sample").empty()) << "the user name signs in too";
    // Two sign-ins of the same account must give distinct sessions.
    EXPECT_NE(signIn(), signIn()) << "each sign-in has its own session";
}

// One bad sign-in case; name becomes the test's suffix through the naming lambda below.
struct BadSignIn
{
    const char *name;
    const char *user;
    const char *password;
};

class SampleApiBadSignInTest : public SampleApiTest, public ::testing::WithParamInterface<BadSignIn>
{
};

TEST_P(SampleApiBadSignInTest, FailsWithAMessage)
{
    const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", GetParam().user}, {"userPassword", GetParam().password}});
    EXPECT_EQ(answer["success"], "1");
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
}

// The cases are: a different digest, a plain password in place of a digest, an unknown user, an
// empty user and an empty password. Each case must fail with a non-empty message.
INSTANTIATE_TEST_SUITE_P(Cases, SampleApiBadSignInTest,
                         ::testing::Values(BadSignIn{"wrongDigest", "13800138000", "c33367701511b4f6020ec61ded352059"},
                                           BadSignIn{"plainPassword", "13800138000", "123456"},
                                           BadSignIn{"unknownUser", "13900000000", "e10adc3949ba59abbe56e057f20f883e"},
                                           BadSignIn{"emptyUser", "", "e10adc3949ba59abbe56e057f20f883e"},
                                           BadSignIn{"emptyPassword", "13800138000", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SampleApiTest, SessionsServeTheUserUntilSignOutOrExpiry)
{
    const std::string session = signIn();
    SampleApi::Json info = api.handle("getUserInfo", {{"sessionId", session}});
    ASSERT_EQ(info["success"], "0");
    // The user refresh carries the inviter's id under inviterId.
    EXPECT_EQ(info["data"]["inviterId"], "PMQ100001") << "the refresh carries the invitation id under the merge key";

    // A missing session and an unknown session both give "2", the same status as a session that
    // was signed out.
    EXPECT_EQ(api.handle("getUserInfo", {})["success"], "2");
    EXPECT_EQ(api.handle("getUserInfo", {{"sessionId", "nonsense"}})["success"], "2");

    EXPECT_EQ(api.handle("getUserLogout", {{"sessionId", session}})["success"], "0");
    EXPECT_EQ(api.handle("getUserInfo", {{"sessionId", session}})["success"], "2");

    // The lifetime is set before signing in. A 60 ms sleep against a 30 ms lifetime leaves a wide
    // margin, so the second call surely finds the session expired.
    api.setSessionLifetime(std::chrono::milliseconds(30));
    const std::string shortLived = signIn();
    EXPECT_EQ(api.handle("getUserInfo", {{"sessionId", shortLived}})["success"], "0");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(api.handle("getUserInfo", {{"sessionId", shortLived}})["success"], "2");
}

TEST_F(SampleApiTest, TheCodeFlowChecksPhoneCodeAndSession)
{
    // "12345" is not a valid phone, so no text goes out; the size check below finds exactly one
    // text, from askCode.
    EXPECT_EQ(api.handle("getMobileCode", {{"mobile", "12345"}})["success"], "1");
    const std::string codeSession = askCode(kPhone);
    ASSERT_EQ(smsTo.size(), 1u);
    const std::string code = api.lastSmsCode(kPhone);
    ASSERT_EQ(code.size(), 6u);

    // This picks a six-digit code that is sure to differ from the real one: all ones if the real
    // code is all zeros, otherwise all zeros.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // Each failing check changes one of code, phone or session. These three wrong tries stay under
    // the limit of five, so the matching check after them still succeeds.
    EXPECT_EQ(api.handle("getCheckCode", {{"mobile", kPhone}, {"code", wrong}, {"sessionId", codeSession}})["success"], "1");
    EXPECT_EQ(api.handle("getCheckCode", {{"mobile", "13900139000"}, {"code", code}, {"sessionId", codeSession}})["success"], "1");
    EXPECT_EQ(api.handle("getCheckCode", {{"mobile", kPhone}, {"code", code}, {"sessionId", "other"}})["success"], "1");
    EXPECT_EQ(api.handle("getCheckCode", {{"mobile", kPhone}, {"code", code}, {"sessionId", codeSession}})["success"], "0");

    // The code gets a 20 ms lifetime and the sleep lasts 40 ms, so the right code with its own
    // session is refused as stale.
    api.setCodeLifetime(std::chrono::milliseconds(20));
    const std::string stale = askCode(kPhone);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(api.handle("getCheckCode", {{"mobile", kPhone}, {"code", api.lastSmsCode(kPhone)}, {"sessionId", stale}})["success"], "1");

    EXPECT_EQ(api.handle("getCheckCode4ChgMobile", {{"mobile", kPhone}})["success"], "2") << "the bank-card code needs a session";
    EXPECT_EQ(api.handle("getCheckCode4ChgMobile", {{"mobile", kPhone}, {"sessionId", signIn()}})["success"], "0");
}

// Five wrong tries each get the wrong-code message. The sixth try, and even the right code, get
// the voided-code message, and recovery then fails because no code was ever checked.
TEST_F(SampleApiTest, FiveWrongTriesVoidACode)
{
    const std::string codeSession = askCode(kPhone);
    const std::string code = api.lastSmsCode(kPhone);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(check(codeSession, wrong)["message"], "验证码错误") << "wrong try " << i;
    EXPECT_EQ(check(codeSession, wrong)["message"], "验证码已失效,请重新获取") << "the sixth wrong try";
    EXPECT_EQ(check(codeSession, code)["message"], "验证码已失效,请重新获取") << "the right code is void too";
    EXPECT_EQ(api.handle("postFindPassword", {{"phone", kPhone}, {"newPassword", kNewPasswordMd5}})["success"], "1");

    // A new code starts a fresh count of wrong tries, so four misses followed by the right code
    // succeed.
    const std::string fresh = askCode(kPhone);
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(check(fresh, wrong)["success"], "1");
    EXPECT_EQ(check(fresh, api.lastSmsCode(kPhone))["success"], "0") << "four wrong tries leave the code usable";
}

// Wrong codes sent to registration count against the same code. After five of them the right code
// is void, and no account is created.
TEST_F(SampleApiTest, WrongCodesAtSignUpCountAgainstTheCode)
{
    const std::string phone = "13700137000";
    const std::string codeSession = askCode(phone);
    const std::string code = api.lastSmsCode(phone);
    SampleApi::Args args = {{"phone", phone}, {"userName", "newcomer"}, {"password", kNewPasswordMd5}, {"sessionId", codeSession}};
    args["code"] = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(api.handle("postUserRegisterWeb", args)["message"], "验证码错误");
    args["code"] = code;
    EXPECT_EQ(api.handle("postUserRegisterWeb", args)["message"], "验证码已失效,请重新获取");
    EXPECT_TRUE(signIn(phone, kNewPasswordMd5).empty());
}

TEST_F(SampleApiTest, APhoneGetsOneCodeAMinute)
{
    // This test restores the one-a-minute rule that the fixture turns off.
    api.setCodeInterval(std::chrono::seconds(60));
    const std::string first = askCode(kPhone);
    const std::string code = api.lastSmsCode(kPhone);
    // Within the minute a second request fails with a message, sends no text and leaves the first
    // code in place and usable.
    const SampleApi::Json again = api.handle("getMobileCode", {{"mobile", kPhone}});
    EXPECT_EQ(again["success"], "1");
    EXPECT_FALSE(again["message"].get<std::string>().empty());
    EXPECT_EQ(smsTo.size(), 1u) << "no second text went out";
    EXPECT_EQ(api.lastSmsCode(kPhone), code);
    EXPECT_EQ(check(first, code)["success"], "0") << "the first code still serves";
    askCode("13700137000");
    EXPECT_EQ(smsTo.size(), 2u) << "another phone is not held back";

    const std::string session = signIn();
    // The signed-in bank-card code request for the same phone falls under the same minute and is
    // refused.
    EXPECT_EQ(api.handle("getCheckCode4ChgMobile", {{"mobile", kPhone}, {"sessionId", session}})["success"], "1")
        << "the signed-in request shares the phone's minute";
}

TEST_F(SampleApiTest, PasswordRecoveryNeedsACheckedCode)
{
    // Recovery before any code has been checked must fail.
    EXPECT_EQ(api.handle("postFindPassword", {{"phone", kPhone}, {"newPassword", kNewPasswordMd5}})["success"], "1");
    const std::string codeSession = askCode(kPhone);
    ASSERT_EQ(api.handle("getCheckCode", {{"mobile", kPhone}, {"code", api.lastSmsCode(kPhone)}, {"sessionId", codeSession}})["success"], "0");
    EXPECT_EQ(api.handle("postFindPassword", {{"phone", kPhone}, {"newPassword", kNewPasswordMd5}})["success"], "0");
    EXPECT_TRUE(signIn(kPhone, kPasswordMd5).empty());
    EXPECT_FALSE(signIn(kPhone, kNewPasswordMd5).empty());
    // After one recovery the checked code is used up, so a second recovery fails.
    EXPECT_EQ(api.handle("postFindPassword", {{"phone", kPhone}, {"newPassword", kPasswordMd5}})["success"], "1")
        << "a checked code serves one recovery";
}

TEST_F(SampleApiTest, RegistrationTakesTheCodeAndMakesAUserThatCanSignIn)
{
    const std::string phone = "13700137000";
    const std::string codeSession = askCode(phone);
    const std::string code = api.lastSmsCode(phone);
    SampleApi::Args args = {{"phone", phone}, {"userName", "newcomer"}, {"password", kNewPasswordMd5}, {"code", code}, {"sessionId", codeSession}};

    // A bad invite and a bad code both fail first. These are two wrong tries, fewer than five, so
    // the code still works for the real registration.
    SampleApi::Args badInvite = args;
    badInvite["inviteId"] = "NOPE";
    EXPECT_EQ(api.handle("postUserRegisterWeb", badInvite)["success"], "1");
    SampleApi::Args badCode = args;
    badCode["code"] = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(api.handle("postUserRegisterWeb", badCode)["success"], "1");

    args["inviteId"] = "PMQ100001";
    ASSERT_EQ(api.handle("postUserRegisterWeb", args)["success"], "0");
    EXPECT_FALSE(signIn(phone, kNewPasswordMd5).empty());
    // Repeating the same arguments fails because the code was used up by the registration.
    EXPECT_EQ(api.handle("postUserRegisterWeb", args)["success"], "1") << "a code registers once";

    // The code read here predates the askCode call below, so it is read again after the new code
    // has been sent.
    SampleApi::Args taken = {{"phone", kPhone}, {"userName", "x"}, {"password", kNewPasswordMd5}, {"code", api.lastSmsCode(kPhone)}};
    taken["sessionId"] = askCode(kPhone);
    taken["code"] = api.lastSmsCode(kPhone);
    EXPECT_EQ(api.handle("postUserRegisterWeb", taken)["success"], "1") << "a registered phone cannot register again";
}

TEST_F(SampleApiTest, ProfileFieldsAndPasswordChangeNeedTheSession)
{
    const std::string session = signIn();
    // Changing the nickname without a session gives "2"; with the session, the answer echoes the
    // new nickname.
    EXPECT_EQ(api.handle("postChangeNickName", {{"nickName", "新名字"}})["success"], "2");
    const SampleApi::Json changed = api.handle("postChangeNickName", {{"nickName", "新名字"}, {"sessionId", session}});
    ASSERT_EQ(changed["success"], "0");
    EXPECT_EQ(changed["data"]["nickName"], "新名字");
    // The value "2" for sex is refused with a plain failure.
    EXPECT_EQ(api.handle("postChangeSex", {{"sex", "2"}, {"sessionId", session}})["success"], "1");

    // A password change needs the current digest as oldPassword: the wrong one fails, the right
    // one succeeds, and the new digest then signs in.
    EXPECT_EQ(api.handle("postChangePassword", {{"oldPassword", kNewPasswordMd5}, {"newPassword", kNewPasswordMd5}, {"sessionId", session}})["success"], "1");
    EXPECT_EQ(api.handle("postChangePassword", {{"oldPassword", kPasswordMd5}, {"newPassword", kNewPasswordMd5}, {"sessionId", session}})["success"], "0");
    EXPECT_FALSE(signIn(kPhone, kNewPasswordMd5).empty());
}

TEST_F(SampleApiTest, HomeListsComeFromTheSampleData)
{
    const SampleApi::Json categories = api.handle("getCategoryList", {});
    // The counts and the first name are those of the shipped sample data: nine categories with the
    // catch-all first, and five templates.
    ASSERT_EQ(categories["data"]["dataList"].size(), 9u);
    EXPECT_EQ(categories["data"]["dataList"][0]["name"], "全部分类");
    EXPECT_EQ(api.handle("getCategorTemplates1", {})["data"]["dataList"].size(), 5u);
    EXPECT_FALSE(api.handle("getCarouselList", {})["data"]["dataList"].empty());
    EXPECT_FALSE(api.handle("getRecommendStore", {{"area", "371200"}})["data"]["dataList"].empty());
    // Recommendations exist only for the sample city's area code, so any other area gives an empty
    // list.
    EXPECT_TRUE(api.handle("getRecommendStore", {{"area", "110000"}})["data"]["dataList"].empty());

    const SampleApi::Json page1 = api.handle("getPopularList", {{"area", "371200"}, {"page", "1"}});
    const SampleApi::Json page9 = api.handle("getPopularList", {{"area", "371200"}, {"page", "9"}});
    // count holds the area's total as text. Pages 1 to 8 must together list exactly that many
    // stores, and page 9 must be empty.
    const std::size_t total = std::stoul(page1["data"]["count"].get<std::string>());
    std::size_t listed = 0;
    for (int page = 1; page <= 8; ++page)
        listed += api.handle("getPopularList", {{"area", "371200"}, {"page", std::to_string(page)}})["data"]["dataList"].size();
    EXPECT_EQ(listed, total);
    EXPECT_TRUE(page9["data"]["dataList"].empty());

    const std::string storeId = page1["data"]["dataList"][0]["storeId"];
    const SampleApi::Json store = api.handle("getStoreDetailInfo", {{"storeId", storeId}});
    EXPECT_EQ(store["data"]["storeId"], storeId);
    // An unknown store id gives a failure envelope rather than an empty store.
    EXPECT_EQ(api.handle("getStoreDetailInfo", {{"storeId", "nope"}})["success"], "1");
}

TEST_F(SampleApiTest, UnknownPathsAndOddArgumentsGetAFailureEnvelope)
{
    // Unknown names, an empty name and a path-like name all get the failure envelope with a
    // message.
    for (const std::string &path : {std::string("getNothing"), std::string(""), std::string("getUserLogin/../x")}) {
        const SampleApi::Json answer = api.handle(path, {});
        EXPECT_EQ(answer["success"], "1") << path;
        EXPECT_FALSE(answer["message"].get<std::string>().empty());
    }
    // A negative page and a page too large for any integer are still answered with success rather
    // than failure.
    EXPECT_EQ(api.handle("getPopularList", {{"area", "371200"}, {"page", "-5"}})["success"], "0");
    EXPECT_EQ(api.handle("getPopularList", {{"area", "371200"}, {"page", "99999999999999999999"}})["success"], "0");
}

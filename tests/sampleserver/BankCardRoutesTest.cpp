/*
 * Exercises the bank-card routes of SampleApi directly through handle(), without HTTP: binding a
 * card with an SMS code, reading and unbinding it, and withdrawing from the balance. The fixture
 * signs the sample account in once, drops SMS texts and removes the wait between code requests, so
 * askCode can run repeatedly and read each sent code back with lastSmsCode. Answers carry success
 * as a string: "0" when accepted, "1" when refused with a message, and "2" when no live session is
 * given. Table-driven tests check that each refused field or amount leaves the code, balance and
 * records as they were.
 */
#include "BankCardRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using SampleAccount::kPhone;
using SampleAccount::kPasswordMd5;

// The sample account's user name, under which its fund records are kept.
const char kUser[] = "pmq_sample";
// Made-up card holder, ID-card number and card numbers (prefixes of real banks, Luhn-valid).
const std::string kHolder = "张三";
const std::string kIdNumber = "37130219900520001X";
// The last four digits of kCard are what the masked number and the withdrawal record show.
const std::string kCard = "6228480012345678903";
const std::string kOtherCard = "6222020200112347";

class BankCardRoutesTest : public ::testing::Test
{
protected:
    BankCardRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
        // SMS texts are thrown away; tests read the code back through lastSmsCode instead.
        api.setSmsSink([](const std::string &, const std::string &) {});
        // The bindings ask for several codes in a row; the one-a-minute rule is tested with the code flow.
        api.setCodeInterval(std::chrono::milliseconds(0));
        // Every test starts signed in, and an empty session means the sign-in failed.
        session = signIn();
    }

    std::string signIn()
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}});
        // A failed login gives an empty session, and every route then answers "2".
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }
    // Asks for the bank-card code as the binding page does and gives back what the SMS said.
    std::string askCode()
    {
        const SampleApi::Json answer = api.handle("getCheckCode4ChgMobile", {{"sessionId", session}, {"mobile", kPhone}});
        EXPECT_EQ(answer["success"], "0") << answer.dump();
        return api.lastSmsCode(kPhone);
    }
    SampleApi::Json bind(const std::string &code, const std::string &card = kCard, const std::string &holder = kHolder,
                         const std::string &idNumber = kIdNumber)
    {
        return api.handle("bindBankCard",
                          {{"sessionId", session}, {"name", holder}, {"cardId", card}, {"certifId", idNumber}, {"identifying", code}});
    }
    SampleApi::Json card() { return api.handle("getBoundBankCard", {{"sessionId", session}}); }
    SampleApi::Json withdraw(const std::string &amount) { return api.handle("withDraw", {{"sessionId", session}, {"amount", amount}}); }
    SampleApi::Json user() { return api.handle("getUserInfo", {{"sessionId", session}})["data"]; }
    // An ASSERT inside a helper only leaves the helper, so the calling test carries on even if the
    // binding failed.
    void bindTheCard() { ASSERT_EQ(bind(askCode())["success"], "0"); }

    SampleApi api;
    std::string session;
};

TEST_F(BankCardRoutesTest, ABoundCardShowsWithItsBankAndCountsAsOne)
{
    const SampleApi::Json none = card();
    ASSERT_EQ(none["success"], "0");
    EXPECT_FALSE(none["data"].contains("cardId"));
    EXPECT_EQ(user()["bankCardNum"], "0");

    bindTheCard();
    const SampleApi::Json bound = card();
    ASSERT_EQ(bound["success"], "0");
    EXPECT_EQ(bound["data"]["name"], kHolder);
    EXPECT_EQ(bound["data"]["cardBank"], "中国农业银行") << "named by the card's prefix";
    EXPECT_EQ(bound["data"]["cardId"], "**** **** **** 8903") << "only the last four digits leave the server";
    // The whole answer is searched for the first twelve digits, so the full number cannot slip out
    // through another field.
    EXPECT_EQ(bound.dump().find(kCard.substr(0, 12)), std::string::npos);
    EXPECT_FALSE(bound["data"].contains("certifId")) << "the ID-card number stays on the server";
    EXPECT_EQ(user()["bankCardNum"], "1");
}

TEST_F(BankCardRoutesTest, OnlyTheCodeLastSentToTheAccountPhoneAndStillValidBinds)
{
    // With no code asked for, any code is reported as expired rather than wrong.
    EXPECT_EQ(bind("123456")["message"], "验证码已失效,请重新获取") << "no code was asked for";

    const std::string first = askCode();
    const std::string latest = askCode();
    // Two codes can come out equal by chance, so the earlier one is only tried when it differs.
    if (first != latest) {
        EXPECT_EQ(bind(first)["message"], "验证码错误") << "an earlier code no longer counts";
    }
    // A wrong code is made by picking 000000, or 000001 when the real code happens to be 000000.
    EXPECT_EQ(bind(latest == "000000" ? "000001" : "000000")["message"], "验证码错误");
    EXPECT_EQ(bind("")["message"], "验证码错误");
    // The code of the sign-up request is not the bank-card code.
    ASSERT_EQ(api.handle("getMobileCode", {{"mobile", kPhone}})["success"], "0");
    const std::string signUp = api.lastSmsCode(kPhone);
    if (signUp != latest) {
        EXPECT_EQ(bind(signUp)["message"], "验证码错误");
    }
    // None of the refused tries bound a card.
    EXPECT_FALSE(card()["data"].contains("cardId"));

    // At most four wrong codes were tried against this code, fewer than the five that void it, so
    // it still binds.
    EXPECT_EQ(bind(latest)["success"], "0");
}

TEST_F(BankCardRoutesTest, FiveWrongCodesVoidTheBankCardCode)
{
    const std::string code = askCode();
    const std::string wrong = code == "000000" ? "000001" : "000000";
    // The fifth wrong try voids the code, so the right code is then reported as expired.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(bind(wrong)["message"], "验证码错误");
    EXPECT_EQ(bind(code)["message"], "验证码已失效,请重新获取");
    EXPECT_EQ(user()["bankCardNum"], "0");
}

TEST_F(BankCardRoutesTest, AStaleCodeIsRefused)
{
    // A zero lifetime makes the code stale as soon as it is sent.
    api.setCodeLifetime(std::chrono::milliseconds(0));
    const std::string stale = askCode();
    EXPECT_EQ(bind(stale)["message"], "验证码已失效,请重新获取");
    EXPECT_EQ(user()["bankCardNum"], "0");
}

TEST_F(BankCardRoutesTest, ACodeBindsOnceAndOneCardPerUser)
{
    const std::string code = askCode();
    ASSERT_EQ(bind(code)["success"], "0");
    ASSERT_EQ(api.handle("unBindingBankCard", {{"sessionId", session}})["success"], "0");
    // Unbinding does not bring back a code that was already used.
    EXPECT_EQ(bind(code)["message"], "验证码已失效,请重新获取") << "the code was used up";

    bindTheCard();
    // A second card is refused while one is bound, even with a fresh code, and the first card
    // stays.
    EXPECT_EQ(bind(askCode(), kOtherCard)["message"], "已绑定银行卡,请先解除绑定");
    EXPECT_EQ(card()["data"]["cardId"], BankCardRoutes::maskedCardNumber(kCard));
}

// One refused binding: the field values sent and the message expected.
struct CardFieldCase
{
    const char *name;
    std::string holder;
    std::string idNumber;
    std::string card;
    const char *message;
};

// Lets gtest print a row by its name.
void PrintTo(const CardFieldCase &row, std::ostream *os)
{
    *os << row.name;
}

class CardFieldTest : public BankCardRoutesTest, public ::testing::WithParamInterface<CardFieldCase>
{
};

// The server checks the fields again, whatever the page let through; the code stays for the next try.
TEST_P(CardFieldTest, RefusesTheFieldAndKeepsTheCode)
{
    const CardFieldCase &row = GetParam();
    const std::string code = askCode();
    EXPECT_EQ(bind(code, row.card, row.holder, row.idNumber)["message"], row.message);
    EXPECT_FALSE(card()["data"].contains("cardId"));
    // The same code then binds the valid default fields, so a refused field does not count as a
    // wrong try.
    EXPECT_EQ(bind(code)["success"], "0") << "a refused field leaves the code valid";
}

// A wrong length is a format error, while a bad check digit and an unknown prefix both get the
// not-supported message.
INSTANTIATE_TEST_SUITE_P(
    Table, CardFieldTest,
    ::testing::Values(CardFieldCase{"oneIdeograph", "张", kIdNumber, kCard, "持卡人姓名格式不正确"},
                      CardFieldCase{"latinLetter", "张a", kIdNumber, kCard, "持卡人姓名格式不正确"},
                      CardFieldCase{"emptyHolder", "", kIdNumber, kCard, "持卡人姓名格式不正确"},
                      CardFieldCase{"sixteenDigitId", kHolder, "3713021990052000", kCard, "身份证号格式不正确"},
                      CardFieldCase{"letterInsideId", kHolder, "3713021990X520001X", kCard, "身份证号格式不正确"},
                      CardFieldCase{"seventeenDigitCard", kHolder, kIdNumber, "62284800123456789", "银行卡格式不正确"},
                      CardFieldCase{"wrongCheckDigit", kHolder, kIdNumber, "6222020200112346", "暂时不支持此类银行卡"},
                      CardFieldCase{"unknownBank", kHolder, kIdNumber, "9999000000000007", "暂时不支持此类银行卡"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BankCardRulesTest, HolderIdAndLuhnRules)
{
    // A middle dot between ideographs is accepted in a holder name.
    EXPECT_TRUE(BankCardRoutes::isHolderName("阿依·古丽"));
    EXPECT_FALSE(BankCardRoutes::isHolderName("\xe5\xbc")) << "broken UTF-8";
    // A 15-digit ID number and a lowercase x check character are both accepted.
    EXPECT_TRUE(BankCardRoutes::isIdNumber("371302199005200"));
    EXPECT_TRUE(BankCardRoutes::isIdNumber("37130219900520001x"));
    EXPECT_TRUE(BankCardRoutes::passesLuhn(kOtherCard));
    EXPECT_TRUE(BankCardRoutes::passesLuhn(kCard));
    // kCard with its last digit raised by one fails the Luhn check.
    EXPECT_FALSE(BankCardRoutes::passesLuhn("6228480012345678904"));
}

TEST_F(BankCardRoutesTest, UnbindingRemovesTheCardAndTheCount)
{
    // Unbinding with no card bound is refused with a message.
    EXPECT_EQ(api.handle("unBindingBankCard", {{"sessionId", session}})["message"], "您还没有绑定银行卡");
    bindTheCard();
    ASSERT_EQ(api.handle("unBindingBankCard", {{"sessionId", session}})["success"], "0");
    EXPECT_FALSE(card()["data"].contains("cardId"));
    EXPECT_EQ(user()["bankCardNum"], "0");
}

TEST_F(BankCardRoutesTest, AWithdrawalLowersTheBalanceAndAddsTheRecord)
{
    // The sample account starts at 12850, and withdrawing 1050 leaves 11800.
    ASSERT_EQ(user()["balance"], "12850");
    bindTheCard();
    ASSERT_EQ(withdraw("1050")["success"], "0");
    EXPECT_EQ(user()["balance"], "11800");
    const std::vector<SampleApi::Json> records = api.funds().recordsOf(kUser);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front()["status"], "提现");
    // The record stores the amount negated, with type 0, and its comment names the bank and the
    // card's last four digits.
    EXPECT_EQ(records.front()["price"], "-1050");
    EXPECT_EQ(records.front()["type"], "0");
    EXPECT_EQ(records.front()["comment"], "提现至中国农业银行(尾号8903)");
    // The time is checked only by length: 16 characters.
    EXPECT_EQ(records.front()["time"].get<std::string>().size(), 16u) << "yyyy-MM-dd HH:mm";

    // Withdrawing exactly the remaining 11800 is allowed and leaves 0.
    ASSERT_EQ(withdraw("11800")["success"], "0") << "the whole balance may go";
    EXPECT_EQ(user()["balance"], "0");
    // Each withdrawal adds exactly one record.
    EXPECT_EQ(api.funds().recordsOf(kUser).size(), records.size() + 1);
}

struct WithdrawalCase
{
    const char *name;
    const char *amount;
    const char *message;
};

void PrintTo(const WithdrawalCase &row, std::ostream *os)
{
    *os << row.name;
}

class WithdrawalRefusalTest : public BankCardRoutesTest, public ::testing::WithParamInterface<WithdrawalCase>
{
};

TEST_P(WithdrawalRefusalTest, LeavesTheBalanceAndTheRecords)
{
    bindTheCard();
    // The record count before the attempt, which a refused withdrawal must leave as it was.
    const std::size_t records = api.funds().recordsOf(kUser).size();
    EXPECT_EQ(withdraw(GetParam().amount)["message"], GetParam().message);
    EXPECT_EQ(user()["balance"], "12850");
    EXPECT_EQ(api.funds().recordsOf(kUser).size(), records);
}

// 999 and 0 are below the minimum and 12851 is one above the balance. Any text that is not a plain
// non-negative whole number, including one too long for any balance, is refused as malformed.
INSTANTIATE_TEST_SUITE_P(Table, WithdrawalRefusalTest,
                         ::testing::Values(WithdrawalCase{"belowTheMinimum", "999", "提现最小金额为10元"},
                                           WithdrawalCase{"zero", "0", "提现最小金额为10元"},
                                           WithdrawalCase{"aboveTheBalance", "12851", "余额不足"},
                                           WithdrawalCase{"yuanText", "10.50", "提现金额不正确"},
                                           WithdrawalCase{"negative", "-1050", "提现金额不正确"},
                                           WithdrawalCase{"empty", "", "提现金额不正确"},
                                           WithdrawalCase{"beyondAnyBalance", "99999999999999999999", "提现金额不正确"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BankCardRoutesTest, AWithdrawalNeedsABoundCard)
{
    EXPECT_EQ(withdraw("1050")["message"], "请先绑定银行卡");
    EXPECT_EQ(user()["balance"], "12850");
}

TEST_F(BankCardRoutesTest, EveryRouteNeedsALiveSession)
{
    // No sessionId is sent, and each route must answer "2" however its other fields look.
    for (const char *path : {"getBoundBankCard", "bindBankCard", "unBindingBankCard", "withDraw"})
        EXPECT_EQ(api.handle(path, {{"amount", "1050"}})["success"], "2") << path;
}

} // namespace

// Repeating a withdrawal of 1050 is refused, while 1000 goes through and takes 11800 down to
// 10800.
TEST_F(BankCardRoutesTest, TheSameWithdrawalTwiceWithinSecondsIsRefused)
{
    bindTheCard();
    ASSERT_EQ(withdraw("1050")["success"], "0");
    const SampleApi::Json again = withdraw("1050");
    EXPECT_EQ(again["success"], "1");
    EXPECT_EQ(again["message"], "相同的提现申请刚刚已提交,请勿重复提交");
    EXPECT_EQ(user()["balance"], "11800") << "paid out once";
    EXPECT_EQ(withdraw("1000")["success"], "0") << "another amount is another withdrawal";
    EXPECT_EQ(user()["balance"], "10800");
}

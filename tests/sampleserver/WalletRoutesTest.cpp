// The sample server's fund and rebate records.
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SampleAccount::kPasswordMd5;

// Each test builds its own SampleApi on the default data directory, so the withdrawal in one test
// is not assumed in another.
class WalletRoutesTest : public ::testing::Test
{
protected:
    WalletRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    // Both sample users sign in with the same password digest; only the phone differs.
    std::string signIn(const std::string &phone)
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", phone}, {"userPassword", kPasswordMd5}});
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }
    // Every record of a kind, page after page until an empty one; the pages' sizes in `sizes`.
    std::vector<SampleApi::Json> allPages(const std::string &session, const std::string &type, std::vector<std::size_t> &sizes)
    {
        std::vector<SampleApi::Json> records;
        // The "type" argument is passed through unchanged: "0" lists fund records and "1" lists
        // rebates. Pages stop at the first empty one or after 19. The empty page's size is still
        // pushed, so sizes always ends with 0 unless the cap is hit.
        for (int page = 1; page < 20; ++page) {
            const SampleApi::Json answer = api.handle("getTopUpListForUser", {{"sessionId", session}, {"page", std::to_string(page)}, {"type", type}});
            EXPECT_EQ(answer["success"], "0");
            const SampleApi::Json &list = answer["data"]["dataList"];
            sizes.push_back(list.size());
            if (list.empty())
                break;
            for (const SampleApi::Json &record : list)
                records.push_back(record);
        }
        return records;
    }

    SampleApi api;
};

} // namespace

TEST_F(WalletRoutesTest, TheSampleUserHasMoreThanTwoPagesOfFundRecordsNewestFirst)
{
    const std::string session = signIn("13800138000");
    ASSERT_FALSE(session.empty());
    std::vector<std::size_t> sizes;
    const std::vector<SampleApi::Json> funds = allPages(session, "0", sizes);
    // More than 20 records means at least three non-empty pages. The order check compares time
    // strings pairwise, newest first.
    ASSERT_GT(funds.size(), 20u);
    EXPECT_EQ(sizes.front(), 10u);
    EXPECT_EQ(sizes.back(), 0u) << "the list ends with an empty page";
    for (std::size_t i = 1; i < funds.size(); ++i)
        EXPECT_GE(funds[i - 1].value("time", ""), funds[i].value("time", "")) << i;
    bool in = false, out = false;
    for (const SampleApi::Json &record : funds) {
        EXPECT_FALSE(record.value("status", "").empty());
        EXPECT_FALSE(record.value("comment", "").empty());
        // The price is signed: positive is money in, negative is money out. std::stoll throws on a
        // non-numeric price, which fails the test.
        const long long price = std::stoll(record.value("price", "0"));
        in = in || price > 0;
        out = out || price < 0;
    }
    EXPECT_TRUE(in && out) << "money in and money out";
}

TEST_F(WalletRoutesTest, TheSampleUserHasAPageAndAHalfOfRebates)
{
    const std::string session = signIn("13800138000");
    std::vector<std::size_t> sizes;
    const std::vector<SampleApi::Json> rebates = allPages(session, "1", sizes);
    // 15 rebates give pages of 10 and 5 and the closing empty page, and every rebate is a positive
    // amount.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 5, 0}));
    for (const SampleApi::Json &record : rebates) {
        EXPECT_FALSE(record.value("nickName", "").empty());
        EXPECT_GT(std::stoll(record.value("price", "0")), 0);
    }
}

TEST_F(WalletRoutesTest, ASecondSampleUserHasNoRecords)
{
    const std::string session = signIn("13605390618");
    ASSERT_FALSE(session.empty());
    for (const char *type : {"0", "1"}) {
        std::vector<std::size_t> sizes;
        // Even an empty list succeeds and yields the single empty page.
        EXPECT_TRUE(allPages(session, type, sizes).empty()) << type;
    }
}

TEST_F(WalletRoutesTest, AWithdrawalJoinsTheFundRecordsFirst)
{
    const std::string session = signIn("13800138000");
    // The SMS code sent here is read back through lastSmsCode as the "identifying" field of the
    // card binding. A withdrawal is made only after a card is bound.
    ASSERT_EQ(api.handle("getCheckCode4ChgMobile", {{"sessionId", session}, {"mobile", "13800138000"}})["success"], "0");
    const SampleApi::Json bound = api.handle("bindBankCard", {{"sessionId", session},
                                                              {"name", "张三"},
                                                              {"cardId", "6228480012345678903"},
                                                              {"certifId", "37130219900520001X"},
                                                              {"identifying", api.lastSmsCode("13800138000")}});
    ASSERT_EQ(bound["success"], "0") << bound.dump();
    // A withdrawal of 1050 appears first in the fund records with status "提现" and the amount
    // negated to "-1050".
    ASSERT_EQ(api.handle("withDraw", {{"sessionId", session}, {"amount", "1050"}})["success"], "0");
    const SampleApi::Json first = api.handle("getTopUpListForUser", {{"sessionId", session}, {"page", "1"}, {"type", "0"}})["data"]["dataList"][0];
    EXPECT_EQ(first.value("status", ""), "提现");
    EXPECT_EQ(first.value("price", ""), "-1050");
}

TEST_F(WalletRoutesTest, AnUnknownKindIsRefusedAndNoSessionIsExpired)
{
    const std::string session = signIn("13800138000");
    // An unknown type with a live session is refused with "1". The same route without a session
    // answers "2", session expired, even with a valid type.
    EXPECT_EQ(api.handle("getTopUpListForUser", {{"sessionId", session}, {"page", "1"}, {"type", "7"}})["success"], "1");
    EXPECT_EQ(api.handle("getTopUpListForUser", {{"page", "1"}, {"type", "0"}})["success"], "2");
}

// The sample server's feedback route and the four help pages the user-centre pages open.
#include "FeedbackRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

using SampleAccount::kPasswordMd5;

// Each test gets its own fixture and so its own SampleApi, loaded from
// SampleServer::defaultDataDir(); nothing in these tests opens a network port.
class FeedbackRoutesTest : public ::testing::Test
{
protected:
    FeedbackRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    std::string signIn()
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}});
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }

    SampleApi api;
};

// Joins `times` copies of `piece`; a count of zero or less gives an empty string.
std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST_F(FeedbackRoutesTest, ASignedInUsersFeedbackIsKeptWithItsContactAndType)
{
    const std::string session = signIn();
    ASSERT_FALSE(session.empty());
    const SampleApi::Json answer = api.handle("postFeedback", {{"sessionId", session},
                                                               {"concent", "希望增加兰山区的美食商家"},
                                                               {"contact", "13800138000"},
                                                               {"type", "0"}});
    EXPECT_EQ(answer["success"], "0") << answer.dump();
    EXPECT_EQ(api.handle("postFeedback", {{"sessionId", session}, {"concent", "支付很方便"}, {"type", "0"}})["success"], "0");
    // received() lists the feedback in the order it was posted, so index 0 is the first post.
    const std::vector<FeedbackRoutes::Feedback> kept = api.feedback().received();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].content, "希望增加兰山区的美食商家");
    EXPECT_EQ(kept[0].contact, "13800138000");
    EXPECT_EQ(kept[0].type, "0");
    // The user name is never sent in the arguments, so it can only come from the session.
    EXPECT_FALSE(kept[0].userName.empty());
    EXPECT_EQ(kept[1].contact, "") << "no contact given, none kept";
}

// `name` becomes the test-name suffix, and `success` is the code the route must answer: "1" for
// bad content and "2" for a missing session.
struct RefusalCase
{
    const char *name;
    bool signedIn;
    std::string content;
    const char *success;
};

class FeedbackRefusalTest : public FeedbackRoutesTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(FeedbackRefusalTest, ARefusedFeedbackIsNotKept)
{
    const RefusalCase &c = GetParam();
    SampleApi::Args args{{"concent", c.content}, {"type", "0"}};
    // A signed-out case leaves "sessionId" out of the arguments entirely.
    if (c.signedIn)
        args["sessionId"] = signIn();
    const SampleApi::Json answer = api.handle("postFeedback", args);
    EXPECT_EQ(answer["success"], c.success) << answer.dump();
    // Every refusal must carry a non-empty message, and none may add to the received list.
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
    EXPECT_TRUE(api.feedback().received().empty());
}

// The last argument names each instance by its case name, for example
// Refusals/FeedbackRefusalTest.ARefusedFeedbackIsNotKept/LongerThan200.
INSTANTIATE_TEST_SUITE_P(Refusals, FeedbackRefusalTest,
                         ::testing::Values(RefusalCase{"Empty", true, "", "1"},
                                           RefusalCase{"LongerThan200", true, repeated("好", 201), "1"},
                                           RefusalCase{"SignedOut", false, "很好用", "2"}),
                         [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

TEST_F(FeedbackRoutesTest, TwoHundredCharactersAreAccepted)
{
    const SampleApi::Json answer = api.handle("postFeedback", {{"sessionId", signIn()}, {"concent", repeated("好", 200)}, {"type", "0"}});
    EXPECT_EQ(answer["success"], "0") << answer.dump();
}

// Starts a real server and fetches each page over HTTP on the port it reports.
TEST(SampleHelpPages, TheFourHelpPagesAreServedOnTheirOwn)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const std::pair<const char *, const char *> pages[] = {{"usersAgreement.html", "用户协议"},
                                                           {"askedQuestions.html", "常见问题"},
                                                           {"discountGuide.html", "优惠指南"},
                                                           {"paymentHelp.html", "支付帮助"}};
    for (const auto &[page, title] : pages) {
        const httplib::Result answer = client.Get(std::string("/static/help/") + page);
        ASSERT_TRUE(answer) << page;
        EXPECT_EQ(answer->status, 200) << page;
        EXPECT_NE(answer->body.find(std::string("<title>") + title + "</title>"), std::string::npos) << page;
        EXPECT_NE(answer->body.find("href=\"/static/page.css\""), std::string::npos) << page;
    }
    server.stop();
}

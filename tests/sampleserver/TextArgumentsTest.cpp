#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SampleAccount::kPasswordMd5;

// The refusal message both HTTP cases expect for an argument that is not text; it is compared byte
// for byte with the server's answer.
const std::string kNotText = "内容含有无法识别的字符,请修改后重试";

nlohmann::json parse(const httplib::Result &result)
{
    // A failed request gives a null json. parse is told not to throw, so a body that is not JSON
    // yields a discarded value rather than an exception escaping the test.
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

class TextArgumentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asserting in SetUp ends the test at once if the server cannot start, before any request
        // is sent.
        ASSERT_TRUE(server.start());
        // The client is made only after start(), so it uses the port the started server reports.
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    nlohmann::json post(const std::string &path, const httplib::Params &form)
    {
        return parse(client->Post("/pmq/app/v3/" + path, form));
    }

    // Each call is a fresh login with the sample account's phone and password digest, so it
    // returns a new session.
    nlohmann::json signIn() { return post("getUserLogin", {{"userName", "13800138000"}, {"userPassword", kPasswordMd5}}); }

    SampleServer server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace

TEST(SampleApiTextTest, OnlyWellFormedUtf8CountsAsText)
{
    struct Case
    {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"表单", true},
        {"\xF0\x9F\x98\x80", true},   // outside the basic plane
        {"\xFF\xFE", false},          // never in UTF-8
        {"\xC3\x28", false},          // a lead byte without its follower
        {"\xC0\xAF", false},          // an overlong form of "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xE4\xB8", false},          // cut off
        {"ok\xF4\x90\x80\x80", false} // beyond U+10FFFF
    };
    for (const Case &c : cases) {
        std::string bytes;
        // Iterating as unsigned char prints bytes above 0x7F as 128..255 rather than negative
        // numbers; raw invalid bytes would not print readably in the failure message.
        for (const unsigned char byte : c.text)
            bytes += " " + std::to_string(byte);
        EXPECT_EQ(SampleApi::isUtf8(c.text), c.utf8) << "bytes" << bytes;
    }
}

TEST(SampleApiTextTest, AnAnswerHoldingBrokenTextIsStillSentAsJson)
{
    const SampleApi::Json answer = SampleApi::ok(SampleApi::Json{{"nickName", std::string("\xC3\x28")}, {"content", std::string("\xFF\xFE")}});
    // This is the same non-throwing parse as the helper, so is_object below is what proves the
    // text was valid JSON.
    const nlohmann::json sent = nlohmann::json::parse(SampleApi::answerText(answer), nullptr, false);
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent["success"], "0");
    // The lone lead byte becomes a three-byte substitute and the '(' after it survives, so the
    // broken field is repaired rather than dropped.
    EXPECT_EQ(sent["data"]["nickName"], "\xEF\xBF\xBD(");
}

TEST_F(TextArgumentsTest, ANicknameThatIsNotTextIsRefusedAndTheUserStillSignsIn)
{
    const nlohmann::json first = signIn();
    ASSERT_EQ(first["success"], "0") << first.dump();
    const std::string session = first["data"]["sessionId"];
    const std::string nickName = first["data"]["nickName"];

    // A success of "1" with the text message is a refusal. The second sign-in below returning the
    // old nickname shows the refusal stored nothing.
    const nlohmann::json changed = post("postChangeNickName", {{"sessionId", session}, {"nickName", "\xC3\x28"}});
    EXPECT_EQ(changed["success"], "1");
    EXPECT_EQ(changed["message"], kNotText);

    const nlohmann::json again = signIn();
    ASSERT_EQ(again["success"], "0") << "the user can still sign in: " << again.dump();
    EXPECT_EQ(again["data"]["nickName"], nickName) << "nothing was stored";
}

TEST_F(TextArgumentsTest, ARatingThatIsNotTextIsRefusedAndTheStorePageStillAnswers)
{
    const nlohmann::json login = signIn();
    ASSERT_EQ(login["success"], "0");
    const std::string session = login["data"]["sessionId"];
    // A fixed order of the sample data; the test relies on it being unrated, which the isComment
    // check below confirms.
    const std::string order = "2016092519050102"; // a store payment of this user, waiting for its rating

    const nlohmann::json rated = post("PostGrade", {{"sessionId", session}, {"orderId", order}, {"star", "5"}, {"content", "\xFF\xFE"}});
    EXPECT_EQ(rated["success"], "1");
    EXPECT_EQ(rated["message"], kNotText);

    // Both store pages are fetched by GET with their arguments in the query string; they must
    // still answer after the refused rating.
    for (const char *path : {"getStoreDetailInfo?storeId=1001", "getRemarkMeByUser?storeId=1001&page=1&star=1"}) {
        const nlohmann::json page = parse(client->Get(std::string("/pmq/app/v3/") + path));
        EXPECT_EQ(page["success"], "0") << path << " " << page.dump();
    }
    const nlohmann::json detail = post("getOrderDetail", {{"sessionId", session}, {"orderId", order}});
    ASSERT_EQ(detail["success"], "0") << detail.dump();
    EXPECT_EQ(detail["data"]["isComment"], "0") << "the order is still waiting for its rating";

    // The same rating as text is taken.
    const nlohmann::json text = post("PostGrade", {{"sessionId", session}, {"orderId", order}, {"star", "5"}, {"content", "很好"}});
    // Accepting the same rating with valid text shows the earlier refusal came from the content
    // alone, not from the order, star or session.
    EXPECT_EQ(text["success"], "0") << text.dump();
}

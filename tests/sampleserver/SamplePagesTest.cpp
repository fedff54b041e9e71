/*
 * Tests the server-rendered sample pages over HTTP against a running SampleServer. Each test
 * starts a server, signs the sample user in for a session id, and fetches pages with or without
 * session cookies as the client's web view would. The fixture's page helper checks every response
 * for status 200, no-store caching and leftover template text before the test looks at the
 * content. A parameterised suite checks that four pages greet a signed-in visitor by the seeded
 * nickname, and show the signed-out view for missing, unrelated or unknown cookies and after
 * sign-out. Other tests cover the community listing, topic replies, nickname escaping and the
 * cookie parser on its own.
 */
#include "SamplePages.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using SampleAccount::kPasswordMd5;

// The sample user's nickname as users.json gives it.
std::string seedNickName()
{
    // Reads users.json from the same data folder the server seeds from, so the expected nickname
    // follows the seed data.
    std::ifstream in(SampleServer::defaultDataDir() / "users.json");
    // Parsed without exceptions; the entry is matched by the same phone number the fixture signs
    // in with.
    for (const nlohmann::json &entry : nlohmann::json::parse(in, nullptr, false)) {
        if (entry["profile"].value("phone", std::string()) == "13800138000")
            return entry["profile"].value("nickName", std::string());
    }
    // With no matching entry the name is empty, and the greeting checks shrink to the fixed prefix
    // alone.
    return std::string();
}

bool holds(const std::string &page, const std::string &text)
{
    return page.find(text) != std::string::npos;
}

class SamplePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An assert in SetUp ends the test before http is used when the server does not start.
        ASSERT_TRUE(server.start());
        http = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        // The sign-in is a GET whose query carries the account's password digest; data.sessionId
        // becomes the cookie value that signedIn() sends.
        const nlohmann::json login = nlohmann::json::parse(
            http->Get("/pmq/app/v3/getUserLogin?userName=13800138000&userPassword=" + kPasswordMd5)->body, nullptr, false);
        session = login["data"].value("sessionId", std::string());
        // Every signed-in check depends on this id, so an empty one stops the test here.
        ASSERT_FALSE(session.empty());
    }

    // The page as the client's web view fetches it, with the cookies it writes.
    std::string page(const std::string &path, const std::string &cookies)
    {
        httplib::Headers headers;
        // An empty cookie string sends no Cookie header at all, which is the plain signed-out
        // visitor.
        if (!cookies.empty())
            headers.emplace("Cookie", cookies);
        const httplib::Result result = http->Get(path, headers);
        EXPECT_TRUE(result) << path;
        // On a transport failure it returns an empty body, so the caller's text checks fail
        // instead of reading a missing response.
        if (!result)
            return std::string();
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Cache-Control"), "no-store") << "a page made for its visitor is never kept";
        // The signed-in markers and the {nickName} placeholder are template text that every render
        // must replace or strip, whether or not the visitor is signed in.
        EXPECT_FALSE(holds(result->body, "<!--signed-")) << "no marker is left: " << path;
        EXPECT_FALSE(holds(result->body, "{nickName}")) << path;
        return result->body;
    }
    // Carries both spellings of the session cookie, plus the version and client-type cookies the
    // client writes.
    std::string signedIn() const { return "sessionID=" + session + "; sessionId=" + session + "; appVersion=1.0; clientType=1"; }

    SampleServer server;
    std::unique_ptr<httplib::Client> http;
    std::string session;
};

// One page under test: name becomes the test's suffix through the naming lambda below, and each of
// the two texts must appear in only one of the two views.
struct PageCase
{
    const char *name;
    const char *path;
    const char *signedInOnly;  // shown only to a signed-in visitor
    const char *signedOutOnly; // shown only to a visitor without a live session
};

class SamplePageVisitorTest : public SamplePagesTest, public ::testing::WithParamInterface<PageCase>
{
};

TEST_P(SamplePageVisitorTest, GreetsTheSignedInVisitorByNameAndAsksOthersToSignIn)
{
    const PageCase &c = GetParam();
    // The fixed prefix plus the seed nickname; a seed name of "X" gives "欢迎回来，X".
    const std::string greeting = "欢迎回来，" + seedNickName();

    const std::string in = page(c.path, signedIn());
    EXPECT_TRUE(holds(in, greeting)) << in;
    EXPECT_TRUE(holds(in, c.signedInOnly)) << in;
    EXPECT_FALSE(holds(in, c.signedOutOnly)) << in;
    EXPECT_FALSE(holds(in, "pmq://login")) << "no sign-in offered to a signed-in visitor";
    // Only the sessionID spelling is sent here, so it alone must be enough to find the session.
    EXPECT_TRUE(holds(page(c.path, "sessionID=" + session), greeting)) << "either spelling of the cookie names the session";

    // Three signed-out visitors: no cookie, only the app's cookies, and a sessionId that names no
    // session.
    for (const std::string &cookies : {std::string(), std::string("appVersion=1.0; clientType=1"), std::string("sessionId=not-a-session")}) {
        const std::string out = page(c.path, cookies);
        EXPECT_FALSE(holds(out, "欢迎回来")) << cookies;
        EXPECT_TRUE(holds(out, c.signedOutOnly)) << cookies;
        EXPECT_FALSE(holds(out, c.signedInOnly)) << cookies;
    }

    // Once the session has ended the page is the signed-out one again.
    ASSERT_TRUE(http->Get("/pmq/app/v3/getUserLogout?sessionId=" + session));
    // The cookies still carry the old id, so the page has to check that the session is live, not
    // merely present.
    const std::string ended = page(c.path, signedIn());
    EXPECT_FALSE(holds(ended, greeting));
    EXPECT_TRUE(holds(ended, c.signedOutOnly));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SamplePageVisitorTest,
    ::testing::Values(PageCase{"Community", "/static/lebbs/index.html", "我的帖子（2）", "登录后参与"},
                      PageCase{"MyPosts", "/static/lebbs/myTopic.html", "麦霸KTV小包欢唱三小时", "登录后可以查看自己发过的帖子"},
                      PageCase{"Cooperation", "/static/cooperation/index.html", "欢迎回来", "登录后可以发帖、评论和参加活动"},
                      PageCase{"Address", "/static/address/index.html", "临沂市兰山区", "登录后查看"}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

TEST_F(SamplePagesTest, TheCommunityShowsTheCitysPostsAndEachWithItsReplies)
{
    const std::string community = page("/static/lebbs/index.html", std::string());
    for (const char *title : {"周末去哪儿玩？沂河边的夜市走起", "老沂蒙火锅的双人套餐值不值？", "蒙山一日游攻略"})
        EXPECT_TRUE(holds(community, title)) << title;
    // Each post links to its topic page by id; id 1 is the topic checked below.
    EXPECT_TRUE(holds(community, "href=\"/static/lebbs/topic.html?id=1\""));

    const std::string mine = page("/static/lebbs/myTopic.html", signedIn());
    EXPECT_TRUE(holds(mine, "老沂蒙火锅的双人套餐值不值？"));
    EXPECT_FALSE(holds(mine, "蒙山一日游攻略")) << "only the visitor's own posts";

    const std::string topic = page("/static/lebbs/topic.html?id=1", std::string());
    EXPECT_TRUE(holds(topic, "推荐沂河边的夜市"));
    EXPECT_TRUE(holds(topic, "夜市周一不开")) << "its replies";
    // A reply written by the sample user is shown under the user's nickname from the seed data.
    EXPECT_TRUE(holds(topic, seedNickName())) << "a sample user's reply shows the user's nickname";
    // An unknown id still gets a 200 (checked in page) with a not-found message.
    EXPECT_TRUE(holds(page("/static/lebbs/topic.html?id=99", std::string()), "帖子不存在"));
}

// A nickname is the user's own text: it reaches every page as text, never as markup.
TEST_F(SamplePagesTest, AStoredNicknameIsEscapedWhereverItShows)
{
    // Holds both HTML markup and a brace placeholder, so the check catches raw markup and template
    // substitution inside user text.
    const std::string nickName = "<img src=x onerror=alert(1)>&{posts}";
    httplib::Params form{{"sessionId", session}, {"nickName", nickName}};
    ASSERT_TRUE(http->Post("/pmq/app/v3/postChangeNickName", form));
    // <, > and & become entities and the opening brace becomes &#123;, so "{posts}" can no longer
    // be taken for a placeholder; the closing brace stays.
    const std::string escaped = "&lt;img src=x onerror=alert(1)&gt;&amp;&#123;posts}";
    for (const char *path : {"/static/lebbs/index.html", "/static/lebbs/myTopic.html", "/static/lebbs/topic.html?id=2"}) {
        const std::string shown = page(path, signedIn());
        EXPECT_TRUE(holds(shown, escaped)) << path << "\n" << shown;
        EXPECT_FALSE(holds(shown, "<img src=x")) << path;
    }
    // The posts of the sample user show the new nickname as their author's.
    EXPECT_TRUE(holds(page("/static/lebbs/index.html", std::string()), escaped));
}

TEST(SamplePagesCookieTest, FindsTheSessionInEitherSpelling)
{
    EXPECT_EQ(SamplePages::sessionIdFromCookies("appVersion=1; sessionID=abc; sessionId=abc"), "abc");
    EXPECT_EQ(SamplePages::sessionIdFromCookies("sessionID=xyz"), "xyz");
    // "mysessionId" must not be taken for sessionId, and a cookie with no value yields an empty
    // id.
    EXPECT_EQ(SamplePages::sessionIdFromCookies("mysessionId=no; sessionId="), "");
    EXPECT_EQ(SamplePages::sessionIdFromCookies(""), "");
}

} // namespace

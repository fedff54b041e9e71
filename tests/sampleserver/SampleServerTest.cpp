#include "SampleServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

nlohmann::json parse(const httplib::Result &result)
{
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

} // namespace

TEST(SampleServerTest, AnswersTheApiOverHttpOnLoopback)
{
    SampleServer server;
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(server.apiBaseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/pmq/app/v3/");
    httplib::Client client("127.0.0.1", server.port());

    const nlohmann::json login = parse(client.Get("/pmq/app/v3/getUserLogin?userName=13800138000&userPassword=e10adc3949ba59abbe56e057f20f883e"));
    ASSERT_EQ(login["success"], "0") << login.dump();

    // POST arguments travel as a form body.
    const httplib::Params form = {{"nickName", "表单"}, {"sessionId", login["data"]["sessionId"].get<std::string>()}};
    const nlohmann::json changed = parse(client.Post("/pmq/app/v3/postChangeNickName", form));
    EXPECT_EQ(changed["success"], "0") << changed.dump();
    EXPECT_EQ(changed["data"]["nickName"], "表单");

    const nlohmann::json banners = parse(client.Get("/pmq/app/v3/getCarouselList"));
    const std::string url = banners["data"]["dataList"][0]["url"];
    EXPECT_EQ(url.rfind(server.baseAddress() + "/static/", 0), 0u) << url;

    const httplib::Result page = client.Get("/static/community.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    server.stop();
}

TEST(SampleServerTest, PagesShareOneStylesheetAndScript)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result page = client.Get("/static/address/index.html");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("href=\"/static/page.css\""), std::string::npos);
    EXPECT_NE(page->body.find("src=\"/static/page.js\""), std::string::npos);
    for (const auto &[path, type] : {std::pair{"/static/page.css", "text/css"}, std::pair{"/static/page.js", "application/javascript"}}) {
        const httplib::Result file = client.Get(path);
        ASSERT_TRUE(file) << path;
        EXPECT_EQ(file->status, 200) << path;
        EXPECT_EQ(file->get_header_value("Content-Type").rfind(type, 0), 0u) << path;
        EXPECT_GT(file->body.size(), 100u) << path;
    }
    server.stop();
}

TEST(SampleServerTest, BadRequestsGetTheFailureEnvelopeNeverACrash)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    for (const char *path : {"/pmq/app/v3/noSuchThing", "/pmq/app/v3/get%00Login", "/pmq/app/v3/a/b/c", "/pmq/app/v3/getUserLogin?userName=%ZZ"}) {
        const httplib::Result result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        const nlohmann::json answer = parse(result);
        EXPECT_EQ(answer["success"], "1") << path << " " << result->body;
    }
    const httplib::Result garbage = client.Post("/pmq/app/v3/getUserLogin", std::string("\xff\xfe=\x01&&==", 9), "application/x-www-form-urlencoded");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(parse(garbage)["success"], "1");

    const httplib::Result escape = client.Get("/static/../users.json");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->body.find("passwordMd5"), std::string::npos) << "no file outside the page folder is served";
    EXPECT_TRUE(client.Get("/pmq/app/v3/getUserInfo")) << "the server still answers";
}

TEST(SampleServerTest, TwoServersGetTheirOwnPorts)
{
    SampleServer a;
    SampleServer b;
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    EXPECT_NE(a.port(), b.port());
    EXPECT_FALSE(a.start()) << "a running server does not start twice";
}

/*
 * Starts a real `SampleServer` for each case and requests the registration page with an inviteID
 * query. Each case checks that the page is served as UTF-8 HTML, that the code appears as text
 * inside the inviteCode element, and that no "<script" appears anywhere. The cases cover the
 * sample code, mixed case with an extra parameter, no code (an empty element), and percent-encoded
 * markup that must come back as HTML entities.
 */
#include "SampleServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// `query` is appended verbatim to the page path; `shown` is the exact text expected between the
// strong tags.
struct RegisterCase
{
    const char *name;
    std::string query;
    std::string shown;
};

class RegisterPageTest : public ::testing::TestWithParam<RegisterCase>
{
};

} // namespace

TEST_P(RegisterPageTest, TheInvitationLinksPageShowsTheCodeItCarriesAsText)
{
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result answer = client.Get("/pmq/resources/wap/register.html" + GetParam().query);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(answer->body.find("<strong id=\"inviteCode\">" + GetParam().shown + "</strong>"), std::string::npos) << answer->body;
    // Because the page has no "<script" at all, the markup case proves that the decoded code was
    // entity-escaped rather than inserted raw.
    EXPECT_EQ(answer->body.find("<script"), std::string::npos) << "a code never becomes markup";
    server.stop();
}

INSTANTIATE_TEST_SUITE_P(Codes, RegisterPageTest,
                         ::testing::Values(RegisterCase{"TheSampleUsersCode", "?inviteID=PMQ100001", "PMQ100001"},
                                           RegisterCase{"MixedCaseKeptAsSent", "?inviteID=Pmq100001&x=1", "Pmq100001"},
                                           RegisterCase{"NoCode", "", ""},
                                           RegisterCase{"MarkupIsEscaped", "?inviteID=%3Cscript%3Ealert(1)%3C%2Fscript%3E",
                                                        "&lt;script&gt;alert(1)&lt;/script&gt;"}),
                         [](const ::testing::TestParamInfo<RegisterCase> &info) { return std::string(info.param.name); });

/*
 * Checks reading an invite code out of scanned text and building an invite link. The parameterized
 * cases fix the parsing rules: the marker matches in any letter case, the last marker wins, and
 * the code ends at an ampersand or at the end of the text. The code comes back upper-cased, and an
 * empty code or a missing marker gives no value. The last test builds a link on the configured web
 * host and reads its code back.
 */
#include "core/InviteLink.h"
#include "platform/AppSettings.h"

#include <gtest/gtest.h>

namespace {

struct InviteCase
{
    const char *name;
    const char *text;
    const char *code; // nullptr: no code
};

class InviteLinkCodeTest : public ::testing::TestWithParam<InviteCase>
{
};

TEST_P(InviteLinkCodeTest, ReadsTheCodeOutOfAScannedText)
{
    const InviteCase &c = GetParam();
    const std::optional<QString> code = InviteLink::inviteCodeFromText(QString::fromUtf8(c.text));
    if (!c.code) {
        // When a value appears unexpectedly, the streamed text shows what was read.
        EXPECT_FALSE(code.has_value()) << code.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, QString::fromUtf8(c.code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InviteLinkCodeTest,
    ::testing::Values(InviteCase{"Plain", "https://h/pmq/resources/wap/register.html?inviteID=ab12cd", "AB12CD"},
                      InviteCase{"FollowedByMore", "https://h/register.html?inviteID=ab12cd&x=1", "AB12CD"},
                      InviteCase{"AnyCaseOfTheMarker", "x?INVITEID=Zz9", "ZZ9"},
                      InviteCase{"LastMarkerWins", "a?inviteid=one&b=2&inviteid=two", "TWO"},
                      InviteCase{"EndsAfterMarker", "https://h/register.html?InviteId=", nullptr},
                      InviteCase{"EmptyBeforeAmpersand", "x?inviteid=&y=1", nullptr},
                      InviteCase{"NoMarker", "https://h/store?id=5", nullptr},
                      InviteCase{"Empty", "", nullptr}),
    [](const ::testing::TestParamInfo<InviteCase> &info) { return std::string(info.param.name); });

TEST(InviteLinkTest, LinkCarriesTheCodeAndReadsBack)
{
    // The code is given in mixed case. The link keeps it as given, while reading it back
    // upper-cases it.
    const QString link = InviteLink::linkWithInviterID(QStringLiteral("Q7x2"));
    EXPECT_TRUE(link.startsWith(AppSettings::shared().webHost()));
    EXPECT_TRUE(link.endsWith(QStringLiteral("/pmq/resources/wap/register.html?inviteID=Q7x2")));
    EXPECT_EQ(InviteLink::inviteCodeFromText(link), QStringLiteral("Q7X2"));
}

} // namespace

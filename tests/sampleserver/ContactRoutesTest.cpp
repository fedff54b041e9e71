/*
 * Checks the contact routes of SampleApi against the sample data. getMyContacts lists a signed-in
 * user's direct contacts, ten to a page here, along with the direct and indirect counts;
 * getIndirectContacts lists the invitees of one direct contact chosen by phone. Most tests call
 * handle() directly and walk the pages with readAll. The avatar test starts a real SampleServer
 * and fetches every avatar over HTTP.
 */
#include "ContactRoutes.h"
#include "SampleApi.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using SampleAccount::kPasswordMd5;

class ContactRoutesTest : public ::testing::Test
{
protected:
    ContactRoutesTest()
        : api(SampleServer::defaultDataDir())
    {
    }

    // The default phone is the sample user who has contacts; other phones sign in other users.
    std::string signIn(const std::string &phone = "13800138000")
    {
        const SampleApi::Json answer = api.handle("getUserLogin", {{"userName", phone}, {"userPassword", kPasswordMd5}});
        return answer["success"] == "0" ? answer["data"]["sessionId"].get<std::string>() : std::string();
    }

    // Every record of a list, all pages read, with the size of each page.
    std::vector<SampleApi::Json> readAll(const std::string &path, SampleApi::Args args, std::vector<std::size_t> *sizes = nullptr)
    {
        // args is a copy, so setting page each round leaves the caller's map alone. The loop stops
        // at the first empty page and gives up after page 9.
        std::vector<SampleApi::Json> all;
        for (int p = 1; p < 10; ++p) {
            args["page"] = std::to_string(p);
            const SampleApi::Json answer = api.handle(path, args);
            EXPECT_EQ(answer["success"], "0") << answer.dump();
            const SampleApi::Json &list = answer["data"]["dataList"];
            if (sizes)
                sizes->push_back(list.size());
            if (list.empty())
                break;
            for (const auto &record : list)
                all.push_back(record);
        }
        return all;
    }

    // A missing phone field counts as having no phone.
    static bool hasPhone(const SampleApi::Json &contact) { return !contact.value("phone", std::string()).empty(); }
    // A missing num counts as 0, and std::stoi throws on a value that is not a number.
    static int numOf(const SampleApi::Json &contact) { return std::stoi(contact.value("num", std::string("0"))); }

    SampleApi api;
};

} // namespace

TEST_F(ContactRoutesTest, TheSampleUserHasFourteenDirectContactsOverTwoPagesWithBothCounts)
{
    const std::string session = signIn();
    ASSERT_FALSE(session.empty());
    const SampleApi::Json first = api.handle("getMyContacts", {{"sessionId", session}, {"page", "1"}});
    ASSERT_EQ(first["success"], "0") << first.dump();
    // The answer reports 14 direct contacts and 9 indirect ones.
    EXPECT_EQ(first["data"]["oneContact"], "14");
    EXPECT_EQ(first["data"]["twoContact"], "9");

    std::vector<std::size_t> sizes;
    const std::vector<SampleApi::Json> direct = readAll("getMyContacts", {{"sessionId", session}}, &sizes);
    // Fourteen contacts at ten per page give pages of 10 and 4, then an empty third page ends the
    // read.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 4, 0}));
    ASSERT_EQ(direct.size(), 14u);

    int invited = 0;
    int opening = 0;
    int none = 0;
    int withoutPhone = 0;
    std::set<std::string> phones;
    for (const SampleApi::Json &contact : direct) {
        EXPECT_FALSE(contact.value("name", std::string()).empty()) << contact.dump();
        EXPECT_FALSE(contact.value("time", std::string()).empty()) << contact.dump();
        const std::string avatar = contact.value("imgUrl", std::string());
        // Through handle() the avatar URL keeps a literal {host} prefix; over HTTP it starts with
        // the server's address instead.
        EXPECT_EQ(avatar.rfind("{host}/static/avatars/", 0), 0u) << contact.dump();
        EXPECT_EQ(avatar.find("default"), std::string::npos) << "a picture, not the placeholder: " << contact.dump();
        EXPECT_FALSE(contact.contains("invitees")) << "invitees are only counted";
        invited += numOf(contact);
        if (hasPhone(contact)) {
            EXPECT_EQ(contact["phone"].get<std::string>().size(), 11u) << contact.dump();
            phones.insert(contact["phone"].get<std::string>());
        } else {
            ++withoutPhone;
        }
        // Counts the contacts whose invitees can be listed: those that invited someone and have a
        // phone to ask by.
        opening += numOf(contact) > 0 && hasPhone(contact);
        none += contact.value("num", std::string()) == "0";
    }
    EXPECT_EQ(invited, 9) << "the indirect count is the sum of the contacts' invitations";
    // Thirteen distinct phones plus the one contact without a phone make up the fourteen.
    EXPECT_EQ(phones.size(), 13u) << "phones are unique";
    EXPECT_EQ(opening, 3);
    EXPECT_GE(none, 1);
    EXPECT_EQ(withoutPhone, 1);
    EXPECT_GT(numOf(*std::find_if(direct.begin(), direct.end(), [](const auto &c) { return !hasPhone(c); })), 0)
        << "the contact without a phone invited someone, so the client must refuse to open it";
}

TEST_F(ContactRoutesTest, EachDirectContactsInviteesAreListedByItsPhone)
{
    const std::string session = signIn();
    const std::vector<SampleApi::Json> direct = readAll("getMyContacts", {{"sessionId", session}});
    std::set<std::string> seen;
    for (const SampleApi::Json &contact : direct) {
        // A contact without a phone cannot be asked about, so its invitees are skipped.
        if (!hasPhone(contact))
            continue;
        const std::vector<SampleApi::Json> invitees =
            readAll("getIndirectContacts", {{"sessionId", session}, {"phone", contact["phone"].get<std::string>()}});
        EXPECT_EQ(int(invitees.size()), numOf(contact)) << contact.dump();
        for (const SampleApi::Json &invitee : invitees) {
            EXPECT_FALSE(invitee.value("name", std::string()).empty());
            EXPECT_EQ(invitee.value("phone", std::string()).size(), 11u) << invitee.dump();
            EXPECT_EQ(invitee.value("imgUrl", std::string()).find("default"), std::string::npos);
            EXPECT_EQ(invitee.value("num", std::string()), "0");
            // Times are compared as strings, which only orders them correctly when both use the
            // same fixed-width format.
            EXPECT_GE(invitee.value("time", std::string()), contact.value("time", std::string())) << "invited after joining";
            seen.insert(invitee["phone"].get<std::string>());
        }
    }
    // The eight invitees seen add up to eight distinct phones, so no invitee appears under two
    // contacts.
    EXPECT_EQ(seen.size(), 8u) << "nine invitees, one of them of the contact without a phone";
}

namespace {

// An asker and the phone asked about, with the expected success code and, when not empty, the
// expected message.
struct AccessCase
{
    const char *name;
    // Who asks: a phone to sign in with, or "" for no session.
    std::string asker;
    // The phone asked about; nothing when not sent.
    std::optional<std::string> phone;
    std::string success;
    std::string message;
};

class ContactAccessTest : public ContactRoutesTest, public ::testing::WithParamInterface<AccessCase>
{
};

} // namespace

TEST_P(ContactAccessTest, OnlyTheAskersOwnDirectContactsInviteesAreGiven)
{
    const AccessCase &c = GetParam();
    SampleApi::Args args{{"page", "1"}};
    // An empty asker puts no sessionId in args at all.
    if (!c.asker.empty())
        args["sessionId"] = signIn(c.asker);
    if (c.phone)
        args["phone"] = *c.phone;
    const SampleApi::Json answer = api.handle("getIndirectContacts", args);
    EXPECT_EQ(answer["success"], c.success) << answer.dump();
    if (!c.message.empty()) {
        EXPECT_EQ(answer["message"], c.message);
    }
    if (c.success != "0") {
        EXPECT_FALSE(answer["data"].contains("dataList")) << "nothing of the list leaks";
    }
}

// Only a direct contact of the asker is answered. An indirect contact's phone, an unknown phone,
// the asker's own phone and another user's contact are all refused alike.
INSTANTIATE_TEST_SUITE_P(
    Askers, ContactAccessTest,
    ::testing::Values(AccessCase{"OwnDirectContact", "13800138000", std::string("13905391234"), "0", ""},
                      AccessCase{"AnIndirectContactsPhone", "13800138000", std::string("13605398871"), "1", ContactRoutes::kNotYourContact},
                      AccessCase{"ThePhoneOfNobody", "13800138000", std::string("13000000000"), "1", ContactRoutes::kNotYourContact},
                      AccessCase{"TheAskersOwnPhone", "13800138000", std::string("13800138000"), "1", ContactRoutes::kNotYourContact},
                      AccessCase{"AnotherUsersContact", "13605390618", std::string("13905391234"), "1", ContactRoutes::kNotYourContact},
                      AccessCase{"NoPhone", "13800138000", std::nullopt, "1", ContactRoutes::kNoPhone},
                      AccessCase{"NoSession", "", std::string("13905391234"), "2", ""}),
    [](const ::testing::TestParamInfo<AccessCase> &info) { return std::string(info.param.name); });

TEST_F(ContactRoutesTest, AUserWhoInvitedNobodyGetsZeroCountsAndNoSessionGetsExpired)
{
    // This user signs in successfully but has invited nobody.
    const SampleApi::Json other = api.handle("getMyContacts", {{"sessionId", signIn("13605390618")}, {"page", "1"}});
    ASSERT_EQ(other["success"], "0") << other.dump();
    EXPECT_EQ(other["data"]["oneContact"], "0");
    EXPECT_EQ(other["data"]["twoContact"], "0");
    EXPECT_TRUE(other["data"]["dataList"].empty());
    // Both a missing session and an unknown one give "2".
    EXPECT_EQ(api.handle("getMyContacts", {{"page", "1"}})["success"], "2");
    EXPECT_EQ(api.handle("getMyContacts", {{"sessionId", "not-a-session"}, {"page", "1"}})["success"], "2");
}

TEST(SampleContactAvatars, EveryContactsAvatarIsServedAsAPicture)
{
    // A real server is started, so the avatar URLs carry its base address in place of {host}.
    SampleServer server;
    ASSERT_TRUE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result login = client.Get("/pmq/app/v3/getUserLogin?userName=13800138000&userPassword=" + kPasswordMd5);
    ASSERT_TRUE(login);
    const std::string session = SampleApi::Json::parse(login->body)["data"]["sessionId"];
    std::set<std::string> avatars;
    for (const char *page : {"1", "2"}) {
        const httplib::Result answer = client.Get("/pmq/app/v3/getMyContacts?page=" + std::string(page) + "&sessionId=" + session);
        ASSERT_TRUE(answer);
        const SampleApi::Json body = SampleApi::Json::parse(answer->body);
        for (const auto &contact : body["data"]["dataList"])
            avatars.insert(contact.value("imgUrl", std::string()));
    }
    ASSERT_FALSE(avatars.empty());
    for (const std::string &url : avatars) {
        // Removing the base address leaves the path the client requests.
        ASSERT_EQ(url.rfind(server.baseAddress(), 0), 0u) << url;
        const httplib::Result picture = client.Get(url.substr(server.baseAddress().size()));
        ASSERT_TRUE(picture) << url;
        EXPECT_EQ(picture->status, 200) << url;
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png") << url;
        // The body must be over 500 bytes, which an empty body or a short error text would not
        // reach.
        EXPECT_GT(picture->body.size(), 500u) << url;
    }
    server.stop();
}

#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SampleApi;

// The people a user invited on the sample server, in pages of 10, "2" without a live session.
// "getMyContacts" gives the session user's direct contacts ("name", "phone" when they have one,
// "time" they joined, "num" how many they invited, "imgUrl") with the counts "oneContact" (direct
// contacts) and "twoContact" (the people those invited). "getIndirectContacts" gives the people
// one direct contact invited, named by that contact's "phone"; a phone that is not one of the
// session user's own direct contacts is refused with "1", so nobody reads the contacts of
// someone they did not invite. The routes run under the API's one lock.
class ContactRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // Records per page.
    static constexpr std::size_t kPageSize = 10;
    // The message of a phone that is not one of the asking user's direct contacts.
    static inline const std::string kNotYourContact = "只能查看您直接邀请的人的邀请";
    // The message of a request without a phone.
    static inline const std::string kNoPhone = "请选择要查看的人脉";

    // The contacts of `file` ({"contacts": {"<userName>": [{"name", "phone", "time", "imgUrl",
    // "invitees": [...]}]}}), newest first.
    explicit ContactRoutes(SampleApi &api, const Json &file);

    // Adds the routes to the API.
    void install();

private:
    using Args = std::map<std::string, std::string>;

    Json myContacts(const Args &args, const Json *user) const;
    Json indirectContacts(const Args &args, const Json *user) const;
    const std::vector<Json> &directOf(const Json *user) const;

    SampleApi &m_api;
    std::map<std::string, std::vector<Json>> m_direct;
};

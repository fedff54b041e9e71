/*
 * Serves contact lists from a JSON document that is read once at construction and never changed
 * afterwards. m_direct maps each user name to that user's direct contacts, and each contact may
 * carry an "invitees" array. myContacts shows a page of the caller's direct contacts and the
 * counts at both levels. indirectContacts shows a page of the invitees of one of the caller's own
 * contacts, picked by phone. Rows drop the invitees and give only their number as "num".
 */
#include "ContactRoutes.h"

#include "SampleApi.h"

namespace {

// A shared empty list lets directOf return a reference even for users with no contacts.
const std::vector<ContactRoutes::Json> kNoContacts;

const ContactRoutes::Json &inviteesOf(const ContactRoutes::Json &contact)
{
    static const ContactRoutes::Json none = ContactRoutes::Json::array();
    const auto it = contact.find("invitees");
    // A contact without an "invitees" array counts as having none.
    return it != contact.end() && it->is_array() ? *it : none;
}

// A contact as a list shows it: the invitees only counted.
ContactRoutes::Json rowOf(const ContactRoutes::Json &contact)
{
    ContactRoutes::Json row = contact;
    row.erase("invitees");
    row["num"] = std::to_string(inviteesOf(contact).size());
    return row;
}

ContactRoutes::Json pageOfContacts(const std::vector<ContactRoutes::Json> &contacts, const SampleApi::Args &args)
{
    // Pages start at 1: page p begins at index (p-1)*kPageSize. A page past the end gives an empty
    // array.
    const std::size_t first = static_cast<std::size_t>(SampleApi::pageArgument(args) - 1) * ContactRoutes::kPageSize;
    ContactRoutes::Json list = ContactRoutes::Json::array();
    for (std::size_t i = first; i < contacts.size() && i < first + ContactRoutes::kPageSize; ++i)
        list.push_back(rowOf(contacts[i]));
    return list;
}

} // namespace

ContactRoutes::ContactRoutes(SampleApi &api, const Json &file)
    : m_api(api)
{
    // A file of any other shape leaves every user without contacts. Lists that are not arrays and
    // entries that are not objects are dropped below.
    if (!file.is_object() || !file.contains("contacts") || !file["contacts"].is_object())
        return;
    for (const auto &[userName, contacts] : file["contacts"].items()) {
        if (!contacts.is_array())
            continue;
        std::vector<Json> &list = m_direct[userName];
        for (const Json &contact : contacts) {
            if (contact.is_object())
                list.push_back(contact);
        }
    }
}

void ContactRoutes::install()
{
    m_api.addRoute("getMyContacts", [this](const Args &args, const Json *user) { return myContacts(args, user); });
    m_api.addRoute("getIndirectContacts", [this](const Args &args, const Json *user) { return indirectContacts(args, user); });
}

const std::vector<ContactRoutes::Json> &ContactRoutes::directOf(const Json *user) const
{
    // user must not be null; both callers check it before calling.
    const auto it = m_direct.find(user->value("userName", std::string()));
    return it == m_direct.end() ? kNoContacts : it->second;
}

ContactRoutes::Json ContactRoutes::myContacts(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::vector<Json> &direct = directOf(user);
    std::size_t indirect = 0;
    // Counts every entry of each invitees array, the same way rowOf counts "num".
    for (const Json &contact : direct)
        indirect += inviteesOf(contact).size();
    return SampleApi::ok(Json{{"dataList", pageOfContacts(direct, args)},
                              {"oneContact", std::to_string(direct.size())},
                              {"twoContact", std::to_string(indirect)}});
}

ContactRoutes::Json ContactRoutes::indirectContacts(const Args &args, const Json *user) const
{
    if (!user)
        return SampleApi::expired();
    const std::string phone = SampleApi::argument(args, "phone");
    if (phone.empty())
        return SampleApi::fail(kNoPhone);
    // Only the asking user's own direct contacts: a phone is no key to anyone else's contacts.
    for (const Json &contact : directOf(user)) {
        // The first direct contact with a matching phone is used.
        if (contact.value("phone", std::string()) != phone)
            continue;
        std::vector<Json> invitees;
        for (const Json &invitee : inviteesOf(contact)) {
            if (invitee.is_object())
                invitees.push_back(invitee);
        }
        // "count" is the total number of invitees across all pages, not just this page.
        return SampleApi::ok(Json{{"dataList", pageOfContacts(invitees, args)}, {"count", std::to_string(invitees.size())}});
    }
    // A phone that matches none of the caller's own contacts gets a failure.
    return SampleApi::fail(kNotYourContact);
}

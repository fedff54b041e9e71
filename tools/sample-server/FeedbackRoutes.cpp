/*
 * Handles the feedback form. postFeedback checks the session and the text, then inserts one row
 * into the feedback table, and received reads those rows back in insertion order.
 */
#include "FeedbackRoutes.h"

#include "RatingRoutes.h"
#include "SampleApi.h"
#include "SampleDatabase.h"

FeedbackRoutes::FeedbackRoutes(SampleApi &api)
    : m_api(api)
{
}

void FeedbackRoutes::install()
{
    m_api.addRoute("postFeedback", [this](const Args &args, const Json *user) { return postFeedback(args, user); });
}

std::vector<FeedbackRoutes::Feedback> FeedbackRoutes::received() const
{
    std::vector<Feedback> kept;
    // The columns are selected in the Feedback field order, so row[0] to row[3] fill userName,
    // content, contact and type directly.
    for (const SampleDatabase::Row &row : m_api.database().rows("SELECT userName, content, contact, type FROM feedback ORDER BY seq"))
        kept.push_back({row[0], row[1], row[2], row[3]});
    return kept;
}

FeedbackRoutes::Json FeedbackRoutes::postFeedback(const Args &args, const Json *user)
{
    if (!user)
        return SampleApi::expired();
    // The form sends its text under "concent"; an empty value is refused below.
    const std::string content = SampleApi::argument(args, "concent");
    if (content.empty())
        return SampleApi::fail("请输入反馈内容");
    // The length is measured in UTF-16 units, the measure the form's limit uses, rather than the
    // UTF-8 byte size of content.
    if (RatingRoutes::utf16Length(content) > kMaxContentLength)
        return SampleApi::fail("反馈内容不能超过200字");
    // The user name comes from the session record and is empty when that record has none; contact
    // and type are stored as sent and may be empty.
    m_api.database().run("INSERT INTO feedback (userName, content, contact, type) VALUES (?, ?, ?, ?)",
                         {user->value("userName", std::string()), content, SampleApi::argument(args, "contact"),
                          SampleApi::argument(args, "type")});
    return SampleApi::ok();
}

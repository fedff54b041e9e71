#include "FeedbackRoutes.h"

#include "RatingRoutes.h"
#include "SampleApi.h"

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
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

FeedbackRoutes::Json FeedbackRoutes::postFeedback(const Args &args, const Json *user)
{
    if (!user)
        return SampleApi::expired();
    const std::string content = SampleApi::argument(args, "concent");
    if (content.empty())
        return SampleApi::fail("请输入反馈内容");
    if (RatingRoutes::utf16Length(content) > kMaxContentLength)
        return SampleApi::fail("反馈内容不能超过200字");
    Feedback kept{user->value("userName", std::string()), content, SampleApi::argument(args, "contact"),
                  SampleApi::argument(args, "type")};
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.push_back(std::move(kept));
    return SampleApi::ok();
}

#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SampleApi;

// The feedback form's route on the sample server: "postFeedback" keeps what a signed-in user
// wrote ("concent", at most 200 UTF-16 units, never empty), the optional "contact" and the
// "type", in the server's database. A call without a live session answers as an expired session.
class FeedbackRoutes
{
public:
    using Json = nlohmann::ordered_json;

    // One feedback as the server kept it.
    struct Feedback
    {
        std::string userName;
        std::string content;
        std::string contact;
        std::string type;
    };

    // The longest feedback accepted, in UTF-16 units (what the form allows).
    static constexpr std::size_t kMaxContentLength = 200;

    // Routes for `api`.
    explicit FeedbackRoutes(SampleApi &api);

    // Adds the route to the API.
    void install();
    // Every feedback kept so far, oldest first (any thread).
    [[nodiscard]] std::vector<Feedback> received() const;

private:
    using Args = std::map<std::string, std::string>;

    Json postFeedback(const Args &args, const Json *user);

    SampleApi &m_api;
};

#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

class SampleApi;

// The sample web pages as their visitor sees them. A page is rendered from its file for the
// session its "sessionId" (or "sessionID") cookie names: for a live session the parts between
// "<!--signed-in-->" and "<!--/signed-in-->" stay and those between "<!--signed-out-->" and
// "<!--/signed-out-->" go, otherwise the other way round. "{nickName}", "{address}" and
// "{nowExp}" stand for the visitor's own; "{posts}" for the community's posts, "{myPosts}" for
// the visitor's, "{postCount}" for how many those are, and "{topic}" for the post the query's
// "id" names, with its replies. Every stored text is escaped for HTML.
class SamplePages
{
public:
    using Json = nlohmann::ordered_json;

    // Pages for the visitors of `api`, with the posts of `community` ({"posts": [{"id",
    // "userName" of a sample user or "author", "title", "time", "content", "replies": [{"userName"
    // or "author", "time", "content"}]}]}).
    SamplePages(SampleApi &api, const Json &community);

    // The page `page` (the file's text) for the visitor whose request carried `cookieHeader`,
    // with the query arguments `query`.
    [[nodiscard]] std::string render(std::string page, const std::string &cookieHeader,
                                     const std::map<std::string, std::string> &query) const;

    // The session a Cookie header names ("sessionId", else "sessionID"); "" when none.
    [[nodiscard]] static std::string sessionIdFromCookies(const std::string &cookieHeader);
    // `text` safe to stand in an HTML page: what a user typed never becomes markup nor a marker.
    [[nodiscard]] static std::string htmlEscaped(const std::string &text);

private:
    // The name a post or reply shows: its sample user's nickname now, else its "author".
    std::string authorOf(const Json &entry) const;
    std::string postItem(const Json &post) const;
    std::string topic(const std::string &id) const;

    SampleApi &m_api;
    Json m_posts = Json::array();
};

/*
 * Renders a sample page for one visitor. render finds the visitor's profile through the API from
 * the session cookie, cuts the signed-in or signed-out parts, and then fills each marker with
 * escaped profile fields and post lists built from the posts copied at construction. Shown names
 * come from a user's current nickname, or from the entry's "author" when there is none. Every user
 * text is escaped with '{' included, so a later fill never mistakes user text for a marker.
 */
#include "SamplePages.h"

#include "SampleApi.h"

#include <vector>

namespace {

// Keeps the parts between `open` and `close` (without the markers) or drops them.
void keepParts(std::string &page, const std::string &open, const std::string &close, bool keep)
{
    // Searching resumes at `at` because the text before it is settled. With keep, the close marker
    // is erased first so `at` still points at the open marker. For "a<o>b</o>c", keep gives "abc"
    // and drop gives "ac".
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        const std::size_t end = page.find(close, at + open.size());
        // An open marker with no close marker after it is removed alone, and the search goes on
        // from the same place.
        if (end == std::string::npos) {
            page.erase(at, open.size());
            continue;
        }
        if (keep) {
            page.erase(end, close.size());
            page.erase(at, open.size());
        } else {
            page.erase(at, end + close.size() - at);
        }
    }
}

// Puts `value` (already safe for HTML) in place of every `marker`.
void fill(std::string &page, const std::string &marker, const std::string &value)
{
    // The search resumes after the inserted value, so a value that holds the marker is not filled
    // again and again.
    for (std::size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + value.size()))
        page.replace(at, marker.size(), value);
}

std::string text(const SamplePages::Json &entry, const char *key)
{
    const auto it = entry.find(key);
    // A missing key or a value that is not a string gives "".
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

SamplePages::SamplePages(SampleApi &api, const Json &community)
    : m_api(api)
{
    // Only an object whose "posts" is an array contributes posts, and entries that are not objects
    // are dropped.
    if (community.is_object() && community.contains("posts") && community["posts"].is_array()) {
        for (const Json &post : community["posts"]) {
            if (post.is_object())
                m_posts.push_back(post);
        }
    }
}

std::string SamplePages::htmlEscaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    // Bytes other than the six listed ones, such as the bytes of UTF-8 text, are copied unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '{':
            // Nothing a user typed reads as one of the page's markers ("{host}", "{posts}").
            out += "&#123;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SamplePages::sessionIdFromCookies(const std::string &cookieHeader)
{
    std::map<std::string, std::string> cookies;
    std::size_t at = 0;
    while (at < cookieHeader.size()) {
        // Each ';'-separated piece loses its leading spaces, and a piece without '=' is ignored.
        // emplace keeps the first value of a repeated name. Moving to end + 1 past the last piece
        // ends the loop.
        std::size_t end = cookieHeader.find(';', at);
        if (end == std::string::npos)
            end = cookieHeader.size();
        std::string pair = cookieHeader.substr(at, end - at);
        const std::size_t first = pair.find_first_not_of(' ');
        pair = first == std::string::npos ? std::string() : pair.substr(first);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos)
            cookies.emplace(pair.substr(0, equals), pair.substr(equals + 1));
        at = end + 1;
    }
    // The client writes both spellings with the same session.
    for (const char *name : {"sessionId", "sessionID"}) {
        const auto it = cookies.find(name);
        // An empty value does not count, so the other spelling can still supply the session.
        if (it != cookies.end() && !it->second.empty())
            return it->second;
    }
    return std::string();
}

std::string SamplePages::authorOf(const Json &entry) const
{
    const std::string nickName = m_api.nickNameOf(text(entry, "userName"));
    return nickName.empty() ? text(entry, "author") : nickName;
}

std::string SamplePages::postItem(const Json &post) const
{
    // A post with no "replies" array shows 0 replies.
    const std::size_t replies = post.contains("replies") && post["replies"].is_array() ? post["replies"].size() : 0;
    return "<p class=\"post\"><a href=\"/static/lebbs/topic.html?id=" + htmlEscaped(text(post, "id")) + "\">" + htmlEscaped(text(post, "title"))
        + "</a><br><span class=\"muted\">" + htmlEscaped(authorOf(post)) + " · " + htmlEscaped(text(post, "time")) + " · "
        + std::to_string(replies) + "条回复</span></p>\n";
}

std::string SamplePages::topic(const std::string &id) const
{
    // The first post whose "id" text equals `id` is shown. An unknown or missing id gives the
    // not-found paragraph.
    for (const Json &post : m_posts) {
        if (text(post, "id") != id)
            continue;
        std::string html = "<h3>" + htmlEscaped(text(post, "title")) + "</h3>\n<p class=\"muted\">" + htmlEscaped(authorOf(post)) + " · "
            + htmlEscaped(text(post, "time")) + "</p>\n<p>" + htmlEscaped(text(post, "content")) + "</p>\n";
        for (const Json &reply : post.value("replies", Json::array())) {
            if (!reply.is_object())
                continue;
            html += "<p class=\"reply\"><span class=\"muted\">" + htmlEscaped(authorOf(reply)) + " · " + htmlEscaped(text(reply, "time"))
                + "</span><br>" + htmlEscaped(text(reply, "content")) + "</p>\n";
        }
        return html;
    }
    return "<p>帖子不存在或已删除。</p>\n";
}

std::string SamplePages::render(std::string page, const std::string &cookieHeader, const std::map<std::string, std::string> &query) const
{
    const std::optional<Json> visitor = m_api.profileOfSession(sessionIdFromCookies(cookieHeader));
    keepParts(page, "<!--signed-in-->", "<!--/signed-in-->", visitor.has_value());
    keepParts(page, "<!--signed-out-->", "<!--/signed-out-->", !visitor.has_value());
    // A visitor with no live session gets an empty profile, so each field is read as "" and the
    // fallbacks apply.
    const Json profile = visitor.value_or(Json::object());
    std::string nickName = text(profile, "nickName");
    if (nickName.empty())
        nickName = text(profile, "userName");
    fill(page, "{nickName}", htmlEscaped(nickName));
    fill(page, "{address}", htmlEscaped(text(profile, "address").empty() ? std::string("未填写") : text(profile, "address")));
    fill(page, "{nowExp}", htmlEscaped(text(profile, "nowExp").empty() ? std::string("0") : text(profile, "nowExp")));

    std::string posts;
    std::string mine;
    std::size_t mineCount = 0;
    const std::string userName = text(profile, "userName");
    for (const Json &post : m_posts) {
        posts += postItem(post);
        // The empty-name check keeps a signed-out visitor from matching posts that have no
        // "userName".
        if (!userName.empty() && text(post, "userName") == userName) {
            mine += postItem(post);
            ++mineCount;
        }
    }
    // postItem has already escaped each piece, so the list goes in as it is.
    fill(page, "{posts}", posts);
    fill(page, "{myPosts}", mine.empty() ? std::string("<p>还没有发过帖子。</p>\n") : mine);
    fill(page, "{postCount}", std::to_string(mineCount));
    // A topic is built only for pages that show one.
    if (page.find("{topic}") != std::string::npos) {
        const auto id = query.find("id");
        fill(page, "{topic}", topic(id == query.end() ? std::string() : id->second));
    }
    return page;
}

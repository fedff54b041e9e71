/*
 * Serves avatar storage over HTTP on top of an ObjectStorage member. A credentials route issues a
 * token for the one accepted bucket. PUT and GET routes on "/oss/<bucket>/<key>" pass the path,
 * body and signing headers to the same storage and turn its outcome into an HTTP status. The
 * constructor wires the storage to SampleApi, for session checks and for the database it keeps
 * data in.
 */
#include "AccountRoutes.h"

#include "SampleApi.h"

#include <httplib.h>

namespace {

const char kJson[] = "application/json; charset=utf-8";

// Each listed outcome maps to one status; any other value falls through to 500.
int statusFor(ObjectStorage::Outcome outcome)
{
    switch (outcome) {
    case ObjectStorage::Outcome::Ok:
        return 200;
    case ObjectStorage::Outcome::BadKey:
    case ObjectStorage::Outcome::BadDigest:
        return 400;
    case ObjectStorage::Outcome::Denied:
        return 403;
    case ObjectStorage::Outcome::NotFound:
        return 404;
    case ObjectStorage::Outcome::TooLarge:
        return 413;
    }
    return 500;
}

// Capture groups of the route pattern: 1 is the bucket and 2 the key. A missing group gives "".
std::string match(const httplib::Request &req, std::size_t index)
{
    return req.matches.size() > index ? std::string(req.matches[index]) : std::string();
}

} // namespace

AccountRoutes::AccountRoutes(SampleApi &api)
    : m_api(api)
{
    // The storage asks the API whether a session id is live. The lambda captures this, so the
    // routes object must stay in place for as long as the storage is used.
    m_storage.setSessionCheck([this](const std::string &sessionId) { return m_api.isLiveSession(sessionId); });
    // The avatars outlive a restart with everything else the users did.
    m_storage.setDatabase(&m_api.database());
}

void AccountRoutes::install(httplib::Server &server)
{
    // Credentials for the avatar bucket; only a live session gets the right to write its own avatar.
    server.Get("/pmq/app/v3/postImageOss", [this](const httplib::Request &req, httplib::Response &res) {
        const std::string bucket = req.get_param_value("bucketName");
        // Any other bucket gets a JSON failure answer, still with HTTP status 200.
        if (bucket != "pmq-header") {
            res.set_content(SampleApi::answerText(SampleApi::fail("存储空间不存在")), kJson);
            return;
        }
        std::string userName;
        const std::string sessionId = req.get_param_value("sessionId");
        // The user name comes from the API's own getUserInfo handler and is read only when its
        // "success" is "0". A missing session or a failed lookup leaves the name empty, and a
        // token is still issued.
        if (!sessionId.empty()) {
            const SampleApi::Json answer = m_api.handle("getUserInfo", {{"sessionId", sessionId}});
            if (answer.value("success", std::string()) == "0" && answer.contains("data") && answer["data"].is_object())
                userName = answer["data"].value("userName", std::string());
        }
        res.set_content(SampleApi::answerText(SampleApi::ok(m_storage.issueToken(bucket, userName, sessionId))), kJson);
    });

    server.Put("/oss/([^/]+)/([^/]+)", [this](const httplib::Request &req, httplib::Response &res) {
        const ObjectStorage::Outcome outcome =
            m_storage.put(match(req, 1), match(req, 2), req.body, req.get_header_value("Content-Type"),
                          req.get_header_value("Content-MD5"), req.get_header_value("Date"),
                          req.get_header_value("x-oss-security-token"), req.get_header_value("Authorization"));
        // Only the status is set, so a PUT answers with no body.
        res.status = statusFor(outcome);
    });

    server.Get("/oss/([^/]+)/([^/]+)", [this](const httplib::Request &req, httplib::Response &res) {
        std::string data;
        const ObjectStorage::Outcome outcome =
            m_storage.get(match(req, 1), match(req, 2), req.get_header_value("Date"),
                          req.get_header_value("x-oss-security-token"), req.get_header_value("Authorization"), data);
        res.status = statusFor(outcome);
        // A body is sent only on Ok; failures carry the status alone.
        if (outcome == ObjectStorage::Outcome::Ok)
            res.set_content(data, "application/octet-stream");
    });
}

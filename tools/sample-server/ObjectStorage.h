#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class SampleDatabase;

// The sample server's stand-in of the object-storage service that holds the avatars. It hands
// out temporary federation credentials (a signed-in user may write only its own
// "<userName>.png"; anyone may read) and keeps the objects in memory or in the server's database. Every object request must
// carry live credentials, a matching signature, a Date within 15 minutes of the server's clock
// and, when it sends one, the body's Content-MD5. Credentials fetched with a session end with
// it. Thread-safe.
class ObjectStorage
{
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::chrono::system_clock;

    // What an object request came to.
    enum class Outcome { Ok, BadKey, Denied, NotFound, TooLarge, BadDigest };

    // Tells whether a session is still live (signed in, not expired).
    using SessionCheck = std::function<bool(const std::string &sessionId)>;

    // The largest object accepted, in bytes.
    static constexpr std::size_t kMaxObjectSize = 5 * 1024 * 1024;
    // How far a request's Date may be from the server's clock.
    static constexpr std::chrono::minutes kDateSkew{15};

    ObjectStorage();

    // Keeps the objects in `database` from now on (nullptr: in memory); call before any request.
    void setDatabase(SampleDatabase *database);
    // New credentials for `bucket` as the token answer's "data"; `userName` empty gives read-only
    // ones. Credentials of a `sessionId` are refused once that session has ended.
    [[nodiscard]] Json issueToken(const std::string &bucket, const std::string &userName, const std::string &sessionId = {});
    // How the storage learns whether a session still lives (without one, credentials of a session are refused).
    void setSessionCheck(SessionCheck check);

    // Stores an object. The request's date, security token, "OSS id:signature" authorization and content type take part in the check.
    [[nodiscard]] Outcome put(const std::string &bucket, const std::string &key, const std::string &data,
                              const std::string &contentType, const std::string &contentMd5, const std::string &date,
                              const std::string &securityToken, const std::string &authorization);
    // Reads an object into `data`.
    [[nodiscard]] Outcome get(const std::string &bucket, const std::string &key, const std::string &date,
                              const std::string &securityToken, const std::string &authorization, std::string &data);

    // Whether a key may name an object: 1 to 255 bytes, no "/" or "\", not "." or "..", no control characters.
    [[nodiscard]] static bool isSafeKey(const std::string &key);
    // Whether a bucket name is plain: 1 to 63 of a-z, 0-9 and "-".
    [[nodiscard]] static bool isSafeBucket(const std::string &bucket);
    // How long issued credentials live.
    void setTokenLifetime(std::chrono::seconds lifetime);
    // The number of objects held (tests).
    [[nodiscard]] std::size_t objectCount() const;
    // The data held under `key` in `bucket`, or nothing (tests).
    [[nodiscard]] std::optional<std::string> objectData(const std::string &bucket, const std::string &key) const;
    // Base64 of HMAC-SHA1 of `text` keyed with `secret` (the request signature).
    [[nodiscard]] static std::string sign(const std::string &text, const std::string &secret);
    // Base64 of the MD5 digest of `data` (a body's Content-MD5).
    [[nodiscard]] static std::string contentMd5Of(const std::string &data);
    // An HTTP date ("Tue, 15 Dec 2026 09:30:00 GMT") of `at`.
    [[nodiscard]] static std::string httpDate(Clock::time_point at);

private:
    struct Credentials
    {
        std::string accessKeyId;
        std::string secret;
        std::string bucket;
        std::string writableKey;
        std::string sessionId;
        Clock::time_point expiresAt;
    };

    const Credentials *check(const std::string &verb, const std::string &bucket, const std::string &key,
                             const std::string &contentType, const std::string &contentMd5, const std::string &date,
                             const std::string &securityToken, const std::string &authorization) const;
    bool isFreshDate(const std::string &date) const;
    // The data of an object, if held (under the lock).
    std::optional<std::string> held(const std::string &bucket, const std::string &key) const;

    mutable std::mutex m_mutex;
    std::map<std::string, Credentials> m_tokens; // by security token
    std::map<std::string, std::string> m_objects; // by "bucket/key", without a database
    SampleDatabase *m_db = nullptr;
    std::chrono::seconds m_lifetime = std::chrono::hours(1);
    SessionCheck m_sessionCheck;
};

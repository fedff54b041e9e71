#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

// The sample server's stand-in of the object-storage service that holds the avatars. It hands
// out temporary federation credentials (a signed-in user may write only its own
// "<userName>.png"; anyone may read) and keeps the objects in memory. Every object request must
// carry live credentials and a matching signature. Thread-safe.
class ObjectStorage
{
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::chrono::system_clock;

    // What an object request came to.
    enum class Outcome { Ok, BadKey, Denied, NotFound, TooLarge };

    // The largest object accepted, in bytes.
    static constexpr std::size_t kMaxObjectSize = 4 * 1024 * 1024;

    ObjectStorage();

    // New credentials for `bucket` as the token answer's "data"; `userName` empty gives read-only ones.
    [[nodiscard]] Json issueToken(const std::string &bucket, const std::string &userName);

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

private:
    struct Credentials
    {
        std::string accessKeyId;
        std::string secret;
        std::string bucket;
        std::string writableKey;
        Clock::time_point expiresAt;
    };

    const Credentials *check(const std::string &verb, const std::string &bucket, const std::string &key,
                             const std::string &contentType, const std::string &contentMd5, const std::string &date,
                             const std::string &securityToken, const std::string &authorization) const;
    std::string randomText(std::size_t length);

    mutable std::mutex m_mutex;
    std::map<std::string, Credentials> m_tokens; // by security token
    std::map<std::string, std::string> m_objects; // by "bucket/key"
    std::chrono::seconds m_lifetime = std::chrono::hours(1);
    std::mt19937_64 m_random;
};

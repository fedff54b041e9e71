/*
 * Implements the credential and object checks of the storage service. issueToken makes random
 * temporary credentials, kept in m_tokens by security token. put and get validate names and then,
 * under the mutex, run check, which demands live credentials for the same bucket, a live session
 * where one was bound, a fresh Date and an HMAC-SHA1 signature over the request's fields. Objects
 * live in the database when one is set, else in m_objects keyed "bucket/key". SHA-1, Base64 and
 * ISO time are local helpers, while MD5 and HTTP dates come from Qt.
 */
#include "ObjectStorage.h"

#include "SampleDatabase.h"

#include "SecureRandom.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <ctime>

namespace {

// Letters and digits only, so generated ids, secrets and tokens need no escaping in headers or
// JSON.
const char kCredentialAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// HTTP date pattern; "GMT" is a quoted literal, so the parsed value carries no zone, and
// isFreshDate marks it as UTC itself.
const char kHttpDateFormat[] = "ddd, dd MMM yyyy hh:mm:ss 'GMT'";

// SHA-1 (FIPS 180-4), enough for the request signatures.
std::array<std::uint8_t, 20> sha1(const std::string &message)
{
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    // Padding is a 0x80 byte, then zeros until the length is 56 mod 64, then the bit length as 8
    // big-endian bytes; a 3-byte message becomes one 64-byte block.
    std::string data = message;
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    data.push_back(static_cast<char>(0x80));
    while (data.size() % 64 != 56)
        data.push_back('\0');
    for (int i = 7; i >= 0; --i)
        data.push_back(static_cast<char>((bits >> (i * 8)) & 0xff));
    auto rotl = [](std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
    for (std::size_t chunk = 0; chunk < data.size(); chunk += 64) {
        std::uint32_t w[80];
        // Each 64-byte block is read as 16 big-endian words and expanded to 80.
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            for (int b = 0; b < 4; ++b)
                w[i] = (w[i] << 8) | static_cast<std::uint8_t>(data[chunk + i * 4 + b]);
        }
        for (int i = 16; i < 80; ++i)
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        // Four stages of 20 rounds, each stage with its own mixing function and constant.
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<std::uint8_t, 20> digest{};
    // The five state words are written out big-endian, giving the 20-byte digest.
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            digest[i * 4 + b] = static_cast<std::uint8_t>((h[i] >> (24 - b * 8)) & 0xff);
    return digest;
}

std::string base64(const std::uint8_t *bytes, std::size_t size)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every 3 input bytes become 4 characters, and a last group of 1 or 2 bytes is padded with
    // "="; 20 digest bytes give 6 full groups plus one of 2, which is 28 characters.
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (i + 1 < size ? std::uint32_t(bytes[i + 1]) << 8 : 0)
            | (i + 2 < size ? std::uint32_t(bytes[i + 2]) : 0);
        out.push_back(table[(n >> 18) & 63]);
        out.push_back(table[(n >> 12) & 63]);
        out.push_back(i + 1 < size ? table[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < size ? table[n & 63] : '=');
    }
    return out;
}

std::string isoTime(ObjectStorage::Clock::time_point at)
{
    const std::time_t t = ObjectStorage::Clock::to_time_t(at);
    std::tm tm{};
    // Converted in UTC with a trailing Z, the form used for the token's Expiration field.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

} // namespace

ObjectStorage::ObjectStorage() = default;

std::string ObjectStorage::contentMd5Of(const std::string &data)
{
    // Base64 of the raw 16-byte MD5 is 24 characters, the form compared with a request's
    // Content-MD5 in put.
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromRawData(data.data(), qsizetype(data.size())), QCryptographicHash::Md5);
    return digest.toBase64().toStdString();
}

std::string ObjectStorage::httpDate(Clock::time_point at)
{
    // Only whole seconds are kept, and QLocale::c keeps the day and month names in English
    // whatever the system locale.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(Clock::to_time_t(at)), Qt::UTC);
    return QLocale::c().toString(utc, QString::fromLatin1(kHttpDateFormat)).toStdString();
}

bool ObjectStorage::isFreshDate(const std::string &date) const
{
    // An old request replayed later, or one dated far ahead, is refused.
    QDateTime at = QLocale::c().toDateTime(QString::fromStdString(date), QString::fromLatin1(kHttpDateFormat));
    if (!at.isValid())
        return false;
    // Marking the parsed time as UTC makes toSecsSinceEpoch read it as GMT rather than local time.
    at.setTimeZone(QTimeZone::utc());
    const qint64 skew = std::chrono::duration_cast<std::chrono::seconds>(kDateSkew).count();
    const qint64 now = qint64(Clock::to_time_t(Clock::now()));
    const qint64 sent = at.toSecsSinceEpoch();
    // The window is inclusive at ±900 seconds: with the clock at T, dates from T-900 through T+900
    // pass.
    return sent >= now - skew && sent <= now + skew;
}

void ObjectStorage::setSessionCheck(SessionCheck check)
{
    std::lock_guard lock(m_mutex);
    m_sessionCheck = std::move(check);
}

std::string ObjectStorage::sign(const std::string &text, const std::string &secret)
{
    std::string key = secret;
    // HMAC keying: a secret longer than 64 bytes is first replaced by its 20-byte SHA-1, and every
    // key is then zero-padded to the 64-byte block.
    if (key.size() > 64) {
        const auto digest = sha1(key);
        key.assign(digest.begin(), digest.end());
    }
    key.resize(64, '\0');
    std::string inner(64, '\0'), outer(64, '\0');
    for (int i = 0; i < 64; ++i) {
        inner[i] = static_cast<char>(key[i] ^ 0x36);
        outer[i] = static_cast<char>(key[i] ^ 0x5c);
    }
    // The inner hash covers the ipad key plus the text, and the outer hash covers the opad key
    // plus that inner digest; the 20-byte result is Base64'd to 28 characters.
    const auto innerDigest = sha1(inner + text);
    const auto digest = sha1(outer + std::string(innerDigest.begin(), innerDigest.end()));
    return base64(digest.data(), digest.size());
}

bool ObjectStorage::isSafeKey(const std::string &key)
{
    // Refuses separators, the dot entries, control bytes and DEL; bytes from 0x80 up pass, so
    // UTF-8 names are allowed.
    if (key.empty() || key.size() > 255 || key == "." || key == "..")
        return false;
    for (unsigned char c : key) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool ObjectStorage::isSafeBucket(const std::string &bucket)
{
    if (bucket.empty() || bucket.size() > 63)
        return false;
    for (char c : bucket) {
        // Only lowercase letters, digits and hyphens pass, with no rule about where a hyphen may
        // sit.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

void ObjectStorage::setTokenLifetime(std::chrono::seconds lifetime)
{
    std::lock_guard lock(m_mutex);
    m_lifetime = lifetime;
}

void ObjectStorage::setDatabase(SampleDatabase *database)
{
    std::lock_guard lock(m_mutex);
    m_db = database;
}

std::size_t ObjectStorage::objectCount() const
{
    std::lock_guard lock(m_mutex);
    // The database returns the count as text; no result is read as 0.
    if (m_db)
        return std::stoul(m_db->value("SELECT count(*) FROM objects").value_or("0"));
    return m_objects.size();
}

std::optional<std::string> ObjectStorage::objectData(const std::string &bucket, const std::string &key) const
{
    std::lock_guard lock(m_mutex);
    return held(bucket, key);
}

std::optional<std::string> ObjectStorage::held(const std::string &bucket, const std::string &key) const
{
    // Callers hold m_mutex already, so this takes no lock itself.
    if (m_db)
        return m_db->value("SELECT data FROM objects WHERE bucket = ? AND key = ?", {bucket, key});
    const auto it = m_objects.find(bucket + "/" + key);
    if (it == m_objects.end())
        return std::nullopt;
    return it->second;
}

ObjectStorage::Json ObjectStorage::issueToken(const std::string &bucket, const std::string &userName, const std::string &sessionId)
{
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    // Each issue first sweeps out expired credentials; check refuses expired ones too, so a stale
    // entry left between issues opens nothing.
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = it->second.expiresAt <= now ? m_tokens.erase(it) : std::next(it);
    Credentials credentials;
    credentials.accessKeyId = "STS." + SecureRandom::text(16, kCredentialAlphabet);
    credentials.secret = SecureRandom::text(32, kCredentialAlphabet);
    credentials.bucket = bucket;
    // An empty user name gives no writable key, and isSafeKey refuses the empty key, so put denies
    // such credentials for every key; they are also bound to no session.
    credentials.writableKey = userName.empty() ? std::string() : userName + ".png";
    credentials.sessionId = userName.empty() ? std::string() : sessionId;
    credentials.expiresAt = now + m_lifetime;
    // The security token is the map key that check looks credentials up by; the access key id only
    // has to appear in the Authorization prefix.
    const std::string securityToken = SecureRandom::text(48, kCredentialAlphabet);
    m_tokens[securityToken] = credentials;
    return Json{{"AccessKeyId", credentials.accessKeyId},
                {"AccessKeySecret", credentials.secret},
                {"SecurityToken", securityToken},
                {"Expiration", isoTime(credentials.expiresAt)}};
}

const ObjectStorage::Credentials *ObjectStorage::check(const std::string &verb, const std::string &bucket,
                                                       const std::string &key, const std::string &contentType,
                                                       const std::string &contentMd5, const std::string &date,
                                                       const std::string &securityToken,
                                                       const std::string &authorization) const
{
    const auto it = m_tokens.find(securityToken);
    // An empty or unknown token is refused before any other check, and credentials work only for
    // the bucket they were issued for.
    if (securityToken.empty() || it == m_tokens.end() || it->second.expiresAt <= Clock::now() || it->second.bucket != bucket)
        return nullptr;
    const Credentials &credentials = it->second;
    // Credentials of a session end with it: signed out or expired, they open nothing.
    if (!credentials.sessionId.empty() && (!m_sessionCheck || !m_sessionCheck(credentials.sessionId)))
        return nullptr;
    if (!isFreshDate(date))
        return nullptr;
    // The Authorization header must read "OSS <accessKeyId>:<signature>" with these same
    // credentials' id.
    const std::string prefix = "OSS " + credentials.accessKeyId + ":";
    if (authorization.rfind(prefix, 0) != 0)
        return nullptr;
    // The string to sign joins verb, Content-MD5, Content-Type, Date, the security-token header
    // and "/bucket/key" with newlines; a sender must build the same text, empty fields included,
    // for the signature to match.
    const std::string toSign = verb + "\n" + contentMd5 + "\n" + contentType + "\n" + date + "\nx-oss-security-token:"
        + securityToken + "\n/" + bucket + "/" + key;
    if (!SecureRandom::sameSecret(authorization.substr(prefix.size()), sign(toSign, credentials.secret)))
        return nullptr;
    return &credentials;
}

ObjectStorage::Outcome ObjectStorage::put(const std::string &bucket, const std::string &key, const std::string &data,
                                          const std::string &contentType, const std::string &contentMd5,
                                          const std::string &date, const std::string &securityToken,
                                          const std::string &authorization)
{
    // Names and size are checked before the lock is taken: 5,242,880 bytes pass, and one byte more
    // gives TooLarge.
    if (!isSafeBucket(bucket) || !isSafeKey(key))
        return Outcome::BadKey;
    if (data.size() > kMaxObjectSize)
        return Outcome::TooLarge;
    std::lock_guard lock(m_mutex);
    const Credentials *credentials = check("PUT", bucket, key, contentType, contentMd5, date, securityToken, authorization);
    // Even valid credentials write only their own "<userName>.png"; read-only credentials have an
    // empty writable key and fail here.
    if (!credentials || credentials->writableKey != key)
        return Outcome::Denied;
    // A body changed on the way does not match the digest its sender signed.
    if (!contentMd5.empty() && contentMd5 != contentMd5Of(data))
        return Outcome::BadDigest;
    // A new avatar takes the place of the old one under its key.
    if (m_db)
        m_db->run("INSERT INTO objects (bucket, key, data) VALUES (?, ?, ?) ON CONFLICT (bucket, key) DO UPDATE SET data = excluded.data",
                  {bucket, key, SampleDatabase::Value::bytes(data)});
    else
        m_objects[bucket + "/" + key] = data;
    return Outcome::Ok;
}

ObjectStorage::Outcome ObjectStorage::get(const std::string &bucket, const std::string &key, const std::string &date,
                                          const std::string &securityToken, const std::string &authorization,
                                          std::string &data)
{
    if (!isSafeBucket(bucket) || !isSafeKey(key))
        return Outcome::BadKey;
    std::lock_guard lock(m_mutex);
    // A GET signs with empty Content-Type and Content-MD5, so those two lines of its string to
    // sign are empty.
    if (!check("GET", bucket, key, std::string(), std::string(), date, securityToken, authorization))
        return Outcome::Denied;
    // NotFound is reached only after the credentials pass, so a denied reader cannot tell whether
    // an object exists.
    std::optional<std::string> object = held(bucket, key);
    if (!object)
        return Outcome::NotFound;
    data = std::move(*object);
    return Outcome::Ok;
}

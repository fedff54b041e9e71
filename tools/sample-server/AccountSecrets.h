#pragma once

#include <string>

// How the sample server keeps the accounts' secrets, so that a copy of its database signs nobody
// in: a session id (or any other random token) only as its SHA-256 digest, and a password (the
// MD5 the client sends) only as a salted Argon2id hash in libsodium's self-describing form.
class AccountSecrets
{
public:
    // How hard a new password hash is to compute.
    enum class Cost {
        Interactive, // libsodium's interactive limits: what the command-line server uses
        Light,       // the least libsodium allows: for the servers the tests make by the hundred
    };

    // The digest a random secret is kept and looked up by: 64 lower-case hex digits.
    [[nodiscard]] static std::string digest(const std::string &secret);
    // A new salted hash of `password`; it names its own cost and salt, so any cost checks later.
    [[nodiscard]] static std::string passwordHash(const std::string &password, Cost cost);
    // Whether `password` is the one `hash` was made from (false for a hash of no known form).
    [[nodiscard]] static bool passwordMatches(const std::string &hash, const std::string &password);

    AccountSecrets() = delete;
};

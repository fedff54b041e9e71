#include "AccountSecrets.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void initialiseSodium()
{
    // Safe to call from any thread, any number of times; it fails only without a random source.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

} // namespace

std::string AccountSecrets::digest(const std::string &secret)
{
    initialiseSodium();
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char *>(secret.data()), secret.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

std::string AccountSecrets::passwordHash(const std::string &password, Cost cost)
{
    initialiseSodium();
    const bool light = cost == Cost::Light;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                              light ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              light ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("out of memory for a password hash");
    return hash;
}

bool AccountSecrets::passwordMatches(const std::string &hash, const std::string &password)
{
    initialiseSodium();
    // The library reads the hash as a C string: one longer than its form allows is none of ours.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

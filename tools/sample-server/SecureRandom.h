#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Random numbers from the system's cryptographic source, for everything a client must not be
// able to guess: session ids, SMS codes, storage credentials, payment tokens; and their check.
class SecureRandom
{
public:
    // A number from 0 up to but not including `bound` (which must be above 0).
    [[nodiscard]] static std::uint32_t below(std::uint32_t bound);
    // `length` characters, each picked from `alphabet` (which must not be empty).
    [[nodiscard]] static std::string text(std::size_t length, std::string_view alphabet);

    // Whether two secrets are the same, compared in a time that does not tell how much of them
    // matched, so none can be guessed byte by byte.
    [[nodiscard]] static bool sameSecret(const std::string &a, const std::string &b);

    SecureRandom() = delete;
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Random numbers from the system's cryptographic source, for everything a client must not be
// able to guess: session ids, SMS codes, storage credentials.
class SecureRandom
{
public:
    // A number from 0 up to but not including `bound` (which must be above 0).
    [[nodiscard]] static std::uint32_t below(std::uint32_t bound);
    // `length` characters, each picked from `alphabet` (which must not be empty).
    [[nodiscard]] static std::string text(std::size_t length, std::string_view alphabet);

    SecureRandom() = delete;
};

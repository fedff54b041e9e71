/*
 * Wraps Qt's system random generator to draw bounded numbers and random strings from an alphabet,
 * and compares secrets by accumulating every byte difference rather than stopping early.
 */
#include "SecureRandom.h"

#include <QRandomGenerator>

std::uint32_t SecureRandom::below(std::uint32_t bound)
{
    // The system generator reads the operating system's cryptographic source; bounded() keeps
    // every value equally likely.
    return QRandomGenerator::system()->bounded(bound);
}

std::string SecureRandom::text(std::size_t length, std::string_view alphabet)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(alphabet[below(static_cast<std::uint32_t>(alphabet.size()))]);
    return out;
}

bool SecureRandom::sameSecret(const std::string &a, const std::string &b)
{
    // Only the contents are compared in constant time; unequal lengths return at once.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

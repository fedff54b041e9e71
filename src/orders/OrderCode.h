#pragma once

#include <QString>

// The way an order's code or number is read out at the store: in groups of four characters.
class OrderCode
{
public:
    // `code` with one space after every fourth character (UTF-16 units), so a code whose length
    // is a multiple of four ends with a space: "6182 0473 9251 ".
    [[nodiscard]] static QString spacedInFours(const QString &code);

    OrderCode() = delete;
};

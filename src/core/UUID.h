#pragma once

#include <QString>

// The device identifier the web pages receive: made once, kept in the secret store under the
// application's identifier, and the same on every later call and run.
class UUID
{
public:
    // The identifier in its 36-character upper-case form (8-4-4-4-12 hexadecimal groups).
    [[nodiscard]] static QString getUUID();
};

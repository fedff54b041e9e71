#pragma once

#include <QString>

// The device identifier the web pages receive: made once per install, kept in the secret store
// under the application's identifier, and the same on every later call and run. Where no secret
// store runs (a headless machine) it is kept in the user defaults instead: it is no secret, and
// a new one at every call would make every web page see another device.
class UUID
{
public:
    // The identifier in its 36-character upper-case form (8-4-4-4-12 hexadecimal groups).
    [[nodiscard]] static QString getUUID();
};

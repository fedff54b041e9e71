#pragma once

#include <QString>

#include <optional>

// The user's position as the store searches send it ("coordinate"): the device's WGS-84 fix
// turned into GCJ-02 and then BD-09, written "%f,%f" latitude first.
class PositionArgument
{
public:
    // The argument for the position held in the global state, or nothing before the first fix.
    [[nodiscard]] static std::optional<QString> current();
    // The argument for a WGS-84 position.
    [[nodiscard]] static QString fromWgs84(double latitude, double longitude);

    PositionArgument() = delete;
};

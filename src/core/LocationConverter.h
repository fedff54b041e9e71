#pragma once

// Conversions between the three coordinate systems the client meets: WGS-84 (what the device
// reports), GCJ-02 (what map pins and the system maps app take) and BD-09 (what the server's
// store records and the Baidu map app use). The published approximations; outside mainland
// China WGS-84 and GCJ-02 coincide.
class LocationConverter
{
public:
    // A latitude and longitude in degrees.
    struct Coordinate
    {
        double latitude = 0.0;
        double longitude = 0.0;
    };

    // WGS-84 to GCJ-02.
    [[nodiscard]] static Coordinate wgs84ToGcj02(Coordinate wgs);
    // GCJ-02 to WGS-84 (one correction step, error well below a metre).
    [[nodiscard]] static Coordinate gcj02ToWgs84(Coordinate gcj);
    // GCJ-02 to BD-09.
    [[nodiscard]] static Coordinate gcj02ToBd09(Coordinate gcj);
    // BD-09 to GCJ-02.
    [[nodiscard]] static Coordinate bd09ToGcj02(Coordinate bd);
    // WGS-84 to BD-09, through GCJ-02.
    [[nodiscard]] static Coordinate wgs84ToBd09(Coordinate wgs);
    // BD-09 to WGS-84, through GCJ-02.
    [[nodiscard]] static Coordinate bd09ToWgs84(Coordinate bd);
    // Whether the point lies outside the area where GCJ-02 is offset.
    [[nodiscard]] static bool isOutOfChina(Coordinate point);

    LocationConverter() = delete;
};

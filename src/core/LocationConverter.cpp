/*
 * Implements the coordinate conversions with the widely used closed-form offset. WGS-84 to GCJ-02
 * adds a latitude and longitude shift, computed from polynomial and sine terms around 105°E, 35°N
 * and scaled into degrees by the ellipsoid's radii of curvature. BD-09 is a further small polar
 * stretch and rotation of GCJ-02, plus fixed offsets. Going back from GCJ-02 takes one fixed-point
 * step, and the WGS-84/BD-09 pair chains through GCJ-02.
 */
#include "core/LocationConverter.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// Used only by the BD-09 sine and cosine correction terms.
constexpr double kXPi = kPi * 3000.0 / 180.0;
// Krasovsky 1940 ellipsoid, which the GCJ-02 offset is defined on.
constexpr double kAxis = 6378245.0;
constexpr double kEccentricity2 = 0.00669342162296594323;

// x and y are the longitude and latitude offsets in degrees from 105°E, 35°N. The result is a
// length that wgs84ToGcj02 divides by the ellipsoid's radius to turn it into degrees.
double transformLatitude(double x, double y)
{
    double result = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    result += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    result += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    result += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return result;
}

double transformLongitude(double x, double y)
{
    double result = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    result += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    result += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    result += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return result;
}

} // namespace

bool LocationConverter::isOutOfChina(Coordinate point)
{
    return point.longitude < 72.004 || point.longitude > 137.8347 || point.latitude < 0.8293 || point.latitude > 55.8271;
}

LocationConverter::Coordinate LocationConverter::wgs84ToGcj02(Coordinate wgs)
{
    // Outside the box the point comes back unchanged, which is why WGS-84 and GCJ-02 coincide
    // there.
    if (isOutOfChina(wgs))
        return wgs;
    double dLat = transformLatitude(wgs.longitude - 105.0, wgs.latitude - 35.0);
    double dLon = transformLongitude(wgs.longitude - 105.0, wgs.latitude - 35.0);
    const double radLat = wgs.latitude / 180.0 * kPi;
    double magic = std::sin(radLat);
    magic = 1.0 - kEccentricity2 * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // Divides by the meridian radius a(1-e²)/(1-e²sin²φ)^1.5, and the next line by the parallel
    // radius a·cosφ/√(1-e²sin²φ). The factor 180/π turns the resulting angle into degrees.
    dLat = (dLat * 180.0) / ((kAxis * (1.0 - kEccentricity2)) / (magic * sqrtMagic) * kPi);
    dLon = (dLon * 180.0) / (kAxis / sqrtMagic * std::cos(radLat) * kPi);
    return {wgs.latitude + dLat, wgs.longitude + dLon};
}

LocationConverter::Coordinate LocationConverter::gcj02ToWgs84(Coordinate gcj)
{
    if (isOutOfChina(gcj))
        return gcj;
    // One fixed-point step: with the forward map f, the result 2g - f(g) is close to the WGS point
    // because the shift changes slowly over the distance it moves a point. No further iteration
    // follows.
    const Coordinate shifted = wgs84ToGcj02(gcj);
    return {2.0 * gcj.latitude - shifted.latitude, 2.0 * gcj.longitude - shifted.longitude};
}

LocationConverter::Coordinate LocationConverter::gcj02ToBd09(Coordinate gcj)
{
    const double x = gcj.longitude;
    const double y = gcj.latitude;
    // Applied everywhere, without the out-of-China box, so BD-09 differs from GCJ-02 even abroad.
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

LocationConverter::Coordinate LocationConverter::bd09ToGcj02(Coordinate bd)
{
    // Undoes gcj02ToBd09 by removing the fixed offsets first and then subtracting the same small
    // terms. It is approximate, because those terms are evaluated at the shifted point.
    const double x = bd.longitude - 0.0065;
    const double y = bd.latitude - 0.006;
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta), z * std::cos(theta)};
}

LocationConverter::Coordinate LocationConverter::wgs84ToBd09(Coordinate wgs)
{
    return gcj02ToBd09(wgs84ToGcj02(wgs));
}

LocationConverter::Coordinate LocationConverter::bd09ToWgs84(Coordinate bd)
{
    // Removes BD-09 first and then GCJ-02, the reverse of the order wgs84ToBd09 uses.
    return gcj02ToWgs84(bd09ToGcj02(bd));
}

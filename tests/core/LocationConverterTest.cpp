/*
 * Checks LocationConverter's shifts between wgs84, gcj02 and bd09 using one reference point given
 * in all three. Forward conversions must land within a few ten-thousandths of a degree. Undoing a
 * forward conversion must come back close to the start. Points outside China must pass through the
 * wgs84/gcj02 pair unchanged.
 */
#include "core/LocationConverter.h"

#include <gtest/gtest.h>

namespace {

using C = LocationConverter::Coordinate;

// A landmark in Beijing in the three systems (published reference values, to about 10 m).
const C kWgs{39.907333, 116.391305};
const C kGcj{39.908692, 116.397552};
const C kBd{39.915, 116.404};

// Latitude and longitude are compared separately with the same tolerance in degrees; 2e-4 degrees
// of latitude is roughly 20 m.
void expectNear(C actual, C expected, double tolerance)
{
    EXPECT_NEAR(actual.latitude, expected.latitude, tolerance);
    EXPECT_NEAR(actual.longitude, expected.longitude, tolerance);
}

TEST(LocationConverter, ForwardConversionsMatchTheReferencePoint)
{
    expectNear(LocationConverter::wgs84ToGcj02(kWgs), kGcj, 2e-4);
    expectNear(LocationConverter::gcj02ToBd09(kGcj), kBd, 2e-4);
    expectNear(LocationConverter::wgs84ToBd09(kWgs), kBd, 3e-4);
}

TEST(LocationConverter, BackwardConversionsUndoTheForwardOnes)
{
    expectNear(LocationConverter::bd09ToGcj02(LocationConverter::gcj02ToBd09(kGcj)), kGcj, 1e-6);
    // The gcj02 inverse is allowed a looser tolerance (2e-5) than the bd09 inverse (1e-6), so it
    // only has to come back approximately.
    expectNear(LocationConverter::gcj02ToWgs84(LocationConverter::wgs84ToGcj02(kWgs)), kWgs, 2e-5);
    expectNear(LocationConverter::bd09ToWgs84(kBd), kWgs, 3e-4);
}

TEST(LocationConverter, OutsideChinaOnlyBaiduShifts)
{
    const C paris{48.8566, 2.3522};
    EXPECT_TRUE(LocationConverter::isOutOfChina(paris));
    // A tolerance of 0 demands exactly the input back.
    expectNear(LocationConverter::wgs84ToGcj02(paris), paris, 0);
    expectNear(LocationConverter::gcj02ToWgs84(paris), paris, 0);
    EXPECT_FALSE(LocationConverter::isOutOfChina(kWgs));
}

} // namespace

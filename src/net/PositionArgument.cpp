/*
 * Turns the global user location into the search coordinate text, or gives nothing while the
 * location is invalid.
 */
#include "net/PositionArgument.h"

#include "core/LocationConverter.h"
#include "model/GlobalData.h"

#include <QGeoCoordinate>

std::optional<QString> PositionArgument::current()
{
    const QGeoCoordinate location = GlobalData::sharedInstance()->userLocation();
    if (!location.isValid())
        return std::nullopt;
    return fromWgs84(location.latitude(), location.longitude());
}

QString PositionArgument::fromWgs84(double latitude, double longitude)
{
    const LocationConverter::Coordinate bd = LocationConverter::wgs84ToBd09({latitude, longitude});
    // A plain %f prints six decimals, latitude then longitude, so the text looks like
    // "39.915000,116.404000".
    return QString::asprintf("%f,%f", bd.latitude, bd.longitude);
}

/*
 * Builds the nearby-map store request and reads its answer. The arguments carry an optional
 * position, the category and the current city. The answer's store list is filtered through
 * isValidInfo, which drops stores with missing or zero coordinates or with a position outside a
 * fixed longitude and latitude box. Both coordinates are compared after being rounded to single
 * precision.
 */
#include "net/MapListNetApi.h"

#include "net/PositionArgument.h"
#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"

namespace {

// Rounding through float shifts where the bounds cut: "73.666666" becomes about 73.6666641, which
// is below the western bound, so a store lying exactly on it is rejected.
double singlePrecision(const QString &text)
{
    return static_cast<double>(static_cast<float>(StringUtil::doubleValue(text)));
}

} // namespace

MapListNetApi::MapListNetApi(const QString &typeID, QObject *parent)
    : BaseNetApi(parent)
    , m_typeID(typeID)
{
}

QString MapListNetApi::requestUrl() const
{
    return QStringLiteral("getMapList");
}

int MapListNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MapListNetApi::requestArgument() const
{
    QVariantMap arguments;
    if (const std::optional<QString> coordinate = PositionArgument::current())
        setCustomString(arguments, *coordinate, QStringLiteral("coordinate"));
    setCustomString(arguments, m_typeID, QStringLiteral("type"));
    setCustomString(arguments, GlobalData::getCurrentCityId(), QStringLiteral("area"));
    return arguments;
}

std::optional<QList<StoreInfoModel>> MapListNetApi::getMapList() const
{
    std::optional<QList<StoreInfoModel>> stores = ResponseReader::readList<StoreInfoModel>(responseString());
    if (stores)
        stores->removeIf([](const StoreInfoModel &store) { return !isValidInfo(store); });
    return stores;
}

qint64 MapListNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

bool MapListNetApi::isValidInfo(const StoreInfoModel &store)
{
    const QString latitudeText = store.latitude().value_or(QString());
    const QString longitudeText = store.longitude().value_or(QString());
    if (!isNonEmptyValue(latitudeText) || !isNonEmptyValue(longitudeText))
        return false;
    // Only the exact text "0.0" is caught here; "0" gets through this check but then fails the
    // longitude bound below.
    if (latitudeText == QLatin1String("0.0") || longitudeText == QLatin1String("0.0"))
        return false;
    const double longitude = singlePrecision(longitudeText);
    if (longitude > 135.041666 || longitude < 73.666666)
        return false;
    const double latitude = singlePrecision(latitudeText);
    return !(latitude > 53.55 || latitude < 3.866666);
}

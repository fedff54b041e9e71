/*
 * Answers reverse-geocoding requests from a bundled CSV table of city centres, which is read once
 * on first use. A request finds the nearest centre and succeeds only within kCityRadiusMetres. An
 * answer scripted for tests replaces the look-up. The completion goes through Dispatch::mainAsync
 * with the geocoder as context, so it runs later and never inside the call.
 */
#include "platform/Geocoder.h"

#include "platform/Dispatch.h"

#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTextStream>

#include <limits>

// Outside any namespace, as the resource initialiser requires.
static void initPlaceResources()
{
    Q_INIT_RESOURCE(places);
}

namespace {

struct CityCentre
{
    QString city;
    QString province;
    QGeoCoordinate centre;
};

QList<CityCentre> readTable()
{
    initPlaceResources();
    QList<CityCentre> table;
    QFile file(QStringLiteral(":/places/city_centres.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // The first line that is neither empty nor a comment is the header and is skipped.
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(','));
        // Rows without exactly four fields, with numbers that do not parse, or with invalid
        // coordinates are dropped silently.
        if (fields.size() != 4)
            continue;
        bool latOk = false;
        bool lngOk = false;
        const QGeoCoordinate centre(fields.at(2).toDouble(&latOk), fields.at(3).toDouble(&lngOk));
        if (latOk && lngOk && centre.isValid())
            table.append({fields.at(0), fields.at(1), centre});
    }
    return table;
}

const QList<CityCentre> &cityTable()
{
    // A function-local static filled on first use; a missing file gives an empty table for the
    // rest of the run.
    static const QList<CityCentre> table = readTable();
    return table;
}

std::optional<Geocoder::Answer> &scripted()
{
    static std::optional<Geocoder::Answer> answer;
    return answer;
}

int &requests()
{
    static int count = 0;
    return count;
}

} // namespace

Geocoder::Geocoder(QObject *parent)
    : QObject(parent)
{
}

void Geocoder::reverseGeocodeLocation(const QGeoCoordinate &position, Completion done)
{
    ++requests();
    // The answer is computed now, on the calling thread; only the completion is deferred.
    const Answer answer = scripted() ? *scripted() : lookUp(position);
    Dispatch::mainAsync(this, [answer, done = std::move(done)] {
        if (done)
            done(answer.placemarks, answer.error);
    });
}

Geocoder::Answer Geocoder::lookUp(const QGeoCoordinate &position)
{
    if (!position.isValid())
        return {{}, kErrorNoResult};
    const CityCentre *nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const CityCentre &entry : cityTable()) {
        const double distance = entry.centre.distanceTo(position);
        // Only a strictly smaller distance replaces the best, so on a tie the earlier row wins.
        if (distance < best) {
            best = distance;
            nearest = &entry;
        }
    }
    // An empty table, or a nearest centre farther than kCityRadiusMetres, gives kErrorNoResult.
    if (!nearest || best > kCityRadiusMetres)
        return {{}, kErrorNoResult};
    return {{Placemark{nearest->city, nearest->province, QStringLiteral("中国")}}, QString()};
}

std::optional<QGeoCoordinate> Geocoder::centreOf(const QString &city)
{
    // The first row whose name matches exactly wins.
    for (const CityCentre &entry : cityTable()) {
        if (entry.city == city)
            return entry.centre;
    }
    return std::nullopt;
}

void Geocoder::setScriptedAnswer(const std::optional<Answer> &answer)
{
    scripted() = answer;
}

int Geocoder::requestCount()
{
    return requests();
}

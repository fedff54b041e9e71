#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// One place a position was found in.
struct Placemark
{
    // The city ("临沂市"); empty when the place lies outside any city.
    QString locality;
    // The province or municipality ("山东省", "北京市").
    QString administrativeArea;
    // The country.
    QString country;
};

// Reverse geocoding: the places a position lies in. The answer comes later on the GUI thread.
// There is no geocoding service here: the stand-in answers from a checked-in table of city
// centres (resources/places/city_centres.csv): a position within 60 km of a centre lies in
// that city; any other position finds no place. Tests script the answer instead.
class Geocoder : public QObject
{
    Q_OBJECT
public:
    // The places found (empty when none) and an error text (empty when none).
    using Completion = std::function<void(const QList<Placemark> &placemarks, const QString &error)>;
    // What a scripted geocoder answers.
    struct Answer
    {
        QList<Placemark> placemarks;
        QString error;
    };
    // The error text when no place lies at the position.
    static inline const QString kErrorNoResult = QStringLiteral("kCLErrorDomain error 8");
    // How far from a city centre a position still counts as in that city, in metres.
    static constexpr double kCityRadiusMetres = 60000.0;

    // A geocoder; it lives as long as its parent.
    explicit Geocoder(QObject *parent = nullptr);

    // Finds the places at `position` (WGS-84); `done` runs later on the GUI thread while this geocoder lives.
    void reverseGeocodeLocation(const QGeoCoordinate &position, Completion done);

    // The places of the city-centre table at `position` (what the stand-in answers).
    [[nodiscard]] static Answer lookUp(const QGeoCoordinate &position);
    // The centre of a city of the table by its name, or nothing.
    [[nodiscard]] static std::optional<QGeoCoordinate> centreOf(const QString &city);
    // Tests: every geocoder answers `answer` from now on (nothing: the table answers again).
    static void setScriptedAnswer(const std::optional<Answer> &answer);
    // How many reverse geocodes were asked for so far (tests).
    static int requestCount();
};

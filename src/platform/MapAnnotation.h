#pragma once

#include <QGeoCoordinate>
#include <QString>

// A place shown on the phone's map: where it lies (in the map's own coordinate system, GCJ-02
// in mainland China) and the title its callout shows. Kinds of places derive from it.
class MapAnnotation
{
public:
    // A place at `coordinate` titled `title`.
    explicit MapAnnotation(const QGeoCoordinate &coordinate = QGeoCoordinate(), const QString &title = QString())
        : m_coordinate(coordinate)
        , m_title(title)
    {
    }
    virtual ~MapAnnotation() = default;

    // Where the place lies.
    QGeoCoordinate coordinate() const { return m_coordinate; }
    // Moves the place.
    void setCoordinate(const QGeoCoordinate &coordinate) { m_coordinate = coordinate; }
    // The title the map's own callout shows.
    QString title() const { return m_title; }
    // Sets the title.
    void setTitle(const QString &title) { m_title = title; }

private:
    QGeoCoordinate m_coordinate;
    QString m_title;
};

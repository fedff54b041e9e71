#pragma once

#include "platform/MapAnnotation.h"

// A pin of the map component: one place of its data source, by index.
class BasicMapAnnotation : public MapAnnotation
{
public:
    // The pin of place `tag` at (`latitude`, `longitude`).
    BasicMapAnnotation(double latitude, double longitude, int tag)
        : MapAnnotation(QGeoCoordinate(latitude, longitude))
        , m_tag(tag)
    {
    }
    // The index of the place.
    int tag() const { return m_tag; }

private:
    int m_tag = 0;
};

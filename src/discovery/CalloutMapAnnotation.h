#pragma once

#include "platform/MapAnnotation.h"

// The anchor of the map component's own callout bubble: the point of the pin it belongs to.
class CalloutMapAnnotation : public MapAnnotation
{
public:
    // The anchor of the bubble of pin `tag` at (`latitude`, `longitude`).
    CalloutMapAnnotation(double latitude, double longitude, int tag)
        : MapAnnotation(QGeoCoordinate(latitude, longitude))
        , m_tag(tag)
    {
    }
    // The index of the pin's place.
    int tag() const { return m_tag; }

private:
    int m_tag = 0;
};

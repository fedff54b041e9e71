#pragma once

#include <QGeoCoordinate>
#include <QPixmap>

class QWidget;

// The map component's data source: its places, where they lie, their pin picture and callout
// content, and what a tap on a callout does.
class MapViewDelegate
{
public:
    virtual ~MapViewDelegate() = default;
    // How many places there are.
    virtual int numbersWithCalloutViewForMapView() = 0;
    // Where place `index` lies, in the map's coordinate system (GCJ-02).
    virtual QGeoCoordinate coordinateForMapViewWithIndex(int index) = 0;
    // The callout content of place `index` (the bubble owns it).
    virtual QWidget *mapViewCalloutContentViewWithIndex(int index) = 0;
    // The pin picture of place `index`.
    virtual QPixmap baseMKAnnotationViewImageWithIndex(int index) = 0;
    // The callout of place `index` was tapped, `isRight` in its right-hand part.
    virtual void calloutViewDidSelectedWithIndex(int index, bool isRight) { static_cast<void>(index), static_cast<void>(isRight); }
};

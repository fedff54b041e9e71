/*
 * Wraps the system map and acts both as its delegate and as the callout bubble's delegate.
 * beginLoad rebuilds one pin per place from the data source, tagging each with its index.
 * Selecting a pin adds a separate callout anchor at the pin's coordinate with the same tag.
 * mapViewViewForAnnotation turns that anchor into a bubble filled by the data source. At most one
 * anchor exists, held in m_calloutAnnotation. Deselecting the matching pin, a tap on the bubble,
 * or a reload removes it.
 */
#include "discovery/MapView.h"

#include "discovery/BasicMapAnnotation.h"
#include "discovery/CallOutAnnotationView.h"
#include "discovery/CalloutMapAnnotation.h"

#include <algorithm>

MapView::MapView(MapViewDelegate *delegate, QWidget *parent)
    : QWidget(parent)
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("mapComponent"));
    // The inner map is sized to fill this widget on every resizeEvent.
    m_mapView = new SystemMapView(this);
    m_mapView->setDelegate(this);
}

MapView::~MapView() = default;

void MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_mapView->setGeometry(0, 0, width(), height());
}

void MapView::closeCallout()
{
    // With no open bubble there is nothing to do, so repeated calls are harmless.
    if (!m_calloutAnnotation)
        return;
    // The local copy keeps the anchor alive for the removal, while the member is already empty for
    // any callback the removal raises.
    const std::shared_ptr<CalloutMapAnnotation> anchor = m_calloutAnnotation;
    m_calloutAnnotation.reset();
    m_mapView->removeAnnotation(anchor);
}

void MapView::beginLoad()
{
    // An open bubble indexes the old list: it closes before the pins change.
    closeCallout();
    for (const std::shared_ptr<BasicMapAnnotation> &pin : std::as_const(m_annotationList))
        m_mapView->removeAnnotation(pin);
    m_annotationList.clear();
    // The data source is held weakly. If it is gone, the map is left with no pins.
    MapViewDelegate *delegate = m_delegate.get();
    if (!delegate)
        return;
    // Pin tags are the indices 0 to n-1, and the count is asked on each pass. A count of zero adds
    // nothing.
    for (int i = 0; i < delegate->numbersWithCalloutViewForMapView(); ++i) {
        const QGeoCoordinate at = delegate->coordinateForMapViewWithIndex(i);
        auto pin = std::make_shared<BasicMapAnnotation>(at.latitude(), at.longitude(), i);
        m_annotationList.append(pin);
        m_mapView->addAnnotation(pin);
    }
    // With no pins the region would come from the ±360 sentinels, so zooming is skipped.
    if (!m_annotationList.isEmpty())
        zoomToMapPoints(m_mapView, m_annotationList);
}

void MapView::zoomToMapPoints(SystemMapView *mapView, const QList<std::shared_ptr<BasicMapAnnotation>> &annotations)
{
    // The sentinels lie outside every valid latitude and longitude, so the first pin replaces all
    // four.
    double minLat = 360;
    double minLon = 360;
    double maxLat = -360;
    double maxLon = -360;
    for (const std::shared_ptr<BasicMapAnnotation> &pin : annotations) {
        const QGeoCoordinate at = pin->coordinate();
        minLat = std::min(minLat, at.latitude());
        maxLat = std::max(maxLat, at.latitude());
        minLon = std::min(minLon, at.longitude());
        maxLon = std::max(maxLon, at.longitude());
    }
    // For example, pins at (30.0, 120.0) and (30.2, 120.4) give the centre (30.1, 120.2) and spans
    // 0.21 by 0.41. A single pin gives 0.01 by 0.01.
    const MapRegion region{QGeoCoordinate((minLat + maxLat) / 2, (minLon + maxLon) / 2),
                           MapSpan{maxLat - minLat + kSpanMargin, maxLon - minLon + kSpanMargin}};
    // A region the map refuses leaves the map where it was.
    static_cast<void>(mapView->setRegion(region, true));
}

MapAnnotationView *MapView::mapViewViewForAnnotation(SystemMapView *mapView, const std::shared_ptr<MapAnnotation> &annotation)
{
    if (auto *anchor = dynamic_cast<CalloutMapAnnotation *>(annotation.get())) {
        auto *bubble = dynamic_cast<CallOutAnnotationView *>(
            mapView->dequeueReusableAnnotationViewWithIdentifier(CallOutAnnotationView::kIdentifier));
        if (!bubble)
            bubble = new CallOutAnnotationView(annotation, CallOutAnnotationView::kIdentifier, this, mapView);
        // A reused bubble may have shown another place, so its content is set from the anchor's
        // tag each time.
        if (MapViewDelegate *delegate = m_delegate.get())
            bubble->setContent(delegate->mapViewCalloutContentViewWithIndex(anchor->tag()));
        return bubble;
    }
    if (auto *pin = dynamic_cast<BasicMapAnnotation *>(annotation.get())) {
        MapAnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(kPinIdentifier);
        if (!view) {
            view = new MapAnnotationView(annotation, kPinIdentifier, mapView);
            view->setCanShowCallout(false);
            if (MapViewDelegate *delegate = m_delegate.get())
                view->setImage(delegate->baseMKAnnotationViewImageWithIndex(pin->tag()));
            // The pin's point is the tip at its foot.
            view->setCenterOffset(QPoint(0, -view->height() / 2));
        }
        return view;
    }
    return nullptr;
}

void MapView::mapViewDidSelectAnnotationView(SystemMapView *mapView, MapAnnotationView *view)
{
    auto *pin = dynamic_cast<BasicMapAnnotation *>(view->annotation().get());
    if (!pin)
        return;
    // Selecting a pin at the open bubble's coordinate keeps that bubble. The match is by
    // coordinate, so two pins at one point share it.
    if (m_calloutAnnotation && m_calloutAnnotation->coordinate() == pin->coordinate())
        return;
    closeCallout();
    // The anchor copies the pin's tag, and that tag is what the bubble's content and the tap
    // report use.
    m_calloutAnnotation = std::make_shared<CalloutMapAnnotation>(pin->coordinate().latitude(), pin->coordinate().longitude(),
                                                                 pin->tag());
    mapView->addAnnotation(m_calloutAnnotation);
    mapView->setCenterCoordinate(pin->coordinate(), true);
}

void MapView::mapViewDidDeselectAnnotationView(SystemMapView *, MapAnnotationView *view)
{
    // The match is by coordinate, not by object. This lets didSelectAnnotationView pass the
    // bubble's own view here.
    if (m_calloutAnnotation && view->annotation() && view->annotation()->coordinate() == m_calloutAnnotation->coordinate())
        closeCallout();
}

void MapView::didSelectAnnotationView(CallOutAnnotationView *view, bool isRight)
{
    if (!m_calloutAnnotation)
        return;
    // The tag is read before the data source is told, because its handler may reload and close the
    // bubble. For the same reason, the close step checks the anchor again.
    const int tag = m_calloutAnnotation->tag();
    if (MapViewDelegate *delegate = m_delegate.get())
        delegate->calloutViewDidSelectedWithIndex(tag, isRight);
    // Then the bubble closes, as deselecting its pin does (the anchor matches itself).
    mapViewDidDeselectAnnotationView(m_mapView, view);
    // Clearing the map's selection without animation lets a later tap on the same pin select it
    // again.
    if (std::shared_ptr<MapAnnotation> selected = m_mapView->selectedAnnotation())
        m_mapView->deselectAnnotation(selected, false);
}

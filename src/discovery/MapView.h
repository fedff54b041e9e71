#pragma once

#include "discovery/CallOutAnnotationViewDelegate.h"
#include "discovery/MapViewDelegate.h"
#include "platform/SystemMapView.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QWidget>

#include <memory>

class BasicMapAnnotation;
class CalloutMapAnnotation;

// The map component for many places at once: it asks its data source for the places, draws one
// pin each, zooms to fit them, and on selecting a pin shows a callout bubble of its own above it
// instead of the map's. A tap on the bubble goes to the data source with the place's index and
// whether it hit the bubble's right-hand part; the bubble then closes.
class MapView : public QWidget, public SystemMapViewDelegate, public CallOutAnnotationViewDelegate
{
    Q_OBJECT
public:
    // The reuse identifier of pins.
    static inline const QString kPinIdentifier = QStringLiteral("CustomAnnotation");
    // Added to both spans of the fitted region, so that one place is not zoomed to a point.
    static constexpr double kSpanMargin = 0.01;

    // The component asking `delegate` (held weakly; it must be a QObject).
    explicit MapView(MapViewDelegate *delegate, QWidget *parent = nullptr);
    ~MapView() override;

    // The phone's map inside.
    SystemMapView *mapView() const { return m_mapView; }
    // Loads the pins again from the data source (an open bubble closes first) and zooms to them.
    void beginLoad();
    // Fits the region to `annotations`, keeping it when the map refuses the region.
    void zoomToMapPoints(SystemMapView *mapView, const QList<std::shared_ptr<BasicMapAnnotation>> &annotations);
    // The pins, in index order.
    const QList<std::shared_ptr<BasicMapAnnotation>> &annotationList() const { return m_annotationList; }
    // The anchor of the open bubble, or nullptr.
    std::shared_ptr<CalloutMapAnnotation> calloutAnnotation() const { return m_calloutAnnotation; }

    MapAnnotationView *mapViewViewForAnnotation(SystemMapView *mapView,
                                                const std::shared_ptr<MapAnnotation> &annotation) override;
    void mapViewDidSelectAnnotationView(SystemMapView *mapView, MapAnnotationView *view) override;
    void mapViewDidDeselectAnnotationView(SystemMapView *mapView, MapAnnotationView *view) override;
    void didSelectAnnotationView(CallOutAnnotationView *view, bool isRight) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void closeCallout();

    WeakDelegate<MapViewDelegate> m_delegate;
    SystemMapView *m_mapView = nullptr;
    QList<std::shared_ptr<BasicMapAnnotation>> m_annotationList;
    std::shared_ptr<CalloutMapAnnotation> m_calloutAnnotation;
};

#pragma once

#include "platform/WeakDelegate.h"

#include <QGeoCoordinate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class MapAnnotation;
class MapAnnotationView;
class QLabel;
class QVariantAnimation;
class SystemMapView;

// How much of the earth a map shows, in degrees.
struct MapSpan
{
    double latitudeDelta = 0.0;
    double longitudeDelta = 0.0;
};

// What a map shows: a centre and a span around it.
struct MapRegion
{
    QGeoCoordinate center;
    MapSpan span;
};

// What the map asks of and tells its delegate; every call arrives on the GUI thread.
class SystemMapViewDelegate
{
public:
    virtual ~SystemMapViewDelegate() = default;
    // The view marking `annotation` (usually dequeued by its identifier); nullptr: the map's default
    // (a red pin, the blue dot for the user's position).
    virtual MapAnnotationView *mapViewViewForAnnotation(SystemMapView *mapView,
                                                        const std::shared_ptr<MapAnnotation> &annotation);
    // A mark was selected (tapped, or selected by code).
    virtual void mapViewDidSelectAnnotationView(SystemMapView *mapView, MapAnnotationView *view);
    // A selected mark was deselected.
    virtual void mapViewDidDeselectAnnotationView(SystemMapView *mapView, MapAnnotationView *view);
};

// The phone's map. No map tiles exist on this machine and none are fetched: the map paints its
// own backdrop (a street grid with a scale) and places its marks by the region it shows. Places
// are annotations; each gets a view from the delegate, reused by identifier. One mark is
// selected at a time; a tap on the backdrop deselects it. A drag moves the map and the wheel
// zooms it about its centre, as a drag and a pinch do on the phone. The user's position (in the map's
// coordinate system) is drawn by the map as a blue dot when shown.
class SystemMapView : public QWidget
{
    Q_OBJECT
public:
    // Seconds an animated move of the region takes (scaled by the timer time scale).
    static constexpr double kAnimationSeconds = 0.3;

    // An empty map centred on 临沂市.
    explicit SystemMapView(QWidget *parent = nullptr);
    ~SystemMapView() override;

    // The delegate (held weakly; it must be a QObject).
    void setDelegate(SystemMapViewDelegate *delegate);

    // The region shown (the one an animation is heading for).
    MapRegion region() const { return m_region; }
    // Shows `region`; a region the map refuses (a centre off the earth, a negative or too wide
    // span, numbers that are not finite) is not taken and the error is returned.
    [[nodiscard]] std::optional<QString> setRegion(const MapRegion &region, bool animated);
    // Why the map would refuse `region`, or nothing.
    [[nodiscard]] static std::optional<QString> regionError(const MapRegion &region);
    // Moves the centre, keeping the span (a centre off the earth is ignored).
    void setCenterCoordinate(const QGeoCoordinate &center, bool animated);
    // Whether the region is still moving.
    bool isAnimating() const;
    // Whether a drag moves the map and the wheel zooms it, the phone's drag and pinch (on by default).
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    // Adds a place; the delegate is asked for its view.
    void addAnnotation(const std::shared_ptr<MapAnnotation> &annotation);
    // Removes a place; its view goes back to the reuse pool.
    void removeAnnotation(const std::shared_ptr<MapAnnotation> &place);
    // The places on the map, in the order added.
    QList<std::shared_ptr<MapAnnotation>> annotations() const { return m_annotations; }
    // The view marking a place on the map, or nullptr.
    MapAnnotationView *viewForAnnotation(const std::shared_ptr<MapAnnotation> &annotation) const;
    // A free view of that identifier, or nullptr.
    MapAnnotationView *dequeueReusableAnnotationViewWithIdentifier(const QString &identifier);
    // Selects a place's mark (deselecting the one selected before).
    void selectAnnotation(const std::shared_ptr<MapAnnotation> &annotation, bool animated);
    // Deselects a place's mark.
    void deselectAnnotation(const std::shared_ptr<MapAnnotation> &annotation, bool animated);
    // The selected place, or nullptr.
    std::shared_ptr<MapAnnotation> selectedAnnotation() const { return m_selected; }
    // The text of the map's own callout while one shows, else "".
    QString calloutText() const;

    // Whether the map draws the user's position.
    bool showsUserLocation() const { return m_showsUserLocation; }
    // Turns the user's position on or off.
    void setShowsUserLocation(bool shows);
    // Where the user is, in the map's coordinate system (invalid: unknown).
    QGeoCoordinate userLocation() const { return m_userLocation; }
    // Sets where the user is.
    void setUserLocation(const QGeoCoordinate &coordinate);

    // Where a point lies on the map's face.
    QPointF pointForCoordinate(const QGeoCoordinate &coordinate) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Raises the marks by their priority (the selected one on top of its own) and the callout over all.
    void restack();
    MapAnnotationView *makeView(const std::shared_ptr<MapAnnotation> &annotation);
    void placeViews();
    void placeCallout();
    void moveTo(const MapRegion &region, bool animated);
    MapRegion shownRegion() const;

    WeakDelegate<SystemMapViewDelegate> m_delegate;
    MapRegion m_region;
    MapRegion m_from;
    double m_progress = 1.0;
    QPointer<QVariantAnimation> m_animation;
    QList<std::shared_ptr<MapAnnotation>> m_annotations;
    QHash<MapAnnotation *, QPointer<MapAnnotationView>> m_views;
    QList<QPointer<MapAnnotationView>> m_reusable;
    std::shared_ptr<MapAnnotation> m_selected;
    QLabel *m_callout = nullptr;
    bool m_showsUserLocation = false;
    QGeoCoordinate m_userLocation;
    bool m_scrollEnabled = true;
    std::optional<QPoint> m_dragFrom;
    bool m_dragged = false;
};

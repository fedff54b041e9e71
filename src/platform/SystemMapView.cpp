/*
 * Draws a tile-free map that projects coordinates onto its face using the region it shows. It
 * keeps one view per annotation and paints a street-grid backdrop with a scale bar. Region changes
 * go through moveTo, which either jumps or runs an animation whose progress blends shownRegion
 * from m_from to m_region. Every step re-runs placeViews, which places each annotation view and
 * then the callout. Views come from makeView and return to m_reusable on removal for
 * dequeueReusableAnnotationViewWithIdentifier. The single m_selected pointer drives stacking, the
 * callout label and the delegate calls, while drags pan, the wheel zooms and a plain tap clears
 * the selection.
 */
#include "platform/SystemMapView.h"

#include "platform/MapAnnotation.h"
#include "platform/MapAnnotationView.h"
#include "platform/PinAnnotationView.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The map opens on 临沂市 (GCJ-02), a few streets across.
const QGeoCoordinate kStartCentre(35.0575, 118.3615);
// Degrees of latitude and of longitude shown at start.
constexpr double kStartSpan = 0.05;
// Metres in one degree of latitude; the scale bar multiplies it by cos(latitude) for longitude.
constexpr double kMetresPerDegree = 111320.0;
// Streets are drawn about this many points apart.
constexpr int kGridStep = 40;
// Side, in points, of the user-location dot view.
constexpr int kUserDot = 14;
// One wheel notch zooms by this factor; the span stays between a street and a province.
constexpr double kZoomStep = 1.25;
// These bounds apply only to wheel zoom; setRegion itself accepts spans up to 180 by 360.
constexpr double kSmallestSpan = 0.002;
constexpr double kWidestSpan = 20.0;

// False for NaN and both infinities.
bool isFiniteNumber(double v)
{
    return std::isfinite(v);
}

// A view of the blue dot the map draws at the user's position.
class UserLocationView : public MapAnnotationView
{
public:
    using MapAnnotationView::MapAnnotationView;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(QColor(0, 122, 255));
        // Inset by 2 so the 3-point white ring is not clipped at the view's edge.
        p.drawEllipse(QRectF(2, 2, width() - 4, height() - 4));
    }
};

// The annotation of the user's own position (the map's own, never the delegate's).
class UserLocationAnnotation : public MapAnnotation
{
public:
    using MapAnnotation::MapAnnotation;
};

} // namespace

// Returning nullptr makes makeView create a PinAnnotationView.
MapAnnotationView *SystemMapViewDelegate::mapViewViewForAnnotation(SystemMapView *, const std::shared_ptr<MapAnnotation> &)
{
    return nullptr;
}

// The default notifications do nothing.
void SystemMapViewDelegate::mapViewDidSelectAnnotationView(SystemMapView *, MapAnnotationView *) {}

void SystemMapViewDelegate::mapViewDidDeselectAnnotationView(SystemMapView *, MapAnnotationView *) {}

SystemMapView::SystemMapView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("systemMapView"));
    m_region = MapRegion{kStartCentre, MapSpan{kStartSpan, kStartSpan}};
    m_callout = new QLabel(this);
    m_callout->setObjectName(QStringLiteral("mapCallout"));
    // Pin titles are store names from the server: never read as markup.
    m_callout->setTextFormat(Qt::PlainText);
    m_callout->setAlignment(Qt::AlignCenter);
    m_callout->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; border: 1px solid #c8c8c8;"
                                            " border-radius: 8px; padding: 6px 10px; }"));
    m_callout->hide();
}

SystemMapView::~SystemMapView() = default;

void SystemMapView::setDelegate(SystemMapViewDelegate *delegate)
{
    m_delegate = delegate;
}

std::optional<QString> SystemMapView::regionError(const MapRegion &region)
{
    const double lat = region.center.latitude();
    const double lon = region.center.longitude();
    const MapSpan &span = region.span;
    // A centre of (91, 0) or a span of (-0.1, 0.05) is refused; a zero span passes, and
    // pointForCoordinate then gives that axis a scale of 1e6.
    const bool bad = !isFiniteNumber(lat) || !isFiniteNumber(lon) || std::abs(lat) > 90 || std::abs(lon) > 180
        || !isFiniteNumber(span.latitudeDelta) || !isFiniteNumber(span.longitudeDelta) || span.latitudeDelta < 0 || span.longitudeDelta < 0
        || span.latitudeDelta > 180 || span.longitudeDelta > 360;
    if (!bad)
        return std::nullopt;
    // Each number is printed with eight decimals, e.g. "center:91.00000000, 0.00000000".
    return QStringLiteral("Invalid Region <center:%1, %2 span:%3, %4>")
        .arg(lat, 0, 'f', 8)
        .arg(lon, 0, 'f', 8)
        .arg(span.latitudeDelta, 0, 'f', 8)
        .arg(span.longitudeDelta, 0, 'f', 8);
}

std::optional<QString> SystemMapView::setRegion(const MapRegion &region, bool animated)
{
    // A refused region leaves m_region, the animation and the views untouched.
    if (std::optional<QString> error = regionError(region))
        return error;
    moveTo(region, animated);
    return std::nullopt;
}

void SystemMapView::setCenterCoordinate(const QGeoCoordinate &center, bool animated)
{
    // Keeps the target span rather than a mid-animation one; an invalid centre is dropped
    // silently, unlike setRegion, which reports it.
    const MapRegion moved{center, m_region.span};
    if (!regionError(moved))
        moveTo(moved, animated);
}

bool SystemMapView::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void SystemMapView::moveTo(const MapRegion &region, bool animated)
{
    // Taking the region drawn right now, before stopping the old animation, makes an interrupting
    // move start from where the map is rather than from either endpoint.
    m_from = shownRegion();
    if (m_animation)
        m_animation->stop();
    m_region = region;
    const int ms = animated ? Timer::scaledMilliseconds(kAnimationSeconds) : 0;
    // A non-positive duration, from animated being false or from the scaled time, jumps at once.
    if (ms <= 0) {
        m_progress = 1.0;
        placeViews();
        update();
        return;
    }
    // With zero progress, shownRegion returns m_from until the first valueChanged arrives.
    m_progress = 0.0;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        placeViews();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        // Forcing exactly 1 makes shownRegion return m_region itself rather than a blend.
        m_progress = 1.0;
        placeViews();
        update();
    });
    m_animation = animation;
    // DeleteWhenStopped frees the animation once it stops; m_animation is a QPointer, so it then
    // reads null and isAnimating returns false.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

MapRegion SystemMapView::shownRegion() const
{
    // At rest this returns the target; otherwise each of the four numbers is blended linearly, so
    // progress 0.5 between spans 0.05 and 0.1 gives 0.075.
    if (m_progress >= 1.0)
        return m_region;
    const auto mix = [this](double a, double b) { return a + (b - a) * m_progress; };
    return MapRegion{QGeoCoordinate(mix(m_from.center.latitude(), m_region.center.latitude()),
                                    mix(m_from.center.longitude(), m_region.center.longitude())),
                     MapSpan{mix(m_from.span.latitudeDelta, m_region.span.latitudeDelta),
                             mix(m_from.span.longitudeDelta, m_region.span.longitudeDelta)}};
}

QPointF SystemMapView::pointForCoordinate(const QGeoCoordinate &coordinate) const
{
    const MapRegion shown = shownRegion();
    // The span fits the map's face; the scale is the same both ways, as a map's is.
    const double latScale = shown.span.latitudeDelta > 0 ? height() / shown.span.latitudeDelta : 1e6;
    const double lonScale = shown.span.longitudeDelta > 0 ? width() / shown.span.longitudeDelta : 1e6;
    // The smaller scale makes the whole span fit; a 400×200 map with span 0.05×0.05 gives
    // min(4000, 8000) = 4000 points per degree, so 0.1 degrees of longitude show across.
    const double scale = std::min(latScale, lonScale);
    const double x = width() / 2.0 + (coordinate.longitude() - shown.center.longitude()) * scale;
    // Screen y grows downwards, so latitude north of the centre is subtracted.
    const double y = height() / 2.0 - (coordinate.latitude() - shown.center.latitude()) * scale;
    return QPointF(x, y);
}

MapAnnotationView *SystemMapView::makeView(const std::shared_ptr<MapAnnotation> &annotation)
{
    MapAnnotationView *view = nullptr;
    // The map's own user-location annotation always gets the blue dot; the delegate is never asked
    // for it.
    if (dynamic_cast<UserLocationAnnotation *>(annotation.get())) {
        view = new UserLocationView(annotation, QStringLiteral("userLocation"), this);
        view->resize(kUserDot, kUserDot);
        view->setZPriority(MapAnnotationView::kZPriorityUserLocation);
    } else if (SystemMapViewDelegate *delegate = m_delegate.get()) {
        view = delegate->mapViewViewForAnnotation(this, annotation);
    }
    if (!view)
        view = new PinAnnotationView(annotation, QStringLiteral("pin"), this);
    // Reparenting and reassigning the annotation cover delegate views taken from the pool, and
    // removing the view from m_reusable keeps it from being handed out again while in use.
    view->setParent(this);
    view->setAnnotation(annotation);
    m_reusable.removeAll(view);
    // A weak capture keeps the connection from holding a removed annotation alive; a tap after it
    // is gone does nothing.
    std::weak_ptr<MapAnnotation> weak = annotation;
    // Drops any earlier tapped connection to this map, so a reused view selects only its current
    // annotation.
    disconnect(view, &MapAnnotationView::tapped, this, nullptr);
    connect(view, &MapAnnotationView::tapped, this, [this, weak] {
        if (std::shared_ptr<MapAnnotation> tapped = weak.lock())
            selectAnnotation(tapped, true);
    });
    view->show();
    return view;
}

void SystemMapView::addAnnotation(const std::shared_ptr<MapAnnotation> &annotation)
{
    // Null and already-present annotations are ignored; presence is judged by shared_ptr identity.
    if (!annotation || m_annotations.contains(annotation))
        return;
    m_annotations.append(annotation);
    // Views are keyed by the raw annotation pointer, so the lookup needs no shared_ptr copy.
    m_views.insert(annotation.get(), makeView(annotation));
    restack();
    placeViews();
}

void SystemMapView::restack()
{
    QList<MapAnnotationView *> views;
    for (const std::shared_ptr<MapAnnotation> &annotation : std::as_const(m_annotations)) {
        if (MapAnnotationView *view = viewForAnnotation(annotation))
            views.append(view);
    }
    // The stable sort keeps insertion order among equals. Lower priorities are raised first so
    // higher ones end on top, and within a priority the selected view is raised last.
    std::stable_sort(views.begin(), views.end(), [](const MapAnnotationView *a, const MapAnnotationView *b) {
        if (a->zPriority() != b->zPriority())
            return a->zPriority() < b->zPriority();
        return !a->isSelected() && b->isSelected();
    });
    for (MapAnnotationView *view : std::as_const(views))
        view->raise();
    // The callout is raised last so it stays above every mark.
    m_callout->raise();
}

void SystemMapView::removeAnnotation(const std::shared_ptr<MapAnnotation> &place)
{
    // A copy: the place handed in may be an entry of the list it is removed from, which the
    // removal moves the next place into.
    const std::shared_ptr<MapAnnotation> annotation = place;
    if (!annotation || !m_annotations.contains(annotation))
        return;
    // Deselecting while the view is still mapped lets the delegate be told with that view.
    if (m_selected == annotation)
        deselectAnnotation(annotation, false);
    m_annotations.removeAll(annotation);
    // The QPointer is null if the view was already destroyed, and then nothing is pooled.
    QPointer<MapAnnotationView> view = m_views.take(annotation.get());
    if (view) {
        view->hide();
        view->setSelected(false);
        view->setAnnotation(nullptr);
        disconnect(view, &MapAnnotationView::tapped, this, nullptr);
        // The hidden view keeps this map as parent and is handed out again only through dequeue.
        m_reusable.append(view);
    }
}

MapAnnotationView *SystemMapView::viewForAnnotation(const std::shared_ptr<MapAnnotation> &annotation) const
{
    // An unknown annotation gives a null QPointer, so this returns nullptr.
    return annotation ? m_views.value(annotation.get()).data() : nullptr;
}

MapAnnotationView *SystemMapView::dequeueReusableAnnotationViewWithIdentifier(const QString &identifier)
{
    for (int i = 0; i < m_reusable.size(); ++i) {
        MapAnnotationView *view = m_reusable.at(i);
        // Pool entries whose view was destroyed are null; they are skipped here but not removed.
        if (view && view->reuseIdentifier() == identifier) {
            m_reusable.removeAt(i);
            return view;
        }
    }
    return nullptr;
}

void SystemMapView::selectAnnotation(const std::shared_ptr<MapAnnotation> &annotation, bool)
{
    MapAnnotationView *view = viewForAnnotation(annotation);
    // Unknown annotations, repeat selections and the user-location dot are ignored; the animated
    // flag has no effect.
    if (!view || m_selected == annotation || dynamic_cast<UserLocationAnnotation *>(annotation.get()))
        return;
    // The delegate hears of the old deselection before the new selection.
    if (m_selected)
        deselectAnnotation(m_selected, false);
    m_selected = annotation;
    view->setSelected(true);
    restack();
    placeCallout();
    // The delegate is called after the view state and the callout are already updated.
    if (SystemMapViewDelegate *delegate = m_delegate.get())
        delegate->mapViewDidSelectAnnotationView(this, view);
}

void SystemMapView::deselectAnnotation(const std::shared_ptr<MapAnnotation> &place, bool)
{
    // A copy: the place handed in may be the selection itself, which is cleared here.
    const std::shared_ptr<MapAnnotation> annotation = place;
    if (!annotation || m_selected != annotation)
        return;
    // Clearing first makes placeCallout hide the callout.
    m_selected.reset();
    MapAnnotationView *view = viewForAnnotation(annotation);
    if (view)
        view->setSelected(false);
    placeCallout();
    // The delegate hears of a deselection only when a view exists.
    if (view) {
        if (SystemMapViewDelegate *delegate = m_delegate.get())
            delegate->mapViewDidDeselectAnnotationView(this, view);
    }
}

QString SystemMapView::calloutText() const
{
    // A hidden callout gives an empty string even if the label kept old text.
    return m_callout->isHidden() ? QString() : m_callout->text();
}

void SystemMapView::setShowsUserLocation(bool shows)
{
    m_showsUserLocation = shows;
    // Re-applying the stored location adds or removes the dot at once.
    setUserLocation(m_userLocation);
}

void SystemMapView::setUserLocation(const QGeoCoordinate &coordinate)
{
    m_userLocation = coordinate;
    // The loop stops right after the removal, which changes m_annotations, so at most one dot is
    // removed per call.
    for (const std::shared_ptr<MapAnnotation> &annotation : m_annotations) {
        if (dynamic_cast<UserLocationAnnotation *>(annotation.get())) {
            removeAnnotation(annotation);
            break;
        }
    }
    // An invalid coordinate removes the dot and adds none.
    if (m_showsUserLocation && coordinate.isValid())
        addAnnotation(std::make_shared<UserLocationAnnotation>(coordinate));
}

void SystemMapView::placeViews()
{
    for (const std::shared_ptr<MapAnnotation> &annotation : std::as_const(m_annotations)) {
        MapAnnotationView *view = viewForAnnotation(annotation);
        if (!view)
            continue;
        // The view is centred on the projected point shifted by its centerOffset; lround picks the
        // nearest whole pixel.
        const QPointF at = pointForCoordinate(annotation->coordinate()) + QPointF(view->centerOffset());
        view->move(int(std::lround(at.x() - view->width() / 2.0)), int(std::lround(at.y() - view->height() / 2.0)));
    }
    // The callout follows its mark on every move.
    placeCallout();
}

void SystemMapView::placeCallout()
{
    MapAnnotationView *view = viewForAnnotation(m_selected);
    // No callout shows without a selection, a view that allows one, and a non-empty title.
    if (!view || !view->canShowCallout() || m_selected->title().isEmpty()) {
        m_callout->hide();
        return;
    }
    m_callout->setText(m_selected->title());
    // A title wider than the map wraps, and the bubble stays inside the map beside a pin near
    // its edge, so a long address is read whole.
    const int margin = 10;
    // The widest allowed bubble is the map width less 10 on each side, but never under 80; a
    // 300-wide map gives 280.
    const int widest = std::max(80, width() - 2 * margin);
    // Measuring unwrapped first lets a short title keep its natural one-line width.
    m_callout->setWordWrap(false);
    m_callout->adjustSize();
    if (m_callout->width() > widest) {
        m_callout->setWordWrap(true);
        m_callout->resize(widest, m_callout->heightForWidth(widest));
    }
    const QRect mark = view->geometry();
    // Centred over the mark and clamped 10 points from each edge; on a map narrower than the
    // bubble, the max pins it at the left margin.
    const int left = std::clamp(mark.center().x() - m_callout->width() / 2, margin, std::max(margin, width() - margin - m_callout->width()));
    // The bubble's bottom sits 4 points above the mark's top.
    m_callout->move(left, mark.top() - m_callout->height() - 4);
    m_callout->show();
    m_callout->raise();
}

void SystemMapView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(242, 239, 233));
    const MapRegion shown = shownRegion();
    // Streets drawn on a grid that moves with the map's centre.
    const QPointF origin = pointForCoordinate(QGeoCoordinate(std::round(shown.center.latitude() * 100) / 100,
                                                             std::round(shown.center.longitude() * 100) / 100));
    // fmod may be negative; adding a step and taking % again yields 0 to 39, so -15 becomes 25.
    const int ox = int(std::fmod(origin.x(), kGridStep) + kGridStep) % kGridStep;
    const int oy = int(std::fmod(origin.y(), kGridStep) + kGridStep) % kGridStep;
    p.setPen(QPen(Qt::white, 3));
    for (int x = ox; x < width(); x += kGridStep)
        p.drawLine(x, 0, x, height());
    for (int y = oy; y < height(); y += kGridStep)
        p.drawLine(0, y, width(), y);
    p.setPen(QPen(QColor(250, 214, 140), 6));
    // Two wider coloured lines lie on the third vertical and fourth horizontal grid line.
    p.drawLine(ox + kGridStep * 2, 0, ox + kGridStep * 2, height());
    p.drawLine(0, oy + kGridStep * 3, width(), oy + kGridStep * 3);

    // The scale: a bar of a round number of metres.
    const double metresPerPoint = shown.span.longitudeDelta * kMetresPerDegree
        * std::cos(shown.center.latitude() * M_PI / 180.0) / std::max(1, width());
    if (metresPerPoint > 0 && isFiniteNumber(metresPerPoint)) {
        double metres = 1;
        // The bar length steps 1, 2, 5, 10, 20, 50…, multiplying by 2.5 after a number starting
        // with 2 and by 2 otherwise, until the bar reaches 40 points; at 3 m per point it stops at
        // 200 m, a 66-point bar.
        while (metres / metresPerPoint < 40)
            metres *= (QString::number(metres).startsWith(QLatin1Char('2')) ? 2.5 : 2);
        const int bar = int(metres / metresPerPoint);
        // From 1000 m on, the label is in kilometres, so 2000 shows as "2 km".
        const QString text = metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000) : QStringLiteral("%1 m").arg(metres);
        p.setPen(QPen(QColor(80, 80, 80), 2));
        const int y = height() - 14;
        p.drawLine(10, y, 10 + bar, y);
        p.drawLine(10, y - 4, 10, y);
        p.drawLine(10 + bar, y - 4, 10 + bar, y);
        p.drawText(QPoint(14 + bar, y + 1), text);
    }
}

void SystemMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The projection depends on width and height, so the marks are re-placed.
    placeViews();
}

void SystemMapView::mousePressEvent(QMouseEvent *event)
{
    // A press records the drag anchor; it is accepted so that move and release events arrive here.
    m_dragFrom = event->position().toPoint();
    m_dragged = false;
    event->accept();
}

void SystemMapView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves with no recorded press, or with scrolling off, do nothing.
    if (!m_dragFrom || !m_scrollEnabled)
        return;
    const QPoint now = event->position().toPoint();
    const QPoint delta = now - *m_dragFrom;
    // A 6-point Manhattan threshold tells a tap from a drag; once dragging, every move counts.
    if (!m_dragged && delta.manhattanLength() < 6)
        return;
    m_dragged = true;
    // Moving the anchor means each event applies only its own delta.
    m_dragFrom = now;
    const QPointF centre(width() / 2.0 - delta.x(), height() / 2.0 - delta.y());
    const QPointF here = pointForCoordinate(m_region.center);
    // Points per degree, measured by projecting a point one degree east; the projection uses one
    // scale both ways, so this also serves latitude.
    const double scale = (pointForCoordinate(QGeoCoordinate(m_region.center.latitude(), m_region.center.longitude() + 1)) - here).x();
    if (scale <= 0)
        return;
    // Dragging right by 40 points at 4000 points per degree moves the centre 0.01 degrees west, so
    // the ground follows the pointer.
    const QGeoCoordinate moved(m_region.center.latitude() + (height() / 2.0 - centre.y()) / scale,
                               m_region.center.longitude() + (centre.x() - width() / 2.0) / scale);
    // This is not animated, and an off-earth centre is dropped.
    setCenterCoordinate(moved, false);
}

void SystemMapView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Integer division turns deltas under 120 into zero notches, which do nothing.
    const int notches = event->angleDelta().y() / 120;
    if (!m_scrollEnabled || notches == 0)
        return;
    // Turning away from the user zooms in, as the phone's pinch outwards does.
    const double factor = std::pow(kZoomStep, -notches);
    // One notch away gives factor 0.8, so span 0.05 becomes 0.04; each axis is clamped on its own.
    const auto zoomed = [factor](double span) { return std::clamp(span * factor, kSmallestSpan, kWidestSpan); };
    const MapRegion region{m_region.center, MapSpan{zoomed(m_region.span.latitudeDelta), zoomed(m_region.span.longitudeDelta)}};
    // The result is ignored: a clamped span around the current centre passes regionError.
    static_cast<void>(setRegion(region, false));
}

void SystemMapView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a press with no drag counts as a tap; a release after a drag keeps the selection.
    const bool tap = m_dragFrom && !m_dragged;
    m_dragFrom.reset();
    event->accept();
    // A tap on the backdrop deselects the selected mark.
    if (tap && m_selected)
        deselectAnnotation(m_selected, true);
}

#include "platform/ScrollView.h"

#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Only the samples of this last stretch of a drag count for the speed at release.
constexpr qint64 kVelocityWindowMs = 100;
// A finger resting this long before it lets go throws nothing.
constexpr qint64 kRestBeforeReleaseMs = 60;
// Points per second below which a release does not fling.
constexpr qreal kMinimumFlingSpeed = 250.0;
constexpr qreal kMaximumFlingSpeed = 5000.0;
// How far a fling carries per point-per-second of speed (the phone's normal deceleration).
constexpr qreal kFlingDistancePerSpeed = 0.45;
// Past an edge the content follows the finger at this share.
constexpr qreal kRubberBandFactor = 0.5;
// A paging view moved by the wheel slides to a whole page once the wheel was still this long.
constexpr double kWheelRestSeconds = 0.15;
// Less room than this to scroll along an axis is none.
constexpr qreal kLeastRoom = 1.0;

// The one scroll view whose drag the current press became, so nested views never both move.
QPointer<ScrollView> &dragOwner()
{
    static QPointer<ScrollView> owner;
    return owner;
}

} // namespace

ScrollView::ScrollView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(viewport());
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_content->resize(0, 0);
    watch(viewport());

    QScroller *s = QScroller::scroller(this);
    QScrollerProperties properties = s->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::ScrollingCurve, QEasingCurve(QEasingCurve::OutCubic));
    s->setScrollerProperties(properties);
    connect(s, &QScroller::stateChanged, this, [this](QScroller::State state) { scrollerStateChanged(int(state)); });
}

ScrollView::~ScrollView()
{
    if (dragOwner() == this)
        dragOwner() = nullptr;
    m_ignoreScroller = true;
    // Footer and header talk to this view while they go; let them go first.
    delete m_header;
    delete m_footer;
}

QWidget *ScrollView::contentView() const
{
    return m_content;
}

QSizeF ScrollView::contentSize() const
{
    return m_contentSize;
}

void ScrollView::setContentSize(const QSizeF &size)
{
    const QSizeF sane(std::max<qreal>(0, size.width()), std::max<qreal>(0, size.height()));
    if (sane == m_contentSize)
        return;
    m_contentSize = sane;
    m_content->resize(int(std::ceil(sane.width())), int(std::ceil(sane.height())));
    syncScrollBars();
    if (m_scrollerState != int(QScroller::Inactive))
        scroller()->resendPrepareEvent();
    relayout();
}

QPointF ScrollView::contentOffset() const
{
    return m_offset;
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    setContentOffset(offset, animated ? kAnimationSeconds : 0.0);
}

void ScrollView::setContentOffset(const QPointF &offset, double seconds)
{
    if (m_dragging)
        return;
    if (seconds <= 0) {
        stopScrolling();
        applyOffset(offset);
        // An offset between two pages is where the content was put, not where it rests.
        if (m_paging)
            scheduleSettle();
        return;
    }
    moveTo(offset, seconds, false);
}

double ScrollView::animationSeconds() const
{
    return m_animating ? m_animationSeconds : 0;
}

QMarginsF ScrollView::contentInset() const
{
    return m_inset;
}

void ScrollView::setContentInset(const QMarginsF &inset)
{
    if (inset == m_inset)
        return;
    m_inset = inset;
    syncScrollBars();
    if (m_scrollerState != int(QScroller::Inactive))
        scroller()->resendPrepareEvent();
    relayout();
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    const QSize view = viewportSize();
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right() - view.width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom() - view.height()));
}

QSize ScrollView::viewportSize() const
{
    // A widget moved or resized while hidden lays out its children only once it is shown.
    if (testAttribute(Qt::WA_PendingResizeEvent))
        return contentsRect().marginsRemoved(viewportMargins()).size();
    return viewport()->size();
}

QRectF ScrollView::visibleContentRect() const
{
    return QRectF(m_offset, QSizeF(viewportSize()));
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    const QRectF visible = visibleContentRect();
    QPointF target = m_offset;
    if (rect.width() >= visible.width() || rect.left() < visible.left())
        target.setX(rect.left());
    else if (rect.right() > visible.right())
        target.setX(rect.right() - visible.width());
    if (rect.height() >= visible.height() || rect.top() < visible.top())
        target.setY(rect.top());
    else if (rect.bottom() > visible.bottom())
        target.setY(rect.bottom() - visible.height());
    setContentOffset(clampOffset(target), animated);
}

bool ScrollView::isScrollEnabled() const
{
    return m_scrollEnabled;
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
}

bool ScrollView::isPagingEnabled() const
{
    return m_paging;
}

void ScrollView::setPagingEnabled(bool enabled)
{
    m_paging = enabled;
    if (enabled)
        scheduleSettle();
}

bool ScrollView::bounces() const
{
    return m_bounces;
}

void ScrollView::setBounces(bool bounces)
{
    m_bounces = bounces;
}

bool ScrollView::alwaysBounceVertical() const
{
    return m_bounceVertical;
}

void ScrollView::setAlwaysBounceVertical(bool bounce)
{
    m_bounceVertical = bounce;
}

bool ScrollView::alwaysBounceHorizontal() const
{
    return m_bounceHorizontal;
}

void ScrollView::setAlwaysBounceHorizontal(bool bounce)
{
    m_bounceHorizontal = bounce;
}

bool ScrollView::isDragging() const
{
    return m_dragging;
}

bool ScrollView::isDecelerating() const
{
    return m_decelerating;
}

bool ScrollView::isScrolling() const
{
    // A paging view the wheel moved, or one left between two pages, is on its way to a page.
    return m_dragging || m_scrollerState != int(QScroller::Inactive) || m_wheelTimer || m_settleQueued;
}

void ScrollView::stopScrolling()
{
    if (m_scrollerState == int(QScroller::Inactive))
        return;
    // The scroller would jump to its clamped position on stop; the content stays where it is.
    m_ignoreScroller = true;
    scroller()->stop();
    m_ignoreScroller = false;
}

QScroller *ScrollView::scroller() const
{
    return QScroller::scroller(const_cast<ScrollView *>(this));
}

RefreshHeader *ScrollView::refreshHeader() const
{
    return m_header;
}

void ScrollView::setRefreshHeader(RefreshHeader *header)
{
    if (header == m_header)
        return;
    delete m_header;
    m_header = header;
    if (header)
        static_cast<RefreshControl *>(header)->attach(this);
}

LoadMoreFooter *ScrollView::loadMoreFooter() const
{
    return m_footer;
}

void ScrollView::setLoadMoreFooter(LoadMoreFooter *footer)
{
    if (footer == m_footer)
        return;
    delete m_footer;
    m_footer = footer;
    if (footer)
        static_cast<RefreshControl *>(footer)->attach(this);
}

// ---- zooming

QWidget *ScrollView::zoomView() const
{
    return m_zoomView;
}

void ScrollView::setZoomView(QWidget *view)
{
    m_zoomView = view;
    m_zoomScale = 1.0;
    if (!view) {
        m_zoomBaseSize = QSizeF();
        return;
    }
    if (view->parentWidget() != m_content)
        view->setParent(m_content);
    m_zoomBaseSize = view->size();
    layoutZoomView();
}

qreal ScrollView::zoomScale() const
{
    return m_zoomScale;
}

void ScrollView::setZoomScale(qreal scale, bool animated)
{
    if (!m_zoomView)
        return;
    const QPointF centre(viewportSize().width() / 2.0, viewportSize().height() / 2.0);
    const qreal target = std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    if (!animated) {
        applyZoom(target, centre);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_zoomScale);
    animation->setEndValue(target);
    animation->setDuration(std::max(1, Timer::scaledMilliseconds(kAnimationSeconds)));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, centre](const QVariant &value) { applyZoom(value.toReal(), centre); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

qreal ScrollView::minimumZoomScale() const
{
    return m_minZoom;
}

void ScrollView::setMinimumZoomScale(qreal scale)
{
    m_minZoom = std::max<qreal>(0.01, scale);
}

qreal ScrollView::maximumZoomScale() const
{
    return m_maxZoom;
}

void ScrollView::setMaximumZoomScale(qreal scale)
{
    m_maxZoom = std::max<qreal>(0.01, scale);
}

void ScrollView::zoomToRect(const QRectF &rect, bool animated)
{
    if (!m_zoomView || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QSizeF view = viewportSize();
    const qreal scale = std::clamp(std::min(view.width() / rect.width(), view.height() / rect.height()), m_minZoom,
                                   std::max(m_minZoom, m_maxZoom));
    stopScrolling();
    applyZoom(scale, QPointF());
    const QPointF centre = rect.center() * scale;
    setContentOffset(clampOffset(centre - QPointF(view.width() / 2.0, view.height() / 2.0)), animated);
}

void ScrollView::applyZoom(qreal scale, const QPointF &anchorInView)
{
    if (!m_zoomView)
        return;
    // The content point under the anchor stays under it.
    const QPointF anchorContent = (m_offset + anchorInView) / m_zoomScale;
    m_zoomScale = scale;
    layoutZoomView();
    applyOffset(clampOffset(anchorContent * scale - anchorInView));
    emit didZoom();
}

void ScrollView::layoutZoomView()
{
    const QSizeF scaled = m_zoomBaseSize * m_zoomScale;
    m_zoomView->setGeometry(0, 0, int(std::lround(scaled.width())), int(std::lround(scaled.height())));
    setContentSize(scaled);
}

// ---- offset

QPointF ScrollView::clampOffset(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
}

void ScrollView::applyOffset(const QPointF &offset)
{
    if (offset == m_offset) {
        relayout();
        return;
    }
    m_offset = offset;
    m_content->move(int(std::lround(-offset.x())), int(std::lround(-offset.y())));
    syncScrollBars();
    relayout();
    emit didScroll();
}

void ScrollView::syncScrollBars()
{
    // The bars are hidden; they only mirror the offset for code that reads them.
    m_syncingBars = true;
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, int(std::lround(max.x() - min.x())));
    v->setRange(0, int(std::lround(max.y() - min.y())));
    h->setPageStep(viewportSize().width());
    v->setPageStep(viewportSize().height());
    h->setValue(int(std::lround(m_offset.x() - min.x())));
    v->setValue(int(std::lround(m_offset.y() - min.y())));
    m_syncingBars = false;
}

void ScrollView::scrollContentsBy(int, int)
{
    if (m_syncingBars)
        return;
    const QPointF min = minimumContentOffset();
    setContentOffset(QPointF(horizontalScrollBar()->value() + min.x(), verticalScrollBar()->value() + min.y()));
}

void ScrollView::layoutContent()
{
}

void ScrollView::relayout()
{
    layoutContent();
    // Header and footer ride on the content.
    for (RefreshControl *control : {static_cast<RefreshControl *>(m_header.data()), static_cast<RefreshControl *>(m_footer.data())}) {
        if (control)
            control->scrollViewDidChange();
    }
}

void ScrollView::tapped(const QPointF &)
{
}

void ScrollView::pressed(const QPointF &)
{
}

void ScrollView::moved(const QPointF &, const QPointF &)
{
}

void ScrollView::cancelled()
{
}

bool ScrollView::hasRoom(Qt::Orientation orientation) const
{
    // A content a fraction of a point larger than the view (a height rounded to whole points when
    // the view was placed) leaves nothing to scroll; such a view must not keep drags from its parent.
    const QPointF room = maximumContentOffset() - minimumContentOffset();
    return (orientation == Qt::Horizontal ? room.x() : room.y()) >= kLeastRoom;
}

bool ScrollView::canScrollHorizontally() const
{
    return hasRoom(Qt::Horizontal) || (m_bounces && m_bounceHorizontal);
}

bool ScrollView::canScrollVertically() const
{
    return hasRoom(Qt::Vertical) || (m_bounces && m_bounceVertical);
}

bool ScrollView::nestedViewHasRoom(Qt::Orientation orientation, const QPointF &global) const
{
    auto scrolls = [orientation](QWidget *w) {
        auto *view = qobject_cast<ScrollView *>(w);
        return view && view->m_scrollEnabled && view->hasRoom(orientation);
    };
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (scrolls(w))
            return true;
    }
    // Views inside this one under the pointer, which handed the turn on at their end.
    QWidget *under = viewport()->childAt(viewport()->mapFromGlobal(global).toPoint());
    for (QWidget *w = under; w && w != this; w = w->parentWidget()) {
        if (scrolls(w))
            return true;
    }
    return false;
}

QPointF ScrollView::rubberBand(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const QSize view = viewportSize();
    auto band = [this](qreal value, qreal low, qreal high, qreal limit) {
        if (!m_bounces)
            return std::clamp(value, low, high);
        if (value < low)
            return low - std::min((low - value) * kRubberBandFactor, limit);
        if (value > high)
            return high + std::min((value - high) * kRubberBandFactor, limit);
        return value;
    };
    return QPointF(band(offset.x(), min.x(), max.x(), view.width() / 2.0),
                   band(offset.y(), min.y(), max.y(), view.height() / 2.0));
}

// ---- moves run by the scroller

void ScrollView::moveTo(const QPointF &target, double seconds, bool decelerating)
{
    const QPointF clamped = clampOffset(target);
    if (clamped == m_offset) {
        stopScrolling();
        if (decelerating)
            emit didEndDecelerating();
        return;
    }
    const int ms = Timer::scaledMilliseconds(seconds);
    stopScrolling();
    m_decelerating = decelerating;
    m_animating = !decelerating;
    m_animationSeconds = decelerating ? 0 : seconds;
    if (ms <= 0) {
        applyOffset(clamped);
        m_decelerating = false;
        m_animating = false;
        if (decelerating)
            emit didEndDecelerating();
        else
            emit didEndScrollingAnimation();
        return;
    }
    scroller()->scrollTo(clamped, ms);
}

void ScrollView::scrollerStateChanged(int state)
{
    const int before = m_scrollerState;
    m_scrollerState = state;
    if (state != int(QScroller::Inactive) || before == int(QScroller::Inactive) || m_ignoreScroller) {
        if (state == int(QScroller::Inactive)) {
            m_decelerating = false;
            m_animating = false;
        }
        return;
    }
    const bool decelerated = m_decelerating;
    const bool animated = m_animating;
    m_decelerating = false;
    m_animating = false;
    if (decelerated)
        emit didEndDecelerating();
    else if (animated)
        emit didEndScrollingAnimation();
    // A move that ended between two pages (an animated offset to there) goes on to one.
    if (m_paging)
        scheduleSettle();
}

QPointF ScrollView::pageOffset(const QPointF &offset, const QPointF &towards) const
{
    const QSize page = viewportSize();
    // With a direction the content goes on to the next whole page that way, else to the nearest.
    auto snap = [](qreal position, qreal size, qreal direction) {
        if (size <= 0)
            return position;
        const qreal pages = position / size;
        if (direction > 0)
            return std::ceil(pages - 1e-6) * size;
        if (direction < 0)
            return std::floor(pages + 1e-6) * size;
        return std::round(pages) * size;
    };
    return clampOffset(QPointF(snap(offset.x(), page.width(), towards.x()), snap(offset.y(), page.height(), towards.y())));
}

void ScrollView::settleOnPage(const QPointF &towards)
{
    if (!m_paging || m_dragging || m_tracking || m_scrollerState != int(QScroller::Inactive))
        return;
    const QPointF target = pageOffset(m_offset, towards);
    if (target != m_offset)
        moveTo(target, kAnimationSeconds, true);
}

void ScrollView::scheduleSettle()
{
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settleQueued = false;
            settleOnPage(QPointF());
        },
        Qt::QueuedConnection);
}

bool ScrollView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        prepare->setViewportSize(viewportSize());
        prepare->setContentPosRange(QRectF(minimumContentOffset(), maximumContentOffset()));
        prepare->setContentPos(m_offset);
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto *scroll = static_cast<QScrollEvent *>(event);
        if (!m_ignoreScroller && !m_dragging)
            applyOffset(scroll->contentPos() + scroll->overshootDistance());
        return true;
    }
    default:
        return QAbstractScrollArea::event(event);
    }
}

bool ScrollView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ScrollPrepare:
    case QEvent::Scroll:
        return event->isAccepted();
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    syncScrollBars();
    if (m_zoomView)
        layoutZoomView();
    relayout();
    // Pages are as large as the view: the old offset may now lie between two of them.
    if (m_paging)
        scheduleSettle();
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * kWheelNotchPoints;
    const bool canX = canScrollHorizontally();
    const bool canY = canScrollVertically();
    // A view that scrolls one way takes a turn along its main axis only, as a drag is kept to its
    // first clear direction: a turn that is mostly vertical is not this pager's.
    if (!(canX && canY)) {
        if (std::abs(delta.x()) >= std::abs(delta.y()))
            delta.setY(0);
        else
            delta.setX(0);
    }
    // A plain wheel turns a sideways-only view when no view around it or on it scrolls up and down
    // (the photo browser, the guide), as a desktop pager does; inside a list the turn is the list's,
    // and the end of a list on a page does not turn the page.
    if (canX && !canY && delta.x() == 0 && !nestedViewHasRoom(Qt::Vertical, event->globalPosition()))
        delta = QPointF(delta.y(), 0);
    const QPointF usable(canX ? delta.x() : 0, canY ? delta.y() : 0);
    const QPointF target = clampOffset(m_offset - usable);
    if (target == m_offset) {
        // Nothing of it moves this view: the view around it gets the whole turn.
        event->ignore();
        return;
    }
    // What this view could not take at its end goes on, in the direction it was turned.
    auto left = [](qreal wanted, qreal moved) {
        const qreal rest = wanted - moved;
        return rest * wanted > 0 && std::abs(rest) <= std::abs(wanted) ? rest : 0.0;
    };
    const QPointF moved = m_offset - target;
    const QPointF rest(left(delta.x(), moved.x()), left(delta.y(), moved.y()));
    if (m_paging && !m_wheelTimer) {
        // Where the wheel began: once it is still, the content goes on to the next page its way.
        const bool moving = m_scrollerState != int(QScroller::Inactive);
        m_wheelStart = moving ? pageOffset(m_offset, QPointF()) : m_offset;
    }
    stopScrolling();
    applyOffset(target);
    event->accept();
    if (std::abs(rest.x()) >= 0.5 || std::abs(rest.y()) >= 0.5)
        passWheelOn(event, rest);
    if (!m_paging)
        return;
    if (m_wheelTimer)
        m_wheelTimer->invalidate();
    m_wheelTimer = Timer::scheduled(kWheelRestSeconds, false, this, [this] {
        m_wheelTimer = nullptr;
        const QPointF moved = m_offset - m_wheelStart;
        settleOnPage(QPointF(moved.x() > 0.5 ? 1 : (moved.x() < -0.5 ? -1 : 0), moved.y() > 0.5 ? 1 : (moved.y() < -0.5 ? -1 : 0)));
    });
}

void ScrollView::passWheelOn(const QWheelEvent *event, const QPointF &rest)
{
    // Handed up the parents the way the window system hands an ignored turn on, until one takes it.
    const QPointF global = event->globalPosition();
    const QPoint pixels = rest.toPoint();
    const QPoint angle = (rest / kWheelNotchPoints * 120.0).toPoint();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        QWheelEvent part(w->mapFromGlobal(global), global, pixels, angle, event->buttons(), event->modifiers(),
                         event->phase(), event->inverted(), event->source());
        part.ignore();
        QApplication::sendEvent(w, &part);
        if (part.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            return;
    }
}

void ScrollView::keyPressEvent(QKeyEvent *event)
{
    if (!m_paging || m_dragging) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The keys turn whole pages, as the arrow and page keys of a pager do.
    const QSize page = viewportSize();
    const bool horizontal = canScrollHorizontally();
    const qreal step = horizontal ? page.width() : page.height();
    const qreal from = horizontal ? pageOffset(m_offset, QPointF()).x() : pageOffset(m_offset, QPointF()).y();
    qreal to = from;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        to = from - step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        to = from + step;
        break;
    case Qt::Key_Home:
        to = -1e9;
        break;
    case Qt::Key_End:
        to = 1e9;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    const QPointF target = pageOffset(horizontal ? QPointF(to, m_offset.y()) : QPointF(m_offset.x(), to), QPointF());
    if (target != m_offset)
        moveTo(target, kAnimationSeconds, true);
}

// Presses on the bare view end here; they belong to this view and go no further up.
void ScrollView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ScrollView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

// ---- input

void ScrollView::watch(QObject *object)
{
    // Every widget on the content sees presses first; the view follows them all.
    object->installEventFilter(this);
    for (QObject *child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool ScrollView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            watch(child);
        return QAbstractScrollArea::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QAbstractScrollArea::eventFilter(watched, event);
    if (m_sendingCancel)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != viewport() && !viewport()->isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton && type != QEvent::MouseMove)
        return false;
    const QPointF global = mouse->globalPosition();
    const qint64 time = qint64(mouse->timestamp());
    // An event that travels up from a child to its parents is seen here once.
    if (type == m_lastType && time == m_lastTime && global == m_lastGlobal)
        return m_dragging || (type == QEvent::MouseButtonPress && m_pressStoppedMotion);
    m_lastType = type;
    m_lastTime = time;
    m_lastGlobal = global;
    switch (type) {
    case QEvent::MouseButtonPress:
        return handlePress(watched, global, time);
    case QEvent::MouseMove:
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        return handleMove(global, time);
    default:
        return handleRelease(global, time);
    }
}

bool ScrollView::handlePress(QObject *watched, const QPointF &global, qint64 time)
{
    m_pressStoppedMotion = false;
    if (!m_scrollEnabled) {
        m_tracking = false;
        return false;
    }
    if (m_scrollerState != int(QScroller::Inactive)) {
        // A touch on moving content stops it; it taps nothing.
        stopScrolling();
        m_decelerating = false;
        m_animating = false;
        m_pressStoppedMotion = true;
    }
    m_tracking = true;
    m_dragging = false;
    m_directionRefused = false;
    m_pressGlobal = global;
    m_pressOffset = m_offset;
    m_pressedObject = watched;
    m_samples.clear();
    m_samples.push_back({time, global});
    pressed(viewport()->mapFromGlobal(global));
    return m_pressStoppedMotion;
}

bool ScrollView::handleMove(const QPointF &global, qint64 time)
{
    if (!m_tracking)
        return false;
    const QPointF delta = global - m_pressGlobal;
    if (!m_dragging) {
        if (delta.manhattanLength() <= kDragSlop)
            return false;
        if (dragOwner() && dragOwner() != this) {
            m_tracking = false;
            cancelled();
            return false;
        }
        if (m_directionRefused) {
            moved(delta, viewport()->mapFromGlobal(global));
            return false;
        }
        const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
        const bool canX = canScrollHorizontally();
        const bool canY = canScrollVertically();
        if ((horizontal && !canX) || (!horizontal && !canY)) {
            // Not a move this view makes: a swipe on a row, or a drag of a view around it. The
            // drag keeps the way it first went, so a finger that turns later does not take this view.
            m_directionRefused = true;
            moved(delta, viewport()->mapFromGlobal(global));
            return false;
        }
        // The innermost view that can move this way takes the drag, whichever view sees it first.
        if (innerViewTakes(horizontal))
            return false;
        // A drag along one axis stays on it unless both axes scroll (a zoomed picture).
        m_dragAxes = {};
        if (canX && (horizontal || canY))
            m_dragAxes |= Qt::Horizontal;
        if (canY && (!horizontal || canX))
            m_dragAxes |= Qt::Vertical;
        if (!(canX && canY))
            m_dragAxes = horizontal ? Qt::Horizontal : Qt::Vertical;
        beginDragging();
    }
    const QPointF moveBy = global - m_pressGlobal;
    QPointF target = m_pressOffset;
    if (m_dragAxes & Qt::Horizontal)
        target.rx() -= moveBy.x();
    if (m_dragAxes & Qt::Vertical)
        target.ry() -= moveBy.y();
    applyOffset(rubberBand(target));
    m_samples.push_back({time, global});
    while (m_samples.size() > 2 && m_samples.front().time < time - kVelocityWindowMs)
        m_samples.pop_front();
    return true;
}

bool ScrollView::innerViewTakes(bool horizontal) const
{
    auto *pressed = qobject_cast<QWidget *>(m_pressedObject.data());
    for (QWidget *w = pressed; w && w != this; w = w->parentWidget()) {
        auto *inner = qobject_cast<ScrollView *>(w);
        if (inner && inner->m_tracking && !inner->m_directionRefused
            && (horizontal ? inner->canScrollHorizontally() : inner->canScrollVertically()))
            return true;
    }
    return false;
}

void ScrollView::beginDragging()
{
    m_dragging = true;
    dragOwner() = this;
    cancelled();
    // The widget under the press lets go of it without acting: it gets its release far away.
    if (auto *pressed = qobject_cast<QWidget *>(m_pressedObject.data())) {
        const QPointF away(-1e6, -1e6);
        QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        m_sendingCancel = true;
        QApplication::sendEvent(pressed, &release);
        m_sendingCancel = false;
    }
    emit willBeginDragging();
}

bool ScrollView::handleRelease(const QPointF &global, qint64 time)
{
    if (!m_tracking)
        return false;
    m_tracking = false;
    if (!m_dragging) {
        if (m_pressStoppedMotion) {
            cancelled();
            // The touch stopped the content where it was; it still comes to rest on a page.
            settleOnPage(QPointF());
            return true;
        }
        tapped(viewport()->mapFromGlobal(global));
        return false;
    }
    endDragging(time);
    return true;
}

QPointF ScrollView::releaseVelocity(qint64 time) const
{
    if (m_samples.size() < 2)
        return QPointF();
    const Sample &last = m_samples.back();
    if (time - last.time > kRestBeforeReleaseMs)
        return QPointF();
    const Sample &first = m_samples.front();
    const qint64 span = std::max<qint64>(1, last.time - first.time);
    // The content moves against the finger.
    QPointF v = -(last.position - first.position) * (1000.0 / qreal(span));
    const qreal speed = std::hypot(v.x(), v.y());
    if (speed > kMaximumFlingSpeed)
        v *= kMaximumFlingSpeed / speed;
    if (!(m_dragAxes & Qt::Horizontal))
        v.setX(0);
    if (!(m_dragAxes & Qt::Vertical))
        v.setY(0);
    return v;
}

void ScrollView::endDragging(qint64 time)
{
    const QPointF velocity = releaseVelocity(time);
    const qreal speed = std::hypot(velocity.x(), velocity.y());
    m_dragging = false;
    if (dragOwner() == this)
        dragOwner() = nullptr;

    const bool outside = clampOffset(m_offset) != m_offset;
    const bool flings = speed >= kMinimumFlingSpeed;
    emit didEndDragging(outside || flings || m_paging);
    // Listeners may have changed the insets (a refresh header that began refreshing).
    if (m_paging) {
        const QSizeF page = viewportSize();
        QPointF target = m_offset;
        auto settle = [](qreal pos, qreal start, qreal size, qreal v) {
            if (size <= 0)
                return pos;
            const qreal from = std::round(start / size);
            if (v > kMinimumFlingSpeed)
                return (from + 1) * size;
            if (v < -kMinimumFlingSpeed)
                return (from - 1) * size;
            return std::round(pos / size) * size;
        };
        if (m_dragAxes & Qt::Horizontal)
            target.setX(settle(m_offset.x(), m_pressOffset.x(), page.width(), velocity.x()));
        if (m_dragAxes & Qt::Vertical)
            target.setY(settle(m_offset.y(), m_pressOffset.y(), page.height(), velocity.y()));
        moveTo(target, kAnimationSeconds, true);
        return;
    }
    if (flings && !outside) {
        const qreal seconds = std::clamp(0.4 + speed / 3000.0, 0.4, 2.0);
        moveTo(m_offset + velocity * kFlingDistancePerSpeed, seconds, true);
        return;
    }
    if (clampOffset(m_offset) != m_offset)
        moveTo(m_offset, kAnimationSeconds, true);
}

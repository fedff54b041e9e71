#pragma once

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <deque>

class LoadMoreFooter;
class Timer;
class QScroller;
class RefreshHeader;

// The phone's scroll view: a content area larger than the view, moved by dragging, flicked on
// with deceleration and bouncing back at its edges, optionally snapping page by page or zooming
// one content widget. Positions are content coordinates: the content offset is the content
// point shown at the top-left of the view. A drag is followed here; the moves on their own
// (flings, bounces, animated offsets) are run by QScroller. Nested views share the input as on a
// phone: a drag belongs to the view that can move the way it first clearly went, and a wheel turn,
// or what is left of it at a view's end, goes on to the view around it.
class ScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // An empty scroll view.
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    // The widget holding the content; place subviews on it in content coordinates.
    QWidget *contentView() const;
    // The size of the scrollable content.
    QSizeF contentSize() const;
    // Sets the size of the scrollable content (the content view takes it).
    void setContentSize(const QSizeF &size);
    // The content point at the top-left of the view (negative while pulled past the top).
    QPointF contentOffset() const;
    // Moves the content so `offset` is at the top-left, at once or animated.
    void setContentOffset(const QPointF &offset, bool animated = false);
    // Moves the content so `offset` is at the top-left in an animation of `seconds` (before the
    // platform time scale; 0 moves it at once).
    void setContentOffset(const QPointF &offset, double seconds);
    // Seconds the animated offset change under way takes (before the time scale); 0 when none runs.
    double animationSeconds() const;
    // Extra scrollable space around the content (the refresh header and footer use it).
    QMarginsF contentInset() const;
    // Changes the extra space around the content; the offset stays where it is.
    void setContentInset(const QMarginsF &inset);
    // The smallest offset at rest (minus the top and left insets).
    QPointF minimumContentOffset() const;
    // The largest offset at rest (content plus insets less the view's size, never below the minimum).
    QPointF maximumContentOffset() const;
    // The size of the area the content is seen through. Right also before the view was first
    // shown, when the area itself is laid out only later: a hidden view placed by its owner
    // measures its rows and pages at its own size.
    QSize viewportSize() const;
    // The part of the content seen through the view, in content coordinates.
    QRectF visibleContentRect() const;
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const QRectF &rect, bool animated);

    // Whether dragging moves the content at all.
    bool isScrollEnabled() const;
    // Turns dragging on or off (code can still set the offset).
    void setScrollEnabled(bool enabled);
    // Whether the content stops only at multiples of the view's size.
    bool isPagingEnabled() const;
    // Makes the content come to rest only on whole pages (multiples of the view's size), whatever
    // moved it: a drag, a fling, the wheel, the keys or an offset set by code.
    void setPagingEnabled(bool enabled);
    // Whether the content can be dragged past its edges and springs back.
    bool bounces() const;
    // Lets the content be dragged past its edges (on by default).
    void setBounces(bool bounces);
    // Whether a vertical drag bounces even when the content is not taller than the view.
    bool alwaysBounceVertical() const;
    // Lets a short content be pulled vertically (lists with a refresh header need it).
    void setAlwaysBounceVertical(bool bounce);
    // Whether a horizontal drag bounces even when the content is not wider than the view.
    bool alwaysBounceHorizontal() const;
    // Lets a narrow content be pulled horizontally.
    void setAlwaysBounceHorizontal(bool bounce);

    // Whether the user is dragging the content right now.
    bool isDragging() const;
    // Whether the content moves on by itself after the user let go.
    bool isDecelerating() const;
    // Whether the content moves at all (dragged, decelerating, animated, or a pager on its way to a page).
    bool isScrolling() const;
    // Stops any move in progress where it is.
    void stopScrolling();

    // The widget that zooms (none: zooming is off); it must lie on the content view.
    QWidget *zoomView() const;
    // Makes `view` the widget that zooms; its size at scale 1 is its size now.
    void setZoomView(QWidget *view);
    // The current zoom scale (1 without a zoom view).
    qreal zoomScale() const;
    // Zooms to `scale`, bounded by the minimum and maximum, keeping the view's centre.
    void setZoomScale(qreal scale, bool animated = false);
    // The smallest zoom scale.
    qreal minimumZoomScale() const;
    // Sets the smallest zoom scale (1 by default).
    void setMinimumZoomScale(qreal scale);
    // The largest zoom scale.
    qreal maximumZoomScale() const;
    // Sets the largest zoom scale (1 by default: no zooming).
    void setMaximumZoomScale(qreal scale);
    // Zooms so `rect` (in the zoom view's unscaled coordinates) fills the view, within the scale bounds.
    void zoomToRect(const QRectF &rect, bool animated);

    // The pull-to-refresh header, or nullptr.
    RefreshHeader *refreshHeader() const;
    // Attaches a pull-to-refresh header (owned from now on; nullptr removes the old one).
    void setRefreshHeader(RefreshHeader *header);
    // The load-more footer, or nullptr.
    LoadMoreFooter *loadMoreFooter() const;
    // Attaches a load-more footer (owned from now on; nullptr removes the old one).
    void setLoadMoreFooter(LoadMoreFooter *footer);

    // The scroller that runs this view's moves.
    QScroller *scroller() const;
    // Seconds an animated offset change takes (before the platform time scale).
    static constexpr double kAnimationSeconds = 0.3;
    // Points a press must move before it becomes a drag.
    static constexpr qreal kDragSlop = 8.0;
    // Points one notch of a mouse wheel moves the content.
    static constexpr qreal kWheelNotchPoints = 60.0;

signals:
    // The content offset changed (dragging, decelerating, animated or set by code).
    void didScroll();
    // The user started dragging the content.
    void willBeginDragging();
    // The user let go; `willDecelerate` tells whether the content moves on by itself.
    void didEndDragging(bool willDecelerate);
    // The content came to rest after the user let go.
    void didEndDecelerating();
    // An animated offset change set by code came to its end.
    void didEndScrollingAnimation();
    // The zoom scale changed.
    void didZoom();

protected:
    // Places what depends on the offset or the view's size; called after every change of either.
    virtual void layoutContent();
    // A press the view did not turn into a drag ended where it began (a tap) at `viewportPos`.
    virtual void tapped(const QPointF &viewportPos);
    // A press at `viewportPos` began; the default does nothing.
    virtual void pressed(const QPointF &viewportPos);
    // A press that did not become a drag of this view moved by `delta` since it began.
    virtual void moved(const QPointF &delta, const QPointF &viewportPos);
    // The view's gesture was given up or ended without a tap (a drag of another view took it).
    virtual void cancelled();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Sample
    {
        qint64 time = 0;
        QPointF position;
    };
    void watch(QObject *object);
    void applyOffset(const QPointF &offset);
    void relayout();
    void syncScrollBars();
    QPointF clampOffset(const QPointF &offset) const;
    QPointF rubberBand(const QPointF &offset) const;
    bool hasRoom(Qt::Orientation orientation) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool nestedViewHasRoom(Qt::Orientation orientation, const QPointF &global) const;
    void passWheelOn(const QWheelEvent *event, const QPointF &rest);
    bool handlePress(QObject *watched, const QPointF &global, qint64 time);
    bool handleMove(const QPointF &global, qint64 time);
    bool handleRelease(const QPointF &global, qint64 time);
    bool innerViewTakes(bool horizontal) const;
    void beginDragging();
    void endDragging(qint64 time);
    QPointF releaseVelocity(qint64 time) const;
    void moveTo(const QPointF &target, double seconds, bool decelerating);
    QPointF pageOffset(const QPointF &offset, const QPointF &towards) const;
    void settleOnPage(const QPointF &towards);
    void scheduleSettle();
    void scrollerStateChanged(int state);
    void applyZoom(qreal scale, const QPointF &anchorInView);
    void layoutZoomView();

    QWidget *m_content = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    QMarginsF m_inset;
    bool m_scrollEnabled = true;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_bounceVertical = false;
    bool m_bounceHorizontal = false;
    bool m_syncingBars = false;

    // The gesture in progress.
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_pressStoppedMotion = false;
    // The press went one clear way this view cannot move: it never becomes this view's drag.
    bool m_directionRefused = false;
    Qt::Orientations m_dragAxes;
    QPointF m_pressGlobal;
    QPointF m_pressOffset;
    QPointer<QObject> m_pressedObject;
    std::deque<Sample> m_samples;
    QEvent::Type m_lastType = QEvent::None;
    qint64 m_lastTime = -1;
    QPointF m_lastGlobal;
    bool m_sendingCancel = false;

    // Moves run by the scroller.
    bool m_decelerating = false;
    bool m_animating = false;
    double m_animationSeconds = 0;
    bool m_ignoreScroller = false;
    int m_scrollerState = 0;

    // Paging views come to rest on whole pages whatever moved them.
    bool m_settleQueued = false;
    QPointer<Timer> m_wheelTimer;
    QPointF m_wheelStart;

    QPointer<QWidget> m_zoomView;
    QSizeF m_zoomBaseSize;
    qreal m_zoomScale = 1.0;
    qreal m_minZoom = 1.0;
    qreal m_maxZoom = 1.0;

    QPointer<RefreshHeader> m_header;
    QPointer<LoadMoreFooter> m_footer;
};

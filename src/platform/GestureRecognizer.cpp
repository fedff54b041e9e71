/*
 * Routes application-wide left-button presses, moves and releases to the gesture recognisers
 * attached to the pressed widget or its ancestors, and settles which of them wins. One arena
 * object is made on first use and installed as an application event filter; each recogniser joins
 * it in its constructor and leaves in its destructor. On each press the arena picks the
 * recognisers that follow that touch. Recognisers report through recognize() and fail(), which
 * call back into the arena, and the arena then fails rival trackers and tells dependent
 * recognisers the outcome. The filter always returns false, so widgets still receive every event.
 */
#include "platform/GestureRecognizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Hands the touches of the whole application to the recognisers of the touched view and of the
// views around it. It watches the application itself, so it sees a touch before any view (a
// scroll view following its content) can keep it to itself.
class GestureArena : public QObject
{
public:
    static GestureArena &shared()
    {
        // Made once, never deleted, and installed on qApp so it sees events before the widgets do;
        // the first call must therefore come after the application object exists.
        static GestureArena *arena = [] {
            auto *made = new GestureArena;
            qApp->installEventFilter(made);
            return made;
        }();
        return *arena;
    }

    void add(GestureRecognizer *recognizer) { m_all.append(recognizer); }
    void remove(GestureRecognizer *recognizer)
    {
        // Dropped from both lists, so a recogniser destroyed in the middle of a touch gets no more
        // callbacks.
        m_all.removeAll(recognizer);
        m_tracking.removeAll(recognizer);
    }

    // Every other recogniser following the touch fails once one has recognised.
    void recognized(GestureRecognizer *winner)
    {
        // Loops over a copy, because callbacks can emit triggered() and those handlers may create
        // or destroy recognisers and change the lists.
        const auto tracking = m_tracking;
        for (const QPointer<GestureRecognizer> &other : tracking) {
            if (other && other != winner)
                other->otherRecognized(winner);
        }
        // Every registered recogniser hears of the winner, tracked or not, so any that requires
        // the winner to fail gives up through dependencyRecognized().
        for (const QPointer<GestureRecognizer> &other : std::as_const(m_all)) {
            if (other && other != winner)
                other->dependencyRecognized(winner);
        }
    }

    void failed(GestureRecognizer *loser)
    {
        // A copy again: a dependant that now recognises emits triggered() and re-enters
        // recognized(), all while this loop runs.
        const auto all = m_all;
        for (const QPointer<GestureRecognizer> &other : all) {
            if (other && other != loser)
                other->dependencyFailed(loser);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The press that makes a double click may come as a double-click event alone: it is a press.
        const QEvent::Type type = event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
        // Only the three touch-like event types go on; all others pass through unexamined.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Presses and releases of other buttons are ignored; moves are checked for a held left
        // button further down.
        if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
            return false;
        const QPointF global = mouse->globalPosition();
        const quint64 time = mouse->timestamp();
        // An event travels up from the touched view through its parents: it is handled once.
        if (type == m_lastType && time == m_lastTime && global == m_lastGlobal)
            return false;
        // The identity is type, timestamp and screen position together, so the copy of an event
        // that a parent receives after its child is skipped.
        m_lastType = type;
        m_lastTime = time;
        m_lastGlobal = global;
        switch (type) {
        case QEvent::MouseButtonPress:
            // A press starts a new touch. Tracking is rebuilt from the enabled recognisers whose
            // view is visible and is the pressed widget or an ancestor of it. A press on a button
            // inside a scroll view is tracked by the recognisers of the button, the scroll view
            // and the window.
            m_tracking.clear();
            for (const QPointer<GestureRecognizer> &recognizer : std::as_const(m_all)) {
                QWidget *view = recognizer ? recognizer->view() : nullptr;
                if (view && recognizer->isEnabled() && view->isVisible() && (view == widget || view->isAncestorOf(widget)))
                    m_tracking.append(recognizer);
            }
            // Iterates a copy, because pressed() may recognise or fail, and that re-enters the
            // arena.
            for (const QPointer<GestureRecognizer> &recognizer : QList(m_tracking)) {
                if (recognizer)
                    recognizer->beginTouch(global, time);
            }
            break;
        case QEvent::MouseMove:
            // A move with no left button held, such as hovering, reaches no recogniser.
            if (!(mouse->buttons() & Qt::LeftButton))
                break;
            for (const QPointer<GestureRecognizer> &recognizer : QList(m_tracking)) {
                // Finished recognisers get no further moves. follow() runs first, so moved()
                // already sees the new location and eventTime().
                if (recognizer && !recognizer->isFinished()) {
                    recognizer->follow(global, time);
                    recognizer->moved(global);
                }
            }
            break;
        default:
            // The default case is the release. Tracking is cleared after it, so later moves reach
            // nobody until the next press.
            for (const QPointer<GestureRecognizer> &recognizer : QList(m_tracking)) {
                if (recognizer && !recognizer->isFinished()) {
                    recognizer->follow(global, time);
                    recognizer->released(global);
                }
            }
            m_tracking.clear();
            break;
        }
        return false;
    }

private:
    QList<QPointer<GestureRecognizer>> m_all;
    QList<QPointer<GestureRecognizer>> m_tracking;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTime = 0;
    QPointF m_lastGlobal;
};

// Parented to the view, so it is deleted with the view.
GestureRecognizer::GestureRecognizer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    GestureArena::shared().add(this);
}

GestureRecognizer::~GestureRecognizer()
{
    GestureArena::shared().remove(this);
}

QWidget *GestureRecognizer::view() const
{
    return m_view;
}

GestureRecognizer::State GestureRecognizer::state() const
{
    return m_state;
}

bool GestureRecognizer::isEnabled() const
{
    return m_enabled;
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Turning a recogniser off fails a gesture in progress, which lets recognisers waiting on this
    // one go ahead.
    if (!enabled && !isFinished())
        fail();
}

QPointF GestureRecognizer::locationInView(const QWidget *view) const
{
    // With no view given and the attached view gone, the point is returned in screen coordinates.
    const QWidget *in = view ? view : m_view.data();
    return in ? in->mapFromGlobal(m_location) : m_location;
}

void GestureRecognizer::requireGestureRecognizerToFail(GestureRecognizer *other)
{
    // Null, self and duplicates are ignored. Dependencies are held as QPointer, so a deleted one
    // is skipped when the list is checked.
    if (other && other != this && !m_requiredToFail.contains(other))
        m_requiredToFail.append(other);
}

void GestureRecognizer::reset()
{
    m_state = State::Possible;
    m_waiting = false;
}

bool GestureRecognizer::isFinished() const
{
    return m_state == State::Ended || m_state == State::Cancelled || m_state == State::Failed;
}

bool GestureRecognizer::isWaitingForDependency() const
{
    return m_waiting;
}

void GestureRecognizer::setLocation(const QPointF &global)
{
    m_location = global;
}

quint64 GestureRecognizer::eventTime() const
{
    return m_eventTime;
}

void GestureRecognizer::beginTouch(const QPointF &global, quint64 time)
{
    // A recognition waiting for another recogniser keeps waiting through new touches.
    if (m_waiting)
        return;
    // A finished recogniser is reset by the next press so it can recognise again. One still in
    // Began or Changed keeps its state.
    if (isFinished())
        reset();
    follow(global, time);
    pressed(global);
}

void GestureRecognizer::follow(const QPointF &global, quint64 time)
{
    setLocation(global);
    m_eventTime = time;
}

void GestureRecognizer::recognize(State state)
{
    // Does nothing once finished or while waiting; the deferred recognition completes only through
    // dependencyFailed().
    if (isFinished() || m_waiting)
        return;
    // Only a discrete recognition, Ended straight from Possible, waits. A single tap that requires
    // a double tap to fail ends while the double tap is still Possible, so it waits; a continuous
    // gesture's Began is never held back.
    if (state == State::Ended && m_state == State::Possible) {
        for (const QPointer<GestureRecognizer> &other : std::as_const(m_requiredToFail)) {
            if (other && other->isEnabled() && other->state() != State::Failed && other->state() != State::Cancelled) {
                m_waiting = true;
                return;
            }
        }
    }
    // The arena is told only on the first step out of Possible, so a continuous gesture's Changed
    // and Ended don't fail the others again.
    const bool first = m_state == State::Possible;
    setState(state);
    if (first)
        GestureArena::shared().recognized(this);
}

void GestureRecognizer::fail()
{
    if (isFinished())
        return;
    m_waiting = false;
    // Failing before recognising gives Failed without a signal. Failing after Began gives
    // Cancelled and emits triggered() so observers see the gesture end.
    m_state = m_state == State::Possible ? State::Failed : State::Cancelled;
    if (m_state == State::Cancelled)
        emit triggered();
    GestureArena::shared().failed(this);
}

void GestureRecognizer::setState(State state)
{
    m_state = state;
    emit triggered();
}

void GestureRecognizer::dependencyFailed(GestureRecognizer *other)
{
    // Reacts only while waiting and only to one of its own dependencies. Every other enabled, live
    // dependency must also be Failed or Cancelled before it recognises.
    if (!m_waiting || !m_requiredToFail.contains(other))
        return;
    for (const QPointer<GestureRecognizer> &required : std::as_const(m_requiredToFail)) {
        if (required && required->isEnabled() && required->state() != State::Failed && required->state() != State::Cancelled)
            return;
    }
    m_waiting = false;
    // The deferred recognition completes as Ended and emits triggered(); the arena then fails the
    // rivals still following the touch.
    setState(State::Ended);
    GestureArena::shared().recognized(this);
}

void GestureRecognizer::dependencyRecognized(GestureRecognizer *other)
{
    // A dependency recognising fails this one even while it waits, and fail() clears the waiting
    // flag.
    if (m_requiredToFail.contains(other) && !isFinished())
        fail();
}

void GestureRecognizer::otherRecognized(GestureRecognizer *)
{
    // Only one recogniser wins a touch; the ones waiting on a dependency settle through it.
    if (m_state == State::Possible && !m_waiting)
        fail();
}

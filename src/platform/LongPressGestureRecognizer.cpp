/*
 * Turns a touch held in place into a gesture. `pressed` remembers where the touch landed and
 * schedules a timer for the minimum duration; if the touch is still down and the gesture is still
 * Possible when the timer fires, the gesture begins. While the gesture is still Possible, moving
 * farther than kAllowableMovement fails it; once it has begun, each move reports Changed. A
 * release before the gesture has begun fails it, and a release after reports Ended.
 */
#include "platform/LongPressGestureRecognizer.h"

#include "platform/Timer.h"

#include <QLineF>

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
}

double LongPressGestureRecognizer::minimumPressDuration() const
{
    return m_duration;
}

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds)
{
    // A negative duration is clamped, so -1 becomes 0.
    m_duration = seconds < 0 ? 0 : seconds;
}

void LongPressGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    // A timer still pending from the last press is invalidated here, so it cannot begin a gesture
    // after the reset.
    stopTimer();
    m_down = false;
}

void LongPressGestureRecognizer::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
}

void LongPressGestureRecognizer::pressed(const QPointF &global)
{
    m_down = true;
    m_pressAt = global;
    // A second press before the first timer fires cancels that timer, so only the latest press can
    // begin the gesture.
    stopTimer();
    m_timer = Timer::scheduled(m_duration, false, this, [this] {
        // The timer has fired, so the pointer is cleared; a later stopTimer then has nothing left
        // to invalidate.
        m_timer = nullptr;
        if (m_down && state() == State::Possible)
            recognize(State::Began);
    });
}

void LongPressGestureRecognizer::moved(const QPointF &global)
{
    if (state() == State::Possible) {
        // The distance is measured from the press point, not from the last move. Pressing at (0,0)
        // and moving to (6,8) gives exactly 10, which is not over the limit; moving to (6,9) gives
        // about 10.8, which fails the gesture.
        if (QLineF(m_pressAt, global).length() > kAllowableMovement) {
            stopTimer();
            fail();
        }
        return;
    }
    recognize(State::Changed);
}

void LongPressGestureRecognizer::released(const QPointF &)
{
    m_down = false;
    stopTimer();
    // A release before the timer fired, so the gesture never began.
    if (state() == State::Possible)
        fail();
    else
        recognize(State::Ended);
}

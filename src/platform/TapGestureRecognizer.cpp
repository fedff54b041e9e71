#include "platform/TapGestureRecognizer.h"

#include "platform/Dispatch.h"
#include "platform/Timer.h"

#include <QLineF>

#include <algorithm>

namespace {

// Seconds the recogniser waits for the next tap, before the time scale.
double nextTapWait()
{
    return std::max(TapGestureRecognizer::kMaximumTapInterval, TapGestureRecognizer::kMinimumRealTapInterval / Timer::timeScale());
}

} // namespace

TapGestureRecognizer::TapGestureRecognizer(QWidget *view)
    : GestureRecognizer(view)
{
}

int TapGestureRecognizer::numberOfTapsRequired() const
{
    return m_required;
}

void TapGestureRecognizer::setNumberOfTapsRequired(int taps)
{
    m_required = taps < 1 ? 1 : taps;
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    stopWaitingForNextTap();
    m_taps = 0;
    m_down = false;
}

void TapGestureRecognizer::stopWaitingForNextTap()
{
    if (m_nextTapTimer)
        m_nextTapTimer->invalidate();
    m_nextTapTimer = nullptr;
    m_waitRanOut = false;
}

void TapGestureRecognizer::waitRanOut()
{
    m_nextTapTimer = nullptr;
    // A loop that was busy runs a wait that fell due before the touches that came meanwhile:
    // one more turn lets them come first, and their own times say whether they were in time.
    m_waitRanOut = true;
    Dispatch::mainAsync(this, [this] {
        if (m_waitRanOut) {
            m_waitRanOut = false;
            fail();
        }
    });
}

void TapGestureRecognizer::pressed(const QPointF &global)
{
    // Once the wait has run out, only the press's own time can still make it the next tap; a
    // time before the lift says nothing, and the wait's verdict stands.
    const quint64 at = eventTime();
    const bool tooLate = m_waitRanOut && (at < m_liftedAt || at - m_liftedAt > quint64(Timer::scaledMilliseconds(nextTapWait())));
    stopWaitingForNextTap();
    if (tooLate) {
        // The pause was too long: the gesture ends as if the wait had had its say first, and
        // this press begins the next one.
        fail();
        reset();
    }
    if (m_taps == 0)
        m_firstTapAt = global;
    else if (QLineF(m_firstTapAt, global).length() > kAllowableTapDistance) {
        fail();
        return;
    }
    m_down = true;
    m_pressAt = global;
}

void TapGestureRecognizer::moved(const QPointF &global)
{
    if (m_down && QLineF(m_pressAt, global).length() > kAllowableMovement)
        fail();
}

void TapGestureRecognizer::released(const QPointF &global)
{
    if (!m_down)
        return;
    m_down = false;
    if (QLineF(m_pressAt, global).length() > kAllowableMovement) {
        fail();
        return;
    }
    ++m_taps;
    if (m_taps >= m_required) {
        recognize(State::Ended);
        return;
    }
    m_liftedAt = eventTime();
    m_nextTapTimer = Timer::scheduled(nextTapWait(), false, this, [this] { waitRanOut(); });
}

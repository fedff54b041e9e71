#include "platform/TapGestureRecognizer.h"

#include "platform/Timer.h"

#include <QLineF>

#include <algorithm>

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
}

void TapGestureRecognizer::pressed(const QPointF &global)
{
    stopWaitingForNextTap();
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
    const double wait = std::max(kMaximumTapInterval, kMinimumRealTapInterval / Timer::timeScale());
    m_nextTapTimer = Timer::scheduled(wait, false, this, [this] {
        m_nextTapTimer = nullptr;
        fail();
    });
}

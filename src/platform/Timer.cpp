/*
 * Wraps a child QTimer whose timeout calls fire(), which runs the action. A single-shot timer, or
 * one invalidated, stops and deletes itself. Every interval is multiplied by one atomic
 * process-wide scale.
 */
#include "platform/Timer.h"

#include <QTimer>

#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_timeScale{1.0};
}

Timer::Timer(QObject *owner, bool repeats, std::function<void()> action)
    : QObject(owner)
    , m_timer(new QTimer(this))
    , m_repeats(repeats)
    , m_action(std::move(action))
{
    m_timer->setSingleShot(!repeats);
    connect(m_timer, &QTimer::timeout, this, &Timer::fire);
}

Timer *Timer::scheduled(double seconds, bool repeats, QObject *owner, std::function<void()> action)
{
    auto *timer = new Timer(owner, repeats, std::move(action));
    timer->m_timer->start(scaledMilliseconds(seconds));
    return timer;
}

void Timer::after(double seconds, QObject *context, std::function<void()> action)
{
    QTimer::singleShot(scaledMilliseconds(seconds), context, std::move(action));
}

void Timer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    m_timer->stop();
    // deleteLater, since invalidate may run inside the action while fire is still on the stack.
    deleteLater();
}

bool Timer::isValid() const
{
    return m_valid;
}

void Timer::fire()
{
    if (!m_valid)
        return;
    if (!m_repeats) {
        m_valid = false;
        m_timer->stop();
        deleteLater();
    }
    // Keep the action alive while it runs: it may invalidate this timer.
    auto action = m_action;
    if (action)
        action();
}

void Timer::setTimeScale(double scale)
{
    // Zero or negative scales fall back to 1.0, so the scale never zeroes or negates an interval.
    g_timeScale = scale > 0 ? scale : 1.0;
}

double Timer::timeScale()
{
    return g_timeScale;
}

int Timer::scaledMilliseconds(double seconds)
{
    double ms = seconds * 1000.0 * g_timeScale;
    // Example: 0.35 s at scale 0.1 is 35 ms; negative seconds wait 0 ms.
    if (ms < 0)
        ms = 0;
    return static_cast<int>(std::lround(ms));
}

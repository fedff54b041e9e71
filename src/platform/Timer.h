#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

// A run-loop timer on the GUI thread. Every interval is multiplied by one process-wide
// time scale, so tests can run a 60-second countdown in a fraction of a second.
class Timer : public QObject
{
    Q_OBJECT
public:
    // Starts a timer firing after `seconds` (and again every `seconds` when repeating).
    // The timer belongs to `owner` and stops when the owner goes away.
    static Timer *scheduled(double seconds, bool repeats, QObject *owner, std::function<void()> action);
    // Runs `action` once after `seconds`, unless `context` has gone away by then.
    static void after(double seconds, QObject *context, std::function<void()> action);

    // Stops the timer for good; it is deleted later.
    void invalidate();
    // Whether the timer is still scheduled.
    bool isValid() const;
    // Fires the timer now, as if its interval had passed.
    void fire();

    // Multiplies every interval started from now on (1.0 in the product).
    static void setTimeScale(double scale);
    // The current time scale.
    static double timeScale();
    // An interval in seconds turned into the milliseconds actually waited.
    static int scaledMilliseconds(double seconds);

private:
    Timer(QObject *owner, bool repeats, std::function<void()> action);
    QTimer *m_timer = nullptr;
    bool m_repeats = false;
    bool m_valid = true;
    std::function<void()> m_action;
};

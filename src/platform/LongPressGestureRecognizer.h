#pragma once

#include "platform/GestureRecognizer.h"

#include <QPointer>

class Timer;

// A touch held in place: it begins once the touch has stayed down long enough without moving
// far, changes as the touch moves on, and ends when the touch is lifted.
class LongPressGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    // Seconds a touch must stay down by default (before the platform time scale).
    static constexpr double kDefaultMinimumPressDuration = 0.5;
    // Points a touch may move before the gesture has begun.
    static constexpr qreal kAllowableMovement = 10.0;

    // A long-press recogniser attached to `view`.
    explicit LongPressGestureRecognizer(QWidget *view);

    // Seconds the touch must stay down.
    double minimumPressDuration() const;
    // Sets how long the touch must stay down.
    void setMinimumPressDuration(double seconds);

protected:
    void pressed(const QPointF &global) override;
    void moved(const QPointF &global) override;
    void released(const QPointF &global) override;
    void reset() override;

private:
    void stopTimer();

    double m_duration = kDefaultMinimumPressDuration;
    bool m_down = false;
    QPointF m_pressAt;
    QPointer<Timer> m_timer;
};

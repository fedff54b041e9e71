#pragma once

#include "platform/GestureRecognizer.h"

#include <QPointer>

class Timer;

// A tap, or several taps in quick succession at about the same place: recognised when the last
// required tap is lifted. A touch that moves too far, or a pause too long between the taps, fails it;
// a press that reaches a busy loop after the wait has run out is judged by its own time.
class TapGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    // Points a touch may move and still be a tap.
    static constexpr qreal kAllowableMovement = 10.0;
    // Points a later tap may land from the first one.
    static constexpr qreal kAllowableTapDistance = 45.0;
    // Seconds that may pass from lifting a tap to the next press (before the platform time scale).
    static constexpr double kMaximumTapInterval = 0.35;
    // The least real time that wait lasts under any time scale, so two taps sent back to back
    // by a test always fall within it.
    static constexpr double kMinimumRealTapInterval = 0.04;

    // A single-tap recogniser attached to `view`.
    explicit TapGestureRecognizer(QWidget *view);

    // How many taps make the gesture (1 by default).
    int numberOfTapsRequired() const;
    // Sets how many taps make the gesture.
    void setNumberOfTapsRequired(int taps);

protected:
    void pressed(const QPointF &global) override;
    void moved(const QPointF &global) override;
    void released(const QPointF &global) override;
    void reset() override;

private:
    void stopWaitingForNextTap();
    void waitRanOut();

    int m_required = 1;
    int m_taps = 0;
    bool m_down = false;
    bool m_waitRanOut = false;
    quint64 m_liftedAt = 0;
    QPointF m_pressAt;
    QPointF m_firstTapAt;
    QPointer<Timer> m_nextTapTimer;
};

#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class Timer;

// The verification-code countdown of the account forms and the bank-card binding: a one-second ticker that, after a code
// was sent, shows 00:59 ... 00:00 on the code button (disabled), then "获取验证码" again (enabled).
class CaptchaCountdown : public QObject
{
    Q_OBJECT
public:
    // A countdown that drives `button`; it ticks only once started.
    explicit CaptchaCountdown(QAbstractButton *button, QObject *parent = nullptr);
    ~CaptchaCountdown() override;

    // Schedules the repeating one-second tick (from now on, also while no countdown runs).
    void start();
    // A code was sent: sixty seconds to go.
    void codeNetSucess();
    // One tick: counts down and retitles the button.
    void intervalTimerCallback();
    // Stops the ticking for good, so no tick reaches a form that is gone.
    void stopTimer();

    // Seconds left; 0 when idle.
    qint64 captchaDownTime() const { return m_captchaDownTime; }
    // Whether the tick is scheduled.
    bool isTicking() const;

private:
    QPointer<QAbstractButton> m_button;
    QPointer<Timer> m_timer;
    qint64 m_captchaDownTime = 0;
};

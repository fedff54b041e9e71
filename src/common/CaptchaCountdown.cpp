/*
 * Drives a code button from a repeating one-second timer. codeNetSucess loads sixty seconds, and
 * each tick counts down and retitles the button until it is re-enabled.
 */
#include "common/CaptchaCountdown.h"

#include "platform/Timer.h"

#include <QAbstractButton>

CaptchaCountdown::CaptchaCountdown(QAbstractButton *button, QObject *parent)
    : QObject(parent)
    , m_button(button)
{
}

CaptchaCountdown::~CaptchaCountdown()
{
    stopTimer();
}

void CaptchaCountdown::start()
{
    // Repeated starts keep the one timer.
    if (isTicking())
        return;
    m_timer = Timer::scheduled(1.0, true, this, [this]() { intervalTimerCallback(); });
}

void CaptchaCountdown::codeNetSucess()
{
    m_captchaDownTime = 60;
}

void CaptchaCountdown::intervalTimerCallback()
{
    if (!m_button)
        return;
    // While idle, every tick resets the title and enables the button again.
    if (m_captchaDownTime <= 0) {
        m_button->setText(QStringLiteral("获取验证码"));
        m_button->setEnabled(true);
        return;
    }
    // Decremented before display, so a load of 60 first shows 00:59.
    const qint64 n = --m_captchaDownTime;
    m_button->setText(QString::asprintf("%.2d:%.2d", int((n % 3600) / 60), int((n % 3600) % 60)));
    m_button->setEnabled(false);
}

void CaptchaCountdown::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    // Cleared so isTicking is false and a later start schedules anew.
    m_timer.clear();
}

bool CaptchaCountdown::isTicking() const
{
    return m_timer && m_timer->isValid();
}

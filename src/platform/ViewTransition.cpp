/*
 * Runs a screen transition as a progress from 0 to 1 driven by a QVariantAnimation on an out-cubic
 * curve, or instantly when it is not animated or the scaled duration is zero or less. Each
 * transition is a QObject child of its owner. complete() runs the step at 1.0 and then the finish
 * once, then deletes the transition later.
 */
#include "platform/ViewTransition.h"

#include "platform/Timer.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace {
double g_duration = 0.3;
}

ViewTransition::ViewTransition(QObject *owner, Step step, Finish finish)
    : QObject(owner)
    , m_step(std::move(step))
    , m_finish(std::move(finish))
{
}

ViewTransition *ViewTransition::run(QObject *owner, bool animated, Step step, Finish finish)
{
    auto *transition = new ViewTransition(owner, std::move(step), std::move(finish));
    const int ms = Timer::scaledMilliseconds(g_duration);
    if (!animated || ms <= 0) {
        // An instant transition has finished and is queued for deletion before run() returns it.
        transition->complete();
        return transition;
    }
    auto *animation = new QVariantAnimation(transition);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    transition->m_animation = animation;
    connect(animation, &QVariantAnimation::valueChanged, transition, [transition](const QVariant &value) {
        if (transition->m_running && transition->m_step)
            transition->m_step(value.toDouble());
    });
    connect(animation, &QVariantAnimation::finished, transition, &ViewTransition::complete);
    // Step 0 runs before the animation starts, so the view is in its starting place at once.
    if (transition->m_step)
        transition->m_step(0.0);
    animation->start();
    return transition;
}

void ViewTransition::finishNow()
{
    if (!m_running)
        return;
    if (m_animation)
        m_animation->stop();
    complete();
}

bool ViewTransition::isRunning() const
{
    return m_running;
}

void ViewTransition::complete()
{
    // m_running makes completion happen once, e.g. when finishNow() is called on a transition
    // already completed.
    if (!m_running)
        return;
    m_running = false;
    // Keep the callbacks alive while they run: they may start the next transition.
    auto step = std::move(m_step);
    auto finish = std::move(m_finish);
    if (step)
        step(1.0);
    if (finish)
        finish();
    deleteLater();
}

double ViewTransition::duration()
{
    return g_duration;
}

void ViewTransition::setDuration(double seconds)
{
    // Negative seconds are clamped to 0, which makes every transition instant.
    g_duration = seconds < 0 ? 0 : seconds;
}

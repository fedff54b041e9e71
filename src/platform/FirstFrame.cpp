/*
 * Holds start-up jobs until the application paints for the first time. add stores each job and,
 * the first time, installs an application-wide event filter and a one-second fallback timer. The
 * first Paint event seen, or that timer, marks the frame painted, removes the filter and runs the
 * queue. Jobs whose context has been destroyed are skipped. Jobs added after painting go straight
 * to a zero-delay timer.
 */
#include "platform/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {
// How long a run that shows nothing waits before it does its start-up work anyway.
const int kNoPaintFallbackMs = 1000;
} // namespace

FirstFrame::FirstFrame() = default;

FirstFrame &FirstFrame::shared()
{
    // Allocated once and never deleted, so it stays valid for the whole process.
    static FirstFrame *frame = new FirstFrame;
    return *frame;
}

void FirstFrame::whenPainted(QObject *context, std::function<void()> job)
{
    shared().add(context, std::move(job));
}

bool FirstFrame::hasPainted()
{
    return shared().m_painted;
}

void FirstFrame::restart()
{
    FirstFrame &frame = shared();
    frame.m_jobs.clear();
    if (frame.m_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(&frame);
    frame.m_watching = false;
    frame.m_painted = false;
    // Bumping the round makes any fallback timer still pending from before the restart return
    // without running.
    ++frame.m_round;
}

void FirstFrame::add(QObject *context, std::function<void()> job)
{
    if (!job)
        return;
    if (m_painted || !QCoreApplication::instance()) {
        QPointer<QObject> guard(context);
        // hasContext separates a job with no context, which always runs, from one whose context
        // died, which is skipped.
        QTimer::singleShot(0, this, [guard, hasContext = context != nullptr, job = std::move(job)] {
            if (!hasContext || guard)
                job();
        });
        return;
    }
    m_jobs.append(Job{context, context != nullptr, std::move(job)});
    if (m_watching)
        return;
    m_watching = true;
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(kNoPaintFallbackMs, this, [this, round = m_round] {
        if (m_painted || round != m_round)
            return;
        stopWatching();
        runAll();
    });
}

bool FirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        stopWatching();
        // Twice round the event loop: what that paint queued (the frame's own follow-up) goes first.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { runAll(); }); });
    }
    return QObject::eventFilter(watched, event);
}

void FirstFrame::stopWatching()
{
    m_painted = true;
    m_watching = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void FirstFrame::runAll()
{
    // The list is taken before the loop, so a job that calls add does not change the loop.
    const QList<Job> jobs = std::move(m_jobs);
    m_jobs.clear();
    for (const Job &job : jobs) {
        if (!job.hasContext || job.context)
            job.run();
    }
}

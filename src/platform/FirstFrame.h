#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// Start-up work that the first frame does not show waits until that frame is out, so the frame
// is not held up by what the work loads (the TLS library, the key store, a database). A job given
// before the application's first paint runs right after it; one given later runs on the next turn
// of the event loop. A run that paints nothing (no window shown) runs its jobs after a second.
class FirstFrame : public QObject
{
    Q_OBJECT
public:
    // Runs `job` after the first frame, unless `context` has gone by then.
    static void whenPainted(QObject *context, std::function<void()> job);
    // Whether the application has painted its first frame.
    static bool hasPainted();
    // Waits for a first frame again, as at start-up (a test's fresh start); waiting jobs are dropped.
    static void restart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstFrame();
    static FirstFrame &shared();
    void add(QObject *context, std::function<void()> job);
    void stopWatching();
    void runAll();

    struct Job
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> run;
    };
    QList<Job> m_jobs;
    bool m_painted = false;
    bool m_watching = false;
    // Tells a fallback of an earlier start from the current one.
    int m_round = 0;
};

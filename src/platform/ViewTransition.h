#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QVariantAnimation;

// A screen transition (push, pop, present, dismiss): a progress from 0 to 1 over a short time,
// then a finishing step. Without animation both run at once. A transition can be finished early,
// so a new one never starts while an old one is half done.
class ViewTransition : public QObject
{
    Q_OBJECT
public:
    using Step = std::function<void(double progress)>;
    using Finish = std::function<void()>;

    // Runs `step` with the progress and then `finish`; animated transitions take duration() seconds.
    // The transition belongs to `owner` and is dropped without finishing if the owner goes away.
    static ViewTransition *run(QObject *owner, bool animated, Step step, Finish finish);

    // Jumps to the end: the last step and the finishing step run now.
    void finishNow();
    // Whether the transition is still running.
    bool isRunning() const;

    // Seconds an animated transition takes (scaled by the timer time scale).
    static double duration();
    // Changes the seconds an animated transition takes (0 makes every transition instant).
    static void setDuration(double seconds);

private:
    ViewTransition(QObject *owner, Step step, Finish finish);
    void complete();
    QVariantAnimation *m_animation = nullptr;
    Step m_step;
    Finish m_finish;
    bool m_running = true;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// The phone's gesture recognisers: attached to a view, each one follows the touches (presses) on
// that view and on the views inside it and emits triggered() when it recognises its gesture. They
// never take the touches away from the views below them. A recogniser can wait for another to
// fail before it recognises (a single tap waiting for a double tap), and once one of them
// recognises, the others following the same touch fail.
class GestureRecognizer : public QObject
{
    Q_OBJECT
public:
    // Where the recogniser stands: Possible while it follows touches; Began, Changed and Ended for
    // a continuous gesture (Ended alone for a discrete one, a tap); Cancelled or Failed otherwise.
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    ~GestureRecognizer() override;

    // The view the recogniser is attached to (its parent), or nullptr once it has gone.
    QWidget *view() const;
    // Where the recogniser stands.
    State state() const;
    // Whether the recogniser follows touches at all (on by default).
    bool isEnabled() const;
    // Turns the recogniser on or off; turning it off fails a gesture in progress.
    void setEnabled(bool enabled);
    // Where the latest touch of the gesture was, in `view`'s coordinates (the attached view when none).
    QPointF locationInView(const QWidget *view = nullptr) const;
    // Makes this recogniser wait until `other` has failed before it recognises; it fails when `other` recognises.
    void requireGestureRecognizerToFail(GestureRecognizer *other);

signals:
    // The gesture was recognised (a discrete one), or began, changed or ended (a continuous one).
    void triggered();

protected:
    // A recogniser attached to `view`, which owns it.
    explicit GestureRecognizer(QWidget *view);

    // A press began at `global` (screen coordinates).
    virtual void pressed(const QPointF &global) = 0;
    // The pressed touch moved to `global`.
    virtual void moved(const QPointF &global) = 0;
    // The touch was lifted at `global`.
    virtual void released(const QPointF &global) = 0;
    // Back to Possible with nothing followed (before a new gesture).
    virtual void reset();

    // Recognises the gesture as `state` (Ended, or Began, Changed and Ended of a continuous one);
    // a discrete recognition waits while a recogniser this one depends on has not failed yet.
    void recognize(State state);
    // Fails the gesture (the recognisers waiting for this one may then recognise).
    void fail();
    // Whether the gesture has come to an end (Ended, Cancelled or Failed).
    bool isFinished() const;
    // Whether a recognition waits for a recogniser this one depends on.
    bool isWaitingForDependency() const;
    // Remembers the touch position that locationInView() reports.
    void setLocation(const QPointF &global);
    // When the touch event being handled happened, in milliseconds of the events' own clock
    // (which need not be the run loop's: a busy loop handles an event later than it happened).
    quint64 eventTime() const;

private:
    friend class GestureArena;
    void beginTouch(const QPointF &global, quint64 time);
    void follow(const QPointF &global, quint64 time);
    void dependencyFailed(GestureRecognizer *other);
    void dependencyRecognized(GestureRecognizer *other);
    void otherRecognized(GestureRecognizer *other);
    void setState(State state);

    QPointer<QWidget> m_view;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_waiting = false;
    QPointF m_location;
    quint64 m_eventTime = 0;
    QList<QPointer<GestureRecognizer>> m_requiredToFail;
};

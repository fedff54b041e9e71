#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Start-up measuring: when PMQ_EXIT_AFTER_FIRST_FRAME is set, the first frame painted in the
// watched window prints "first-frame" on standard output and the program quits. The start-up
// benchmark runs the client and an empty window this way. Header-only so the empty window
// links nothing but Qt.
class FirstFrameProbe : public QObject
{
public:
    // Watches `window` when the environment asks for it; does nothing otherwise.
    static void installIfRequested(QWidget *window)
    {
        if (!window || qEnvironmentVariableIsEmpty("PMQ_EXIT_AFTER_FIRST_FRAME"))
            return;
        window->installEventFilter(new FirstFrameProbe(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Let this paint finish, then report and leave.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit FirstFrameProbe(QObject *parent)
        : QObject(parent)
    {
    }
    bool m_done = false;
};

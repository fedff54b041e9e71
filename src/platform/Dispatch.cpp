/*
 * Thin wrappers over Qt's queued invocation and its global thread pool. GUI-thread work is posted
 * to the context object or to the application; background work goes to the pool.
 */
#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

namespace Dispatch {

void mainAsync(QObject *context, std::function<void()> action)
{
    // Without a context the application object receives the call, so the action runs as long as
    // the application lives.
    QObject *target = context ? context : QCoreApplication::instance();
    QMetaObject::invokeMethod(target, std::move(action), Qt::QueuedConnection);
}

void mainSync(std::function<void()> action)
{
    if (isMainThread()) {
        action();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::BlockingQueuedConnection);
}

void globalAsync(std::function<void()> action)
{
    QThreadPool::globalInstance()->start(std::move(action));
}

bool isMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void waitForGlobal(int timeoutMs)
{
    QThreadPool::globalInstance()->waitForDone(timeoutMs);
}

} // namespace Dispatch

#pragma once

#include <QObject>

#include <functional>

// Where work runs: the GUI thread (with its run loop) or a background pool.
namespace Dispatch {

// Runs `action` later on the GUI thread, unless `context` has gone away by then.
void mainAsync(QObject *context, std::function<void()> action);
// Runs `action` on the GUI thread and waits for it (runs it at once when already there).
void mainSync(std::function<void()> action);
// Runs `action` on a thread of the background pool.
void globalAsync(std::function<void()> action);
// Whether the caller is on the GUI thread.
bool isMainThread();
// Waits until every task handed to the background pool has finished (tests and shutdown).
void waitForGlobal(int timeoutMs = -1);

} // namespace Dispatch

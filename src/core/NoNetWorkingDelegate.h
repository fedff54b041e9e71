#pragma once

class QObject;

// The role of a screen that shows a placeholder when one of its requests could not reach the server.
// Requests hold the role weakly (WeakDelegate): it must be played by a QObject.
class NoNetWorkingDelegate
{
public:
    virtual ~NoNetWorkingDelegate() = default;
    // Called after a failed request, after the failure message.
    virtual void noNetWorking() = 0;
};

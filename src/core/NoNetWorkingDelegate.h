#pragma once

class QObject;

// The role of a screen that shows a placeholder when one of its requests could not reach the server.
// Requests hold the role weakly, through the object that delegateObject() names.
class NoNetWorkingDelegate
{
public:
    virtual ~NoNetWorkingDelegate() = default;
    // Called after a failed request, after the failure message.
    virtual void noNetWorking() = 0;
    // The object whose lifetime the role lives by; a request stops calling it once it is gone.
    virtual QObject *delegateObject() = 0;
};

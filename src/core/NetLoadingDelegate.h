#pragma once

class QObject;

// The role of a screen that shows a loading panel while one of its requests runs.
// Requests hold the role weakly, through the object that delegateObject() names.
class NetLoadingDelegate
{
public:
    virtual ~NetLoadingDelegate() = default;
    // Called when the request starts.
    virtual void startLoading() = 0;
    // Called when the request ends in any way (answer, failure or stop), before its blocks.
    virtual void stopLoading() = 0;
    // The object whose lifetime the role lives by; a request stops calling it once it is gone.
    virtual QObject *delegateObject() = 0;
};

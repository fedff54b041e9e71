#pragma once

class QObject;

// The role of a screen that shows a loading panel while one of its requests runs.
// Requests hold the role weakly (WeakDelegate): it must be played by a QObject.
class NetLoadingDelegate
{
public:
    virtual ~NetLoadingDelegate() = default;
    // Called when the request starts.
    virtual void startLoading() = 0;
    // Called when the request ends in any way (answer, failure or stop), before its blocks.
    virtual void stopLoading() = 0;
};

#pragma once

class QObject;

// The role of a screen that reacts when the server reports that the session has expired.
// Requests hold the role weakly (WeakDelegate): it must be played by a QObject.
class SessionExpireDelegate
{
public:
    virtual ~SessionExpireDelegate() = default;
    // Called with the request whose answer reported the expired session.
    virtual void sessionIsExpire(QObject *request) = 0;
};

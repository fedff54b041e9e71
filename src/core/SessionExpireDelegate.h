#pragma once

class QObject;

// The role of a screen that reacts when the server reports that the session has expired.
// Requests hold the role weakly, through the object that delegateObject() names.
class SessionExpireDelegate
{
public:
    virtual ~SessionExpireDelegate() = default;
    // Called with the request whose answer reported the expired session.
    virtual void sessionIsExpire(QObject *request) = 0;
    // The object whose lifetime the role lives by; a request stops calling it once it is gone.
    virtual QObject *delegateObject() = 0;
};

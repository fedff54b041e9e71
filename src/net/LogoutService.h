#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class LogoutNetApi;

// Ends the signed-in user's session, for every page that offers a logout. The local sign-out
// happens at once and does not wait for the server: the logout request carries the leaving
// user's session id and runs here, not in the page, so it ends properly although the page that
// asked is popped at once (and if the app quits first, the user is signed out all the same).
class LogoutService : public QObject
{
    Q_OBJECT
public:
    // The push alias of a device with nobody signed in.
    static const QString kInvalidAlias;
    // The push alias type of every user alias.
    static const QString kAliasType;

    // The service of this run (owned by the application object).
    static LogoutService *shared();

    // When the page that asked signs the user out on this device: at once, or once the request has ended.
    enum class LocalSignOut { AtOnce, WhenRequestEnds };

    // Signs the user out: starts "getUserLogout" while the user is still signed in (so it carries
    // the session id), then forgets the remembered password and sets the push alias
    // "un_valid_Alias". The local sign-out (no signed-in user, the kept avatar removed,
    // "changeHeader_now" posted) follows at once or, for a page that shows its user until the
    // server has answered, when the request ends, and then only while the leaving session is
    // still the signed-in one. When the request ends (answer or not) the session cookies of the
    // leaving session are deleted.
    void logout(LocalSignOut localSignOut = LocalSignOut::AtOnce);
    // The logout requests still running.
    [[nodiscard]] QList<LogoutNetApi *> runningRequests() const;

signals:
    // A logout request has ended and the leaving session's cookies are gone.
    void finished();

private:
    explicit LogoutService(QObject *parent);
    void requestEnded(LogoutNetApi *request, LocalSignOut localSignOut);
    static void signOutLocally();

    QList<QPointer<LogoutNetApi>> m_requests;
};

#pragma once

#include "core/SessionExpireDelegate.h"
#include "platform/WeakDelegate.h"

#include <QObject>
#include <QPointer>

class UserInfoNetApi;

// The background refresh of the signed-in user that the pay pages, the wallet and the user
// centre run before they show or use the balance or the profile: when a user is signed in it
// sends "getUserInfo" with the screen as session-expiry delegate only (no spinner, no
// placeholder) and merges a correct answer's "data" object into the global user. Nothing waits
// for it. A newer refresh stops the one still running; the screen owns the refresher (as its
// parent), so the request ends with the screen.
class UserInfoRefresher : public QObject
{
    Q_OBJECT
public:
    // A refresher for `screen` (the session-expiry delegate; usually also the parent).
    explicit UserInfoRefresher(SessionExpireDelegate *screen, QObject *parent = nullptr);
    ~UserInfoRefresher() override;

    // Sends a new refresh when a user is signed in, stopping the previous one; false when nobody is signed in.
    bool refresh();
    // Stops the refresh still running (nothing is merged and `refreshed` is not emitted).
    void stop();
    // The latest refresh request, while it exists.
    UserInfoNetApi *userInfoNetApi() const;

    // The application's refresher, for the moments money moved; it tells `refreshed` like any
    // other, and a failure shows nothing (nobody waits for it on screen).
    static UserInfoRefresher *shared();
    // Refreshes the signed-in user after a payment, refund or withdrawal succeeded, so every
    // screen reads the new balance. The request belongs to the application, not to `screen`
    // (its session-expiry delegate while it lives), so it ends although that page closes at once.
    static void refreshAfterMoneyMoved(SessionExpireDelegate *screen);

signals:
    // A correct answer was merged into the signed-in user (the balance and profile may have changed).
    void refreshed();
    // The refresh ended without anything merged (no connection, a refused or unreadable answer,
    // or the user it was for signed out); a stopped refresh tells nothing.
    void notRefreshed();

private:
    WeakDelegate<SessionExpireDelegate> m_screen;
    QPointer<UserInfoNetApi> m_userInfoNetApi;
    bool m_silent = false;
};

#pragma once

#include "net/ScreenRequest.h"
#include "net/UserInfoNetApi.h"
#include "platform/WeakDelegate.h"

#include <QObject>
#include <QPointer>

class BaseViewController;
class SessionExpireDelegate;

// The background refresh of the signed-in user that the pay pages, the wallet and the user
// centre run before they show or use the balance or the profile: when a user is signed in it
// sends "getUserInfo" with the screen as session-expiry delegate only (no spinner, no
// placeholder) and merges a correct answer's "data" object into the global user. Nothing waits
// for it. A newer refresh stops the one still running; the request is the refresher's own and
// the screen's (as the refresher's parent), so it ends with the screen or when the screen leaves
// its stack.
class UserInfoRefresher : public QObject
{
    Q_OBJECT
public:
    // A refresher for `screen` (the session-expiry delegate; usually also the parent).
    explicit UserInfoRefresher(BaseViewController *screen, QObject *parent = nullptr);
    // A refresher of no screen: its request goes on whichever screen is shown until the
    // refresher stops it, with `delegate` (held weakly) as its session-expiry delegate, and
    // shows no failure text.
    UserInfoRefresher(SessionExpireDelegate *delegate, QObject *parent);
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
    static void refreshAfterMoneyMoved(BaseViewController *screen);
    // The same when no page tells of the money that moved (a follow-up found it): `delegate`
    // (held weakly) answers a session expiry.
    static void refreshAfterMoneyMoved(SessionExpireDelegate *delegate);

signals:
    // A correct answer was merged into the signed-in user (the balance and profile may have changed).
    void refreshed();
    // The refresh ended without anything merged (no connection, a refused or unreadable answer,
    // or the user it was for signed out); a stopped refresh tells nothing.
    void notRefreshed();

private:
    QPointer<BaseViewController> m_screen;
    WeakDelegate<SessionExpireDelegate> m_delegate;
    ScreenRequest<UserInfoNetApi> m_userInfoNetApi;
    // Whether the request is no screen's: it neither stops with a screen nor shows failures.
    bool m_ofNoScreen = false;
};

#pragma once

#include <QString>

#include <functional>

class ViewController;

// What the web-page screens need of the signed-in user and the after-pay page. That state lives
// in the global state above this folder, which plugs it in when it is first made; until then
// there is no session and nothing is registered.
class QVH5Context
{
public:
    // The signed-in user's session id ("" when signed out).
    std::function<QString()> sessionId;
    // The signed-in user's own invitation code ("" when signed out or none).
    std::function<QString()> inviterId;
    // Registers the page to return to after a payment.
    std::function<void(ViewController *)> setPopToAfterPayVC;

    // Plugs the state in (the global state does, when it is first made).
    static void install(QVH5Context context);
    // The state plugged in.
    static const QVH5Context &current();

    // The signed-in user's session id, or "".
    static QString currentSessionId();
    // The signed-in user's invitation code, or "".
    static QString currentInviterId();
    // Registers `controller` as the page to return to after a payment (nothing when not plugged in).
    static void registerPopToAfterPayVC(ViewController *controller);
};

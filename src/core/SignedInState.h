#pragma once

#include <functional>

// The sign-in state as the layers below the records see it. The global state (which holds the
// signed-in user) installs the two handlers when it is first made; until then nobody is
// signed in and there is nobody to sign out.
class SignedInState
{
public:
    // Installs the test for a signed-in user and the step that forgets the user.
    static void setHandlers(std::function<bool()> isSignedIn, std::function<void()> clearUser);
    // Whether a user with a session id is signed in.
    [[nodiscard]] static bool isSignedIn();
    // Forgets the signed-in user.
    static void clearUser();

    SignedInState() = delete;
};

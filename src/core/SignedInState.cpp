/*
 * Keeps the two handlers in function-local statics, built on first use and replaced by each
 * setHandlers call. With no handler installed, isSignedIn answers false and clearUser does
 * nothing.
 */
#include "core/SignedInState.h"

namespace {
std::function<bool()> &signedInTest()
{
    static std::function<bool()> test;
    return test;
}

std::function<void()> &userClearer()
{
    static std::function<void()> clearer;
    return clearer;
}
} // namespace

void SignedInState::setHandlers(std::function<bool()> isSignedIn, std::function<void()> clearUser)
{
    signedInTest() = std::move(isSignedIn);
    userClearer() = std::move(clearUser);
}

bool SignedInState::isSignedIn()
{
    return signedInTest() ? signedInTest()() : false;
}

void SignedInState::clearUser()
{
    if (userClearer())
        userClearer()();
}

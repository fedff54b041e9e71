/*
 * Holds the process-wide store in a function-local pointer. shared() creates a SystemKeychain on
 * first use if none was installed; setShared replaces it and destroys the previous one.
 */
#include "platform/Keychain.h"

#include "platform/SystemKeychain.h"

namespace {
std::unique_ptr<Keychain> &installed()
{
    static std::unique_ptr<Keychain> keychain;
    return keychain;
}
} // namespace

Keychain &Keychain::shared()
{
    std::unique_ptr<Keychain> &keychain = installed();
    if (!keychain)
        keychain = std::make_unique<SystemKeychain>();
    return *keychain;
}

void Keychain::setShared(std::unique_ptr<Keychain> keychain)
{
    installed() = std::move(keychain);
}

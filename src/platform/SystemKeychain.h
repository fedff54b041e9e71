#pragma once

#include "platform/Keychain.h"

#include <atomic>

// The operating system's secret store, through QtKeychain. Its calls are asynchronous; each
// call here waits for its answer on a local event loop, for a limited time. When the machine
// has no secret store, that is logged once and every later call answers Unavailable at once;
// nothing is ever written anywhere else instead.
class SystemKeychain : public Keychain
{
public:
    // A store whose calls give up after `timeoutMs` milliseconds.
    explicit SystemKeychain(int timeoutMs = 5000);

    Status write(const QString &service, const QString &account, const QByteArray &data) override;
    Status read(const QString &service, const QString &account, QByteArray &data) override;
    Status remove(const QString &service, const QString &account) override;

    // Whether this store has found that no secret store is running.
    [[nodiscard]] bool isUnavailable() const { return m_unavailable.load(); }

private:
    Status finish(int error, const QString &errorText);

    int m_timeoutMs;
    std::atomic<bool> m_unavailable{false};
};

#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The device's secret store: one item of bytes per service and account. The client uses the
// operating system's store; tests install an in-memory one behind the same interface.
class Keychain
{
public:
    // What became of one call.
    enum class Status {
        Ok,          // done
        NotFound,    // there is no such item
        Unavailable, // no secret store is running here
        Failed       // the store refused or failed this call
    };

    virtual ~Keychain() = default;

    // Stores `data` as the item of `service` and `account`, replacing any item there.
    [[nodiscard]] virtual Status write(const QString &service, const QString &account, const QByteArray &data) = 0;
    // Reads the item of `service` and `account` into `data` (left untouched unless Ok).
    [[nodiscard]] virtual Status read(const QString &service, const QString &account, QByteArray &data) = 0;
    // Removes the item of `service` and `account`; NotFound when there was none.
    virtual Status remove(const QString &service, const QString &account) = 0;

    // The store the client uses: the operating system's unless another was installed.
    static Keychain &shared();
    // Installs the store every later call of shared() gives (tests install an in-memory one).
    static void setShared(std::unique_ptr<Keychain> keychain);
};

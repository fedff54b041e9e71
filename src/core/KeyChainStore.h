#pragma once

#include <QString>

#include <optional>

// Keeps one text per key in the device's secret store (the device identifier, the remembered
// sign-in password). Store failures are not reported: a failed save leaves no item, a failed
// load reads as nothing.
class KeyChainStore
{
public:
    // The key of the remembered sign-in password.
    static const QString kUserPassword;

    // Replaces whatever the key held with `data`.
    static void save(const QString &key, const QString &data);
    // The text kept under the key; nothing when there is none or it cannot be read back.
    [[nodiscard]] static std::optional<QString> load(const QString &key);
    // Removes the key's item (nothing happens when there is none).
    static void deleteKeyData(const QString &key);
};

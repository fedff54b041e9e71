#include "core/KeyChainStore.h"

#include "platform/Keychain.h"

#include <QByteArray>

const QString KeyChainStore::kUserPassword = QStringLiteral("user_password");

namespace {

// Items carry a small tag before the text, so an item written by something else reads as nothing
// instead of as a wrong value.
const QByteArray kArchiveTag = QByteArrayLiteral("pmq-text:1\n");

QByteArray archive(const QString &text)
{
    return kArchiveTag + text.toUtf8();
}

std::optional<QString> unarchive(const QByteArray &data)
{
    if (!data.startsWith(kArchiveTag))
        return std::nullopt;
    const QByteArray payload = data.mid(kArchiveTag.size());
    QString text = QString::fromUtf8(payload);
    // A payload that is not valid UTF-8 does not survive the round trip.
    if (text.toUtf8() != payload)
        return std::nullopt;
    return text;
}

} // namespace

// The item's service and account are both the key, so a key never has more than one item.
void KeyChainStore::save(const QString &key, const QString &data)
{
    Keychain &keychain = Keychain::shared();
    keychain.remove(key, key);
    (void)keychain.write(key, key, archive(data));
}

std::optional<QString> KeyChainStore::load(const QString &key)
{
    QByteArray data;
    if (Keychain::shared().read(key, key, data) != Keychain::Status::Ok)
        return std::nullopt;
    return unarchive(data);
}

void KeyChainStore::deleteKeyData(const QString &key)
{
    Keychain::shared().remove(key, key);
}

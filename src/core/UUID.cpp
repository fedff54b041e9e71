#include "core/UUID.h"

#include "core/AppBundle.h"
#include "core/AppKeys.h"
#include "core/KeyChainStore.h"
#include "platform/UserDefaults.h"

#include <QUuid>

#include <optional>

QString UUID::getUUID()
{
    const QString key = AppBundle::bundleIdentifier();
    const std::optional<QString> stored = KeyChainStore::load(key);
    if (stored && !stored->isEmpty())
        return *stored;
    UserDefaults &defaults = UserDefaults::standard();
    QString id = defaults.stringForKey(AppKeys::kDeviceId);
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    KeyChainStore::save(key, id);
    // Read back, since the store reports no failure: only an identifier the store really keeps
    // may leave the defaults.
    if (KeyChainStore::load(key) == id) {
        defaults.removeObjectForKey(AppKeys::kDeviceId);
    } else {
        defaults.setObject(id, AppKeys::kDeviceId);
        defaults.synchronize();
    }
    return id;
}

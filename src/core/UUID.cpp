#include "core/UUID.h"

#include "core/AppBundle.h"
#include "core/KeyChainStore.h"

#include <QUuid>

QString UUID::getUUID()
{
    const QString key = AppBundle::bundleIdentifier();
    const std::optional<QString> stored = KeyChainStore::load(key);
    if (stored && !stored->isEmpty())
        return *stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    KeyChainStore::save(key, made);
    return made;
}

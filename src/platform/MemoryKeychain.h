#pragma once

#include "platform/Keychain.h"

#include <QHash>
#include <QMutex>
#include <QPair>

// A secret store that lives only in memory, for tests. It can also play a machine without a
// secret store, to check that nothing is then kept.
class MemoryKeychain : public Keychain
{
public:
    Status write(const QString &service, const QString &account, const QByteArray &data) override;
    Status read(const QString &service, const QString &account, QByteArray &data) override;
    Status remove(const QString &service, const QString &account) override;

    // Makes every later call answer Unavailable (true) or work again (false).
    void setUnavailable(bool unavailable);
    // The number of items held.
    [[nodiscard]] int count() const;
    // Forgets every item.
    void clear();

private:
    mutable QMutex m_mutex;
    QHash<QPair<QString, QString>, QByteArray> m_items;
    bool m_unavailable = false;
};

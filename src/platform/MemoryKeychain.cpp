/*
 * Keeps secrets in a hash keyed by the (service, account) pair, and every call holds one mutex
 * while it runs. While the store is set unavailable, write, read and remove answer Unavailable and
 * leave the items alone. `count` and `clear` still work in that state.
 */
#include "platform/MemoryKeychain.h"

#include <QMutexLocker>

Keychain::Status MemoryKeychain::write(const QString &service, const QString &account, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    if (m_unavailable)
        return Status::Unavailable;
    // Writing the same service and account again replaces the earlier data.
    m_items.insert({service, account}, data);
    return Status::Ok;
}

Keychain::Status MemoryKeychain::read(const QString &service, const QString &account, QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    if (m_unavailable)
        return Status::Unavailable;
    // On NotFound or Unavailable, `data` keeps whatever the caller passed in.
    const auto it = m_items.constFind({service, account});
    if (it == m_items.constEnd())
        return Status::NotFound;
    data = it.value();
    return Status::Ok;
}

Keychain::Status MemoryKeychain::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    if (m_unavailable)
        return Status::Unavailable;
    // `remove` returns how many entries it dropped; zero means the pair was never stored.
    return m_items.remove({service, account}) ? Status::Ok : Status::NotFound;
}

void MemoryKeychain::setUnavailable(bool unavailable)
{
    QMutexLocker lock(&m_mutex);
    m_unavailable = unavailable;
}

int MemoryKeychain::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_items.size());
}

void MemoryKeychain::clear()
{
    QMutexLocker lock(&m_mutex);
    m_items.clear();
}

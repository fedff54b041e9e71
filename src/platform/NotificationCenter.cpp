/*
 * Keeps a flat list of observer entries, each tied to its owner through a QPointer, so a destroyed
 * owner stops being called without having to unregister. Posting first collects the ids of the
 * matching live entries, then looks each one up again before calling it, so handlers may add or
 * remove observers while a post is being delivered. Entries whose owner is gone are pruned on add,
 * on remove and after each post.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *owner, const QString &name, Handler handler)
{
    if (!owner || !handler)
        return;
    prune();
    // Ids only grow, so an entry added by a handler during a post has an id that is not in that
    // post's snapshot and is not called until the next post.
    m_entries.push_back(Entry{QPointer<QObject>(owner), name, std::move(handler), m_nextId++});
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    std::erase_if(m_entries, [&](const Entry &e) {
        // Besides the owner's entries, this also sweeps out every entry whose owner is already
        // destroyed.
        return e.owner.isNull() || (e.owner == owner && (name.isEmpty() || e.name == name));
    });
}

void NotificationCenter::postNotification(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    const Notification notification{name, object, userInfo};
    // Handlers may add or remove observers while we deliver: walk a snapshot of ids.
    std::vector<quint64> ids;
    for (const Entry &e : m_entries) {
        if (e.name == name && !e.owner.isNull())
            ids.push_back(e.id);
    }
    for (quint64 id : ids) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it == m_entries.end() || it->owner.isNull())
            continue;
        // The handler is copied first because calling it may remove its own entry and erase the
        // vector element it lives in.
        Handler handler = it->handler;
        handler(notification);
    }
    prune();
}

int NotificationCenter::observerCount(const QString &name) const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const Entry &e) { return e.name == name && !e.owner.isNull(); }));
}

void NotificationCenter::prune()
{
    std::erase_if(m_entries, [](const Entry &e) { return e.owner.isNull(); });
}

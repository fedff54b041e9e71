#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

// One posted notification: its name, an optional sender object and a user-info map.
struct Notification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Posts and observes notifications by plain name, on the GUI thread.
// An observer is tied to its owner: when the owner is destroyed the observation ends.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    // The application-wide centre.
    static NotificationCenter &defaultCenter();

    // Calls `handler` for every notification named `name` while `owner` lives.
    void addObserver(QObject *owner, const QString &name, Handler handler);
    // Ends the owner's observations of `name` (of every name when `name` is empty).
    void removeObserver(QObject *owner, const QString &name = QString());
    // Delivers a notification synchronously to every live observer of its name, in the order they were added.
    void postNotification(const QString &name, const QVariant &object = QVariant(), const QVariantMap &userInfo = QVariantMap());
    // How many live observers there are for `name` (for tests and diagnostics).
    int observerCount(const QString &name) const;

private:
    struct Entry
    {
        QPointer<QObject> owner;
        QString name;
        Handler handler;
        quint64 id;
    };
    void prune();
    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};

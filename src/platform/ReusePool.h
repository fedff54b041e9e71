#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class ReusableView;

// The views a list took off screen, kept hidden by reuse identifier until a row of the same
// kind needs one. Tables and grids share this one pool class.
class ReusePool
{
public:
    ReusePool() = default;
    ReusePool(const ReusePool &) = delete;
    ReusePool &operator=(const ReusePool &) = delete;
    // Deletes the views still kept.
    ~ReusePool();

    // Takes a view that left the screen: hidden and kept, or deleted when it has no identifier.
    void enqueue(ReusableView *view);
    // A kept view of that identifier, already prepared for reuse, or nullptr when none is free.
    ReusableView *dequeue(const QString &identifier);
    // How many views of that identifier are kept.
    int count(const QString &identifier) const;
    // How many views are kept in all.
    int size() const;
    // Whether `view` is kept here.
    bool contains(const ReusableView *view) const;
    // Deletes every kept view.
    void clear();

private:
    QHash<QString, QList<QPointer<ReusableView>>> m_free;
};

/*
 * Keeps hidden views in QPointer lists by reuse identifier: enqueue hides and stores a view,
 * dequeue pops the last stored live one and prepares it, and clear or the destructor deletes what
 * remains. Views deleted elsewhere become null entries that dequeue drops and count ignores.
 */
#include "platform/ReusePool.h"

#include "platform/ReusableView.h"

ReusePool::~ReusePool()
{
    clear();
}

void ReusePool::enqueue(ReusableView *view)
{
    if (!view)
        return;
    // A view with an empty identifier could never be dequeued, so it is hidden and deleted later
    // instead.
    if (view->reuseIdentifier().isEmpty()) {
        view->hide();
        view->deleteLater();
        return;
    }
    view->hide();
    m_free[view->reuseIdentifier()].append(view);
}

ReusableView *ReusePool::dequeue(const QString &identifier)
{
    auto it = m_free.find(identifier);
    if (it == m_free.end())
        return nullptr;
    while (!it->isEmpty()) {
        // The view enqueued last comes out first; null entries are discarded on the way.
        ReusableView *view = it->takeLast();
        if (view) {
            view->prepareForReuse();
            return view;
        }
    }
    return nullptr;
}

int ReusePool::count(const QString &identifier) const
{
    int n = 0;
    for (const QPointer<ReusableView> &view : m_free.value(identifier))
        n += view ? 1 : 0;
    return n;
}

int ReusePool::size() const
{
    int n = 0;
    for (auto it = m_free.cbegin(); it != m_free.cend(); ++it)
        n += count(it.key());
    return n;
}

bool ReusePool::contains(const ReusableView *view) const
{
    if (!view)
        return false;
    for (const QPointer<ReusableView> &kept : m_free.value(view->reuseIdentifier())) {
        if (kept == view)
            return true;
    }
    return false;
}

void ReusePool::clear()
{
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        // Entries already deleted are null, and deleting a null pointer does nothing.
        for (const QPointer<ReusableView> &view : std::as_const(*it))
            delete view.data();
    }
    m_free.clear();
}

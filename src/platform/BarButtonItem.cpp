/*
 * Holds one navigation-bar button as a title or image name plus an action, or as a widget the item
 * owns. Setters emit changed only when the value differs, and trigger emits triggered before
 * running the action.
 */
#include "platform/BarButtonItem.h"

#include <QWidget>

BarButtonItem::BarButtonItem(const QString &title, std::function<void()> action, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent)
    : QObject(parent)
    , m_customView(customView)
{
}

BarButtonItem *BarButtonItem::withImage(const QString &imageName, std::function<void()> action, QObject *parent)
{
    auto *item = new BarButtonItem(QString(), std::move(action), parent);
    item->m_imageName = imageName;
    return item;
}

BarButtonItem::~BarButtonItem()
{
    // The item owns the custom view; the QPointer turns this into a delete of nullptr when the
    // widget is already gone.
    delete m_customView.data();
}

QString BarButtonItem::title() const
{
    return m_title;
}

void BarButtonItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

QString BarButtonItem::imageName() const
{
    return m_imageName;
}

QWidget *BarButtonItem::customView() const
{
    return m_customView;
}

bool BarButtonItem::isEnabled() const
{
    return m_enabled;
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled)
        return;
    // Keep the action alive while it runs: it may replace this item.
    auto action = m_action;
    // Listeners hear of the tap before the action runs, and a disabled item emits nothing.
    emit triggered();
    if (action)
        action();
}

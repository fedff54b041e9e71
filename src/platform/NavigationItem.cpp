/*
 * Holds what the bar shows for one screen and emits changed() whenever any of that changes,
 * including changes relayed from its bar items. The left and right lists drop null entries; their
 * items are adopted as children when they enter and released with deleteLater once they are on
 * neither side. The title view and back item also become its own, and a replaced one is deleted.
 */
#include "platform/NavigationItem.h"

#include "platform/BarButtonItem.h"

#include <QWidget>

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{
}

QString NavigationItem::title() const
{
    return m_title;
}

void NavigationItem::setTitle(const QString &title)
{
    // No signal when the title is unchanged.
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

QWidget *NavigationItem::titleView() const
{
    return m_titleView;
}

void NavigationItem::setTitleView(QWidget *view)
{
    if (m_titleView == view)
        return;
    // The previous title view is owned here and deleted; if it was already destroyed, the QPointer
    // gives null and nothing happens.
    delete m_titleView.data();
    m_titleView = view;
    emit changed();
}

BarButtonItem *NavigationItem::leftBarButtonItem() const
{
    return m_left.isEmpty() ? nullptr : m_left.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    setLeftBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

QList<BarButtonItem *> NavigationItem::leftBarButtonItems() const
{
    return m_left;
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem *> &items)
{
    const auto old = m_left;
    m_left = items;
    // Nulls are dropped before adopt(), which dereferences every item.
    m_left.removeAll(nullptr);
    adopt(m_left);
    // Old items are checked against both sides, so an item moved from left to right stays alive.
    release(old, m_left + m_right);
    emit changed();
}

BarButtonItem *NavigationItem::rightBarButtonItem() const
{
    return m_right.isEmpty() ? nullptr : m_right.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

QList<BarButtonItem *> NavigationItem::rightBarButtonItems() const
{
    return m_right;
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items)
{
    const auto old = m_right;
    m_right = items;
    m_right.removeAll(nullptr);
    adopt(m_right);
    release(old, m_left + m_right);
    emit changed();
}

BarButtonItem *NavigationItem::backBarButtonItem() const
{
    return m_back;
}

void NavigationItem::setBackBarButtonItem(BarButtonItem *item)
{
    if (m_back == item)
        return;
    // The old back item is deleted only while this item still owns it.
    if (m_back && m_back->parent() == this)
        m_back->deleteLater();
    m_back = item;
    if (item)
        item->setParent(this);
    emit changed();
}

bool NavigationItem::hidesBackButton() const
{
    return m_hidesBackButton;
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    emit changed();
}

void NavigationItem::adopt(const QList<BarButtonItem *> &items)
{
    for (BarButtonItem *item : items) {
        // Items already owned are not connected again, which also covers a duplicate within one
        // list.
        if (item->parent() != this) {
            item->setParent(this);
            connect(item, &BarButtonItem::changed, this, &NavigationItem::changed);
            // An item deleted elsewhere disappears from both sides.
            connect(item, &QObject::destroyed, this, [this, item] {
                m_left.removeAll(item);
                m_right.removeAll(item);
                emit changed();
            });
        }
    }
}

void NavigationItem::release(const QList<BarButtonItem *> &old, const QList<BarButtonItem *> &kept)
{
    // Items dropped from the bar go later: the bar may be inside one of their taps.
    for (BarButtonItem *item : old) {
        // Only items that are on neither side and still owned here are disposed.
        if (!kept.contains(item) && item->parent() == this) {
            disconnect(item, nullptr, this, nullptr);
            item->deleteLater();
            // The deletion is deferred, so the custom view is hidden now to leave the bar at once.
            if (QWidget *view = item->customView())
                view->hide();
        }
    }
}

/*
 * Holds a tab item's selected and normal image names, fixed at construction; the getters return
 * copies.
 */
#include "app/JRTabbarItem.h"

JRTabbarItem::JRTabbarItem(const QString &selectedImageUrl, const QString &normalImageUrl)
    : m_selectedImageUrl(selectedImageUrl)
    , m_normalImageUrl(normalImageUrl)
{
}

QString JRTabbarItem::selectedImageUrl() const
{
    return m_selectedImageUrl;
}

QString JRTabbarItem::normalImageUrl() const
{
    return m_normalImageUrl;
}

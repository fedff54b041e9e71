#pragma once

#include <QString>

// One item of a tab bar: the names of its two application images (selected and normal).
class JRTabbarItem
{
public:
    // An item with the image shown when selected and the one shown otherwise.
    JRTabbarItem(const QString &selectedImageUrl, const QString &normalImageUrl);

    // The image name shown while the item is selected (or pressed).
    QString selectedImageUrl() const;
    // The image name shown while the item is not selected.
    QString normalImageUrl() const;

private:
    QString m_selectedImageUrl;
    QString m_normalImageUrl;
};

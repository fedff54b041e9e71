#include "core/Theme.h"

#include "platform/SystemStyle.h"

QFont Theme::systemFont(qreal points)
{
    return SystemStyle::font(points);
}

QFont Theme::boldSystemFont(qreal points)
{
    return SystemStyle::boldFont(points);
}

QString Theme::css(const QColor &color)
{
    if (color.alpha() == 255)
        return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

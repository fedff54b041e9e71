#include "platform/SystemStyle.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace {
QColor &tint()
{
    static QColor color = SystemStyle::systemBlue();
    return color;
}
} // namespace

QColor SystemStyle::tintColor()
{
    return tint();
}

void SystemStyle::setTintColor(const QColor &color)
{
    tint() = color;
}

QFont SystemStyle::font(qreal points)
{
    // Sizes are pixel sizes, so text measures the same whatever the screen's dpi.
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, int(std::lround(points))));
    return font;
}

QFont SystemStyle::boldFont(qreal points)
{
    QFont bold = font(points);
    bold.setBold(true);
    return bold;
}

/*
 * Supplies the toolkit's fonts, a drawn magnifier pixmap and one process-wide accent colour. The
 * colour lives in a function-local static that tintColor reads and setTintColor overwrites, and it
 * starts as the system blue on first use.
 */
#include "platform/SystemStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPen>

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
    // The size is rounded to whole pixels with a floor of 1, so 0.4 points still gives a 1-pixel
    // font and 12.5 gives 13.
    font.setPixelSize(std::max(1, int(std::lround(points))));
    return font;
}

QFont SystemStyle::boldFont(qreal points)
{
    QFont bold = font(points);
    bold.setBold(true);
    return bold;
}

QPixmap SystemStyle::searchGlyph(int side, const QColor &ink)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.4));
    const qreal r = side * 0.28;
    const QPointF centre(side * 0.42, side * 0.42);
    painter.drawEllipse(centre, r, r);
    painter.drawLine(centre + QPointF(r * 0.72, r * 0.72), QPointF(side * 0.85, side * 0.85));
    return pixmap;
}

/*
 * Draws the drop pin as a grey needle running down to the widget's bottom edge, topped by a round
 * head shaded with a radial gradient in the chosen colour. The widget keeps a fixed 16 by 32 box
 * and is offset up by half its height, so its bottom end rather than its centre marks the
 * annotation. Changing the colour only schedules a repaint.
 */
#include "platform/PinAnnotationView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kDropPinWidth = 16;
constexpr int kDropPinHeight = 32;

QColor headColour(PinAnnotationView::PinColor color)
{
    switch (color) {
    case PinAnnotationView::PinColor::Green:
        return QColor(76, 196, 68);
    case PinAnnotationView::PinColor::Purple:
        return QColor(160, 84, 214);
    case PinAnnotationView::PinColor::Red:
        break;
    }
    // Red, and any value the switch does not name, ends here with the red head.
    return QColor(230, 60, 50);
}

} // namespace

PinAnnotationView::PinAnnotationView(const std::shared_ptr<MapAnnotation> &annotation, const QString &reuseIdentifier,
                                     QWidget *parent)
    : MapAnnotationView(annotation, reuseIdentifier, parent)
{
    resize(kDropPinWidth, kDropPinHeight);
    // The needle's tip stands on the place.
    setCenterOffset(QPoint(0, -kDropPinHeight / 2));
}

void PinAnnotationView::setPinColor(PinColor color)
{
    m_pinColor = color;
    update();
}

void PinAnnotationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = width() / 2.0;
    p.setPen(QPen(QColor(120, 120, 120), 2));
    // The needle starts at y 14, inside the head circle (1 to 15) drawn after it, so the head
    // covers its top and no gap shows.
    p.drawLine(QPointF(cx, kDropPinWidth - 2), QPointF(cx, height()));
    QRadialGradient shine(QPointF(cx - 2, 5), kDropPinWidth / 2.0);
    const QColor head = headColour(m_pinColor);
    shine.setColorAt(0, head.lighter(150));
    shine.setColorAt(1, head);
    p.setPen(QPen(head.darker(140), 1));
    p.setBrush(shine);
    p.drawEllipse(QRectF(1, 1, kDropPinWidth - 2, kDropPinWidth - 2));
}

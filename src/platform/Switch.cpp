/*
 * Paints an on/off switch as a rounded track with a round knob, and flips it on a completed
 * left-button click. A press only marks the knob as pressed, which darkens its outline. The
 * release clears that mark and, if the pointer is still inside the widget, toggles m_on and emits
 * valueChanged. setOn changes the state without emitting anything.
 */
#include "platform/Switch.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kSystemGreen(76, 217, 100);
const QColor kOffBorder(229, 229, 229);

} // namespace

Switch::Switch(QWidget *parent)
    : QWidget(parent)
    , m_onTint(kSystemGreen)
{
    setObjectName(QStringLiteral("switch"));
    resize(sizeHint());
}

QSize Switch::sizeHint() const
{
    return QSize(51, 31);
}

void Switch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track keeps the phone's proportions inside whatever frame the switch was given.
    const qreal trackHeight = std::min<qreal>(height(), width() * 31.0 / 51.0);
    // The half-point inset keeps the 1-point pen inside the widget; a 102×31 frame gives
    // trackHeight min(31, 62) = 31, so the track is 101×30, centred vertically.
    const QRectF track(0.5, (height() - trackHeight) / 2.0 + 0.5, width() - 1.0, trackHeight - 1.0);
    const qreal radius = track.height() / 2.0;
    painter.setPen(QPen(m_on ? m_onTint : kOffBorder, 1.0));
    painter.setBrush(m_on ? m_onTint : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);

    const qreal side = track.height() - 2.0;
    // The knob's diameter is two less than the track height, and it sits 1 point inside the
    // track's left edge when off and its right edge when on.
    const qreal x = m_on ? track.right() - side - 1.0 : track.left() + 1.0;
    const QRectF knob(x, track.top() + 1.0, side, side);
    painter.setPen(QPen(QColor(0, 0, 0, m_pressed ? 60 : 35), 1.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

void Switch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
    event->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no press seen here (a press elsewhere dragged in) is passed on unchanged.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    event->accept();
    // Releasing outside the widget cancels: only the pressed outline is cleared and the state
    // stays.
    if (!rect().contains(event->position().toPoint())) {
        update();
        return;
    }
    m_on = !m_on;
    update();
    emit valueChanged(m_on);
}

/*
 * Draws and tracks a row of equal-width segments. segmentRect and segmentAt both divide the
 * widget's width by count() using integer arithmetic. m_selected is the committed choice. It
 * changes through setTitles, setSelectedSegmentIndex or a completed tap, and only the tap emits
 * valueChanged. m_pressed only marks the segment highlighted between press and release.
 */
#include "platform/SegmentedControl.h"

#include "platform/SystemStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// Corner radius shared by the clip path and the outline.
const qreal kRadius = 4;
}

SegmentedControl::SegmentedControl(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
    , m_tint(SystemStyle::tintColor())
{
    setFont(SystemStyle::font(13));
    setTitles(titles);
}

QStringList SegmentedControl::titles() const
{
    return m_titles;
}

void SegmentedControl::setTitles(const QStringList &titles)
{
    m_titles = titles;
    // Any earlier selection is dropped; an empty list leaves -1.
    m_selected = titles.isEmpty() ? -1 : 0;
    updateGeometry();
    update();
}

int SegmentedControl::count() const
{
    return int(m_titles.size());
}

int SegmentedControl::selectedSegmentIndex() const
{
    return m_selected;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index out of range, such as 5 with three segments, becomes -1 rather than being clamped.
    m_selected = index >= 0 && index < count() ? index : -1;
    update();
}

QColor SegmentedControl::tintColor() const
{
    return m_tint;
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

QRect SegmentedControl::segmentRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    // Each edge comes from its own index, so rounding is spread across the segments: width 100
    // with 3 segments gives 0–33, 33–66 and 66–100.
    const int left = width() * index / count();
    const int right = width() * (index + 1) / count();
    return QRect(left, 0, right - left, height());
}

int SegmentedControl::segmentAt(const QPoint &point) const
{
    if (!rect().contains(point) || count() == 0)
        return -1;
    // Scales x to an index: width 100, 3 segments, x = 50 gives 150 / 100 = 1. The min keeps the
    // result below count(), and max avoids dividing by zero.
    return std::min(count() - 1, point.x() * count() / std::max(1, width()));
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString &title : m_titles)
        widest = std::max(widest, fm.horizontalAdvance(title));
    // Each segment gets the widest title plus 24: titles 40 and 60 wide give (60 + 24) × 2 = 168.
    // With no titles the width is 24, and the height is always 29.
    return QSize((widest + 24) * std::max(1, count()), 29);
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on whole pixels instead of blurring it across
    // two.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, kRadius, kRadius);
    // Clipping to the rounded shape makes the end segments' fills follow the corners.
    p.setClipPath(shape);
    p.setFont(font());
    for (int i = 0; i < count(); ++i) {
        const QRect r = segmentRect(i);
        const bool selected = i == m_selected;
        if (selected) {
            p.fillRect(r, m_tint);
        } else if (i == m_pressed) {
            QColor pressed = m_tint;
            pressed.setAlpha(40);
            p.fillRect(r, pressed);
        }
        p.setPen(selected ? QColor(Qt::white) : m_tint);
        p.drawText(r, Qt::AlignCenter, m_titles.at(i));
        // Dividers go on each segment's left edge, skipping the first, where the outline already
        // is.
        if (i > 0) {
            p.setPen(QPen(m_tint, 1));
            p.drawLine(QPointF(r.left() + 0.5, 0), QPointF(r.left() + 0.5, height()));
        }
    }
    // Clipping is off here, or the outside half of the outline's stroke would be cut away.
    p.setClipping(false);
    p.setPen(QPen(m_tint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    // -1 when the press is outside the control, which makes the release do nothing.
    m_pressed = segmentAt(event->position().toPoint());
    update();
    event->accept();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // Like a button, the segment counts only when the finger lifts on the one it went down on.
    const int index = segmentAt(event->position().toPoint());
    // Released outside, on another segment or on the selected one: nothing changes and nothing is
    // emitted.
    if (index < 0 || index != pressed || index == m_selected)
        return;
    m_selected = index;
    emit valueChanged(index);
}

/*
 * Draws one or more wheels of text rows side by side and lets the user turn them by dragging,
 * tapping or the mouse wheel. readWheel copies each wheel from the data source and delegate into
 * m_wheels: its row count, titles, row height and width. Drawing and hit testing work only from
 * that snapshot until the next reload. Each wheel has a chosen row and a fractional position that
 * drawing follows. settle sets the choice at once and lets an animation carry the position to it,
 * and it tells the delegate only about user gestures.
 */
#include "platform/PickerView.h"

#include "platform/PickerViewDataSource.h"
#include "platform/PickerViewDelegate.h"
#include "platform/SystemStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A press that moves less than this is a tap on a row.
constexpr double kTapSlop = 6.0;
// Space between two wheels.
constexpr double kWheelGap = 4.0;
// This is the duration, in milliseconds, of the turn that carries a wheel to its chosen row.
constexpr int kSettleMs = 180;

} // namespace

PickerView::PickerView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerView"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

PickerView::~PickerView()
{
    stopAnimation();
}

PickerViewDataSource *PickerView::dataSource() const
{
    return m_dataSourceObject ? m_dataSource : nullptr;
}

PickerViewDelegate *PickerView::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void PickerView::setDataSource(PickerViewDataSource *dataSource)
{
    // Only an object can be watched; anything else is not held at all.
    m_dataSourceObject = dynamic_cast<QObject *>(dataSource);
    // dataSource() answers nullptr whenever m_dataSourceObject is empty, so the raw pointer is
    // never used without its object.
    m_dataSource = m_dataSourceObject ? dataSource : nullptr;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate *delegate)
{
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegate = m_delegateObject ? delegate : nullptr;
    reloadAllComponents();
}

PickerView::Wheel PickerView::readWheel(int component, int keepSelected) const
{
    Wheel wheel;
    PickerViewDataSource *source = dataSource();
    PickerViewDelegate *d = delegate();
    auto *self = const_cast<PickerView *>(this);
    // A negative row count from the source counts as zero.
    wheel.rows = source ? std::max(0, source->pickerViewNumberOfRowsInComponent(self, component)) : 0;
    if (d) {
        const double height = d->pickerViewRowHeightForComponent(self, component);
        // A height of zero or less keeps the wheel's default row height.
        if (height > 0)
            wheel.rowHeight = height;
        // A width of zero or less marks the wheel as flexible, and componentRect then gives it a
        // share of the space left over.
        wheel.width = d->pickerViewWidthForComponent(self, component);
        for (int row = 0; row < wheel.rows; ++row)
            wheel.titles.append(d->pickerViewTitleForRow(self, row, component));
    } else {
        // Without a delegate every row gets an empty title, so titles always holds exactly rows
        // entries and paintEvent can index it by row.
        for (int row = 0; row < wheel.rows; ++row)
            wheel.titles.append(QString());
    }
    // The old choice survives a reload when it is still in range; otherwise it is clamped. A wheel
    // that shrinks from 10 rows to 4 with row 7 chosen ends on row 3, and its position jumps there
    // without a turn.
    wheel.selected = wheel.rows == 0 ? 0 : std::clamp(keepSelected, 0, wheel.rows - 1);
    wheel.position = wheel.selected;
    return wheel;
}

void PickerView::reloadAllComponents()
{
    // The running animation writes into m_wheels by index, so it is stopped before the wheels are
    // replaced.
    stopAnimation();
    PickerViewDataSource *source = dataSource();
    const int count = source ? std::max(0, source->numberOfComponentsInPickerView(this)) : 0;
    QList<Wheel> wheels;
    for (int component = 0; component < count; ++component)
        wheels.append(readWheel(component, component < m_wheels.size() ? m_wheels.at(component).selected : 0));
    m_wheels = wheels;
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= m_wheels.size())
        return;
    stopAnimation();
    m_wheels[component] = readWheel(component, m_wheels.at(component).selected);
    update();
}

int PickerView::numberOfComponents() const
{
    return int(m_wheels.size());
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component).rows : 0;
}

double PickerView::rowHeightForComponent(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component).rowHeight : 0.0;
}

double PickerView::widthForComponent(int component) const
{
    return componentRect(component).width();
}

QString PickerView::titleForRow(int row, int component) const
{
    if (component < 0 || component >= m_wheels.size())
        return QString();
    const Wheel &wheel = m_wheels.at(component);
    return row >= 0 && row < wheel.titles.size() ? wheel.titles.at(row) : QString();
}

int PickerView::selectedRowInComponent(int component) const
{
    // An empty wheel answers -1 here, even though its stored selected is 0.
    if (component < 0 || component >= m_wheels.size() || m_wheels.at(component).rows == 0)
        return -1;
    return m_wheels.at(component).selected;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (component < 0 || component >= m_wheels.size())
        return;
    const int rows = m_wheels.at(component).rows;
    if (rows == 0)
        return;
    // Selecting a row from code never calls pickerViewDidSelectRow.
    settle(component, std::clamp(row, 0, rows - 1), animated, false);
}

QRectF PickerView::componentRect(int component) const
{
    if (component < 0 || component >= m_wheels.size())
        return QRectF();
    // Wheels with a width of their own keep it; the others share what is left. All of them
    // stand side by side in the middle, as on the phone.
    const double gaps = kWheelGap * double(m_wheels.size() - 1);
    double fixed = 0.0;
    int flexible = 0;
    for (const Wheel &wheel : m_wheels) {
        if (wheel.width > 0)
            fixed += wheel.width;
        else
            ++flexible;
    }
    // Example: a view 320 wide holds three wheels, the first 100 wide and the other two flexible.
    // The gaps take 8, so each flexible wheel gets (320 - 8 - 100) / 2 = 106. The total is 320, so
    // x starts at 0, and the second wheel starts at 100 + 4 = 104. When the fixed widths exceed
    // the view, share drops to 0 and the wheels overflow equally on both sides.
    const double share = flexible > 0 ? std::max(0.0, (width() - gaps - fixed) / flexible) : 0.0;
    double total = gaps;
    for (const Wheel &wheel : m_wheels)
        total += wheel.width > 0 ? wheel.width : share;
    double x = (width() - total) / 2.0;
    for (int i = 0; i < component; ++i)
        x += (m_wheels.at(i).width > 0 ? m_wheels.at(i).width : share) + kWheelGap;
    const double w = m_wheels.at(component).width > 0 ? m_wheels.at(component).width : share;
    return QRectF(x, 0, w, height());
}

QRectF PickerView::selectionBand(int component) const
{
    const QRectF column = componentRect(component);
    if (column.isNull())
        return QRectF();
    const double rowHeight = m_wheels.at(component).rowHeight;
    // The chosen row's band sits in the vertical middle of the view, and every row is placed
    // relative to it.
    return QRectF(column.x(), (height() - rowHeight) / 2.0, column.width(), rowHeight);
}

QRectF PickerView::rowRect(int row, int component) const
{
    const QRectF band = selectionBand(component);
    if (band.isNull())
        return QRectF();
    const Wheel &wheel = m_wheels.at(component);
    // A row sits (row - position) row heights below the band, so at position 2.5 row 3 lies half a
    // row below the middle.
    return band.translated(0, (row - wheel.position) * wheel.rowHeight);
}

int PickerView::componentAt(const QPointF &point) const
{
    for (int component = 0; component < m_wheels.size(); ++component) {
        if (componentRect(component).contains(point))
            return component;
    }
    return -1;
}

void PickerView::stopAnimation()
{
    if (m_animation) {
        // This halts any turn in progress so that it no longer moves a wheel's position.
        m_animation->stop();
        delete m_animation;
    }
}

void PickerView::settle(int component, int row, bool animated, bool notify)
{
    stopAnimation();
    Wheel &wheel = m_wheels[component];
    wheel.selected = row;
    // The choice counts at once; only the wheel's turning takes its time.
    if (animated && std::abs(wheel.position - row) > 0.001) {
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(wheel.position);
        animation->setEndValue(double(row));
        animation->setDuration(kSettleMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, component](const QVariant &value) {
            // The wheels can be reloaded or shrink while the animation runs, so the index is
            // checked before each write.
            if (component < m_wheels.size()) {
                m_wheels[component].position = value.toDouble();
                update();
            }
        });
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        wheel.position = row;
    }
    update();
    // Settling on the row already chosen is still a choice the user made.
    if (notify) {
        if (PickerViewDelegate *d = delegate())
            d->pickerViewDidSelectRow(this, row, component);
    }
}

void PickerView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void PickerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backgroundColor.alpha() > 0)
        painter.fillRect(rect(), m_backgroundColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double middle = height() / 2.0;
    for (int component = 0; component < m_wheels.size(); ++component) {
        const Wheel &wheel = m_wheels.at(component);
        const QRectF column = componentRect(component);
        painter.save();
        painter.setClipRect(column);
        // The text grows with the row height up to a size of 21; a row 36 high gets 19.8.
        QFont font = SystemStyle::font(std::min(21.0, wheel.rowHeight * 0.55));
        painter.setFont(font);
        for (int row = 0; row < wheel.rows; ++row) {
            const QRectF rect = rowRect(row, component);
            if (rect.bottom() < 0 || rect.top() > height())
                continue;
            // Rows fade as they turn away from the middle band.
            const double distance = std::abs(rect.center().y() - middle) / std::max(1.0, middle);
            QColor color = SystemStyle::darkText();
            // Alpha falls with the distance from the middle, measured in half-heights. A row
            // centred on the top or bottom edge has distance 1 and alpha 0.25, and no row drops
            // below 0.15.
            color.setAlphaF(std::clamp(1.0 - distance * 0.75, 0.15, 1.0));
            painter.setPen(color);
            painter.drawText(rect, Qt::AlignCenter, wheel.titles.value(row));
        }
        painter.restore();
        const QRectF band = selectionBand(component);
        painter.setPen(QPen(QColor(200, 200, 200), 1.0));
        painter.drawLine(QPointF(band.left(), band.top()), QPointF(band.right(), band.top()));
        painter.drawLine(QPointF(band.left(), band.bottom()), QPointF(band.right(), band.bottom()));
    }
}

void PickerView::mousePressEvent(QMouseEvent *event)
{
    m_dragComponent = componentAt(event->position());
    m_pressPoint = event->position();
    m_dragged = false;
    if (m_dragComponent >= 0) {
        stopAnimation();
        Wheel &wheel = m_wheels[m_dragComponent];
        // Any unfinished turn is cut short at the chosen row, so a drag starts from where the
        // choice already is.
        wheel.position = wheel.selected;
        m_pressPosition = wheel.position;
    }
    event->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragComponent < 0 || m_dragComponent >= m_wheels.size())
        return;
    const double dy = event->position().y() - m_pressPoint.y();
    // Until the pointer moves kTapSlop away vertically, the press still counts as a tap.
    if (!m_dragged && std::abs(dy) < kTapSlop)
        return;
    m_dragged = true;
    Wheel &wheel = m_wheels[m_dragComponent];
    // Dragging down brings the rows above into the middle.
    const double last = std::max(0, wheel.rows - 1);
    // Example: pressed at position 3 with rows 36 high, a drag down by 72 gives position 1. The
    // position may overshoot either end by 0.4 rows until the release snaps it back.
    wheel.position = std::clamp(m_pressPosition - dy / wheel.rowHeight, -0.4, last + 0.4);
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent *event)
{
    const int component = m_dragComponent;
    m_dragComponent = -1;
    // The drag is cleared first, so a release with no wheel under the press, or on an empty wheel,
    // ends it without a choice.
    if (component < 0 || component >= m_wheels.size() || m_wheels.at(component).rows == 0)
        return;
    const Wheel &wheel = m_wheels.at(component);
    // After a drag, the whole row nearest the band wins.
    int row = int(std::lround(wheel.position));
    if (!m_dragged) {
        // A tap brings the tapped row to the middle.
        const double offset = (event->position().y() - height() / 2.0) / wheel.rowHeight;
        // Example: the view is 216 high, rows are 36 high, row 5 is chosen and the tap lands at y
        // 180. The offset is (180 - 108) / 36 = 2, so row 7 is chosen, clamped to the wheel's
        // rows.
        row = wheel.selected + int(std::lround(offset));
    }
    settle(component, std::clamp(row, 0, wheel.rows - 1), true, true);
}

void PickerView::wheelEvent(QWheelEvent *event)
{
    const int component = componentAt(event->position());
    if (component < 0 || m_wheels.at(component).rows == 0) {
        event->ignore();
        return;
    }
    // One notch of 120 moves one row, and a positive delta moves to earlier rows: a delta of 240
    // from row 5 chooses row 3. A delta under one notch returns without accepting or ignoring the
    // event.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    const Wheel &wheel = m_wheels.at(component);
    settle(component, std::clamp(wheel.selected - steps, 0, wheel.rows - 1), true, true);
    event->accept();
}

/*
 * Builds a year-month-day picker from three DateWheel columns. Each wheel holds an integer clamped
 * to a range and draws it around a fixed middle band. When the user turns a wheel, wheelTurned
 * rebuilds a date from the three values, fits the day to the month, clamps the date to the minimum
 * and maximum, and emits dateChanged. place and refill then narrow each wheel's range so that only
 * dates inside the range are offered. setDate and the range setters also go through place, but
 * they emit nothing. showSheet wraps a picker in a modal overlay with cancel and done buttons.
 */
#include "platform/DatePicker.h"

#include "platform/ModalOverlay.h"
#include "platform/SystemStyle.h"
#include "platform/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Height of one wheel row; painting, dragging and tapping all convert pixels to rows by this.
const int kRowHeight = 36;
const int kToolbarHeight = 44;
// Height of the wheel area; the sheet adds the 44-point toolbar above it.
const int kPickerHeight = 216;
} // namespace

// One wheel: a column of values with the chosen one in the middle band.
class DateWheel : public QWidget
{
public:
    explicit DateWheel(const QString &suffix, QWidget *parent)
        : QWidget(parent)
        , m_suffix(suffix)
    {
        setFont(SystemStyle::font(17));
    }

    // A reversed range collapses to `first`; the current value is pulled into the new range
    // without calling turned.
    void setRange(int first, int last)
    {
        m_first = first;
        m_last = std::max(first, last);
        m_value = std::clamp(m_value, m_first, m_last);
        update();
    }
    int value() const { return m_value; }
    void setValue(int value)
    {
        m_value = std::clamp(value, m_first, m_last);
        update();
    }
    // Called only by step, after a user action changes the value; setRange and setValue never call
    // it.
    std::function<void()> turned;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The drag offset shifts every row while the finger moves, but the two lines of the middle
        // band stay fixed.
        const qreal middle = height() / 2.0 + m_drag;
        p.setPen(QColor(0, 0, 0, 40));
        p.drawLine(QPointF(0, height() / 2.0 - kRowHeight / 2.0), QPointF(width(), height() / 2.0 - kRowHeight / 2.0));
        p.drawLine(QPointF(0, height() / 2.0 + kRowHeight / 2.0), QPointF(width(), height() / 2.0 + kRowHeight / 2.0));
        p.setFont(font());
        // Rows drawn on each side of the middle: half the height in rows, plus two. Example:
        // height 216 gives 216/36/2+2 = 5, so offsets -5 to 5.
        const int reach = height() / kRowHeight / 2 + 2;
        for (int offset = -reach; offset <= reach; ++offset) {
            const int value = m_value + offset;
            if (value < m_first || value > m_last)
                continue;
            const QRectF row(0, middle + offset * kRowHeight - kRowHeight / 2.0, width(), kRowHeight);
            // Distance from the middle in rows. Under half a row is the chosen row, drawn in dark
            // text; further rows fade with alpha 140 - 40 * distance, floored at 40. Example: 2
            // rows away gives alpha 60.
            const qreal distance = std::abs(row.center().y() - height() / 2.0) / kRowHeight;
            p.setPen(distance < 0.5 ? SystemStyle::darkText() : QColor(0, 0, 0, std::max(40, int(140 - distance * 40))));
            p.drawText(row, Qt::AlignCenter, QString::number(value) + m_suffix);
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressY = event->position().y();
        m_moved = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_drag = event->position().y() - m_pressY;
        // Once the finger passes 4 pixels it stays a drag even if it comes back, so the release is
        // not read as a tap.
        m_moved = m_moved || std::abs(m_drag) > 4;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const qreal moved = event->position().y() - m_pressY;
        m_drag = 0;
        // A drag turns by the rows it covered; a tap on a neighbouring row brings it to the middle.
        const int steps = m_moved ? -int(std::lround(moved / kRowHeight))
                                  : int(std::lround((event->position().y() - height() / 2.0) / kRowHeight));
        // Example: a drag down by 80 pixels gives -lround(2.22) = -2, two rows toward smaller
        // values. A tap 40 pixels below the middle gives lround(1.11) = +1.
        step(steps);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // Scrolling up (positive angle delta) moves one row back; scrolling down moves one row
        // forward.
        step(event->angleDelta().y() > 0 ? -1 : 1);
        event->accept();
    }

private:
    void step(int steps)
    {
        // update runs even when the value stays, so a released drag at an end still snaps back to
        // the middle.
        const int next = std::clamp(m_value + steps, m_first, m_last);
        update();
        // turned fires only on a real change, so pushing past either end emits nothing.
        if (next == m_value)
            return;
        m_value = next;
        if (turned)
            turned();
    }

    QString m_suffix;
    int m_first = 0;
    int m_last = 0;
    int m_value = 0;
    qreal m_pressY = 0;
    qreal m_drag = 0;
    bool m_moved = false;
};

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
{
    m_years = new DateWheel(QStringLiteral("年"), this);
    m_months = new DateWheel(QStringLiteral("月"), this);
    m_days = new DateWheel(QStringLiteral("日"), this);
    m_years->setObjectName(QStringLiteral("datePickerYear"));
    m_months->setObjectName(QStringLiteral("datePickerMonth"));
    m_days->setObjectName(QStringLiteral("datePickerDay"));
    // Each wheel reports back through wheelTurned. The wheels are children of the picker, so they
    // do not outlive it.
    for (DateWheel *wheel : {m_years, m_months, m_days})
        wheel->turned = [this] { wheelTurned(); };
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(320, kPickerHeight);
    // Clamping keeps a current date outside the default range, such as a clock past 2100, inside
    // it.
    place(std::clamp(m_date, m_min, m_max));
}

QDate DatePicker::date() const
{
    return m_date;
}

void DatePicker::setDate(const QDate &date)
{
    if (date.isValid())
        place(std::clamp(date, m_min, m_max));
}

QDate DatePicker::minimumDate() const
{
    return m_min;
}

void DatePicker::setMinimumDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // Raising the minimum above the maximum drags the maximum up with it, so m_min <= m_max always
    // holds. The date is then re-clamped and the wheels refilled, without emitting.
    m_min = date;
    m_max = std::max(m_max, m_min);
    place(std::clamp(m_date, m_min, m_max));
}

QDate DatePicker::maximumDate() const
{
    return m_max;
}

void DatePicker::setMaximumDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // Mirror of setMinimumDate: a maximum below the minimum pulls the minimum down.
    m_max = date;
    m_min = std::min(m_min, m_max);
    place(std::clamp(m_date, m_min, m_max));
}

QWidget *DatePicker::wheel(int component) const
{
    switch (component) {
    case 0:
        return m_years;
    case 1:
        return m_months;
    case 2:
        return m_days;
    default:
        return nullptr;
    }
}

void DatePicker::place(const QDate &date)
{
    // Every change of date passes through here, so the wheel ranges never lag behind the date.
    m_date = date;
    refill();
}

// The wheels offer only what lies within the range for the year and month shown.
void DatePicker::refill()
{
    m_years->setRange(m_min.year(), m_max.year());
    // setValue comes after setRange because it clamps against the range just set.
    m_years->setValue(m_date.year());
    // Months are cut only in the range's first and last year. Example: with minimum 2020-03-15, a
    // date in 2020 offers months 3 to 12, and a date in 2021 offers 1 to 12.
    const int firstMonth = m_date.year() == m_min.year() ? m_min.month() : 1;
    const int lastMonth = m_date.year() == m_max.year() ? m_max.month() : 12;
    m_months->setRange(firstMonth, lastMonth);
    m_months->setValue(m_date.month());
    const bool minMonth = m_date.year() == m_min.year() && m_date.month() == m_min.month();
    const bool maxMonth = m_date.year() == m_max.year() && m_date.month() == m_max.month();
    // Days run to the month's length and are cut by the minimum or maximum day only in those exact
    // months. Example: 2024-02-10 with no cut offers 1 to 29.
    m_days->setRange(minMonth ? m_min.day() : 1, maxMonth ? m_max.day() : m_date.daysInMonth());
    m_days->setValue(m_date.day());
}

void DatePicker::wheelTurned()
{
    const int year = m_years->value();
    const int month = m_months->value();
    // The day is cut to the new month's length before the QDate is built. Example: day 31 turned
    // to February 2023 gives 28.
    const int day = std::min(m_days->value(), QDate(year, month, 1).daysInMonth());
    // The clamp catches values the wheels still hold from an earlier range. Example: with minimum
    // 2020-03-15, turning 2021-01-10 to year 2020 gives 2020-01-10, which clamps to 2020-03-15.
    const QDate next = std::clamp(QDate(year, month, day), m_min, m_max);
    place(next);
    // Emitted after place, so listeners see the wheels already refilled.
    emit dateChanged(next);
}

void DatePicker::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // Columns split the width 2/5, 3/10 and the rest. Example: width 320 gives 128, 96 and 96.
    m_years->setGeometry(0, 0, w * 2 / 5, height());
    m_months->setGeometry(w * 2 / 5, 0, w * 3 / 10, height());
    m_days->setGeometry(w * 7 / 10, 0, w - w * 7 / 10, height());
}

DatePicker *DatePicker::showSheet(const QDate &date, Chosen chosen)
{
    Window *window = Window::keyWindow();
    // Without a key window nothing is built and the caller gets nullptr.
    if (!window)
        return nullptr;
    auto *overlay = new ModalOverlay(window, 102);
    overlay->setObjectName(QStringLiteral("datePickerSheet"));
    QWidget *panel = overlay->panel();
    const int width = overlay->width();
    // The panel sits at the overlay's bottom: a toolbar row above the picker, 44 + 216 = 260 high.
    panel->setGeometry(0, overlay->height() - kToolbarHeight - kPickerHeight, width, kToolbarHeight + kPickerHeight);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);

    auto *picker = new DatePicker(panel);
    picker->setGeometry(0, kToolbarHeight, width, kPickerHeight);
    // An invalid `date` leaves the picker on today, clamped to the default range.
    picker->setDate(date);
    picker->show();
    auto makeButton = [&](const QString &title, const char *name, int x) {
        auto *button = new QPushButton(title, panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        button->setFont(SystemStyle::font(16));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                  .arg(SystemStyle::tintColor().name()));
        // Buttons are 70 wide: cancel at the left edge, done flush right.
        button->setGeometry(x, 0, 70, kToolbarHeight);
        button->show();
        return button;
    };
    QPushButton *cancel = makeButton(QStringLiteral("取消"), "datePickerCancel", 0);
    QPushButton *done = makeButton(QStringLiteral("确定"), "datePickerDone", width - 70);
    // close works through a QPointer, so it does nothing once the overlay has been destroyed.
    QPointer<ModalOverlay> guard(overlay);
    auto close = [guard] {
        if (!guard)
            return;
        guard->hide();
        guard->deleteLater();
    };
    // Each connection uses the overlay as its context, so it ends when the overlay is deleted.
    QObject::connect(cancel, &QPushButton::clicked, overlay, close);
    QObject::connect(done, &QPushButton::clicked, overlay, [close, picker, chosen = std::move(chosen)] {
        // The date is read before close, because deleteLater will remove the picker along with the
        // sheet; chosen runs after the sheet is hidden.
        const QDate picked = picker->date();
        close();
        if (chosen)
            chosen(picked);
    });
    overlay->setOutsideTapHandler(close);
    panel->show();
    overlay->show();
    overlay->raise();
    return picker;
}

#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class DateWheel;

// The phone's year-month-day date picker: three wheels (year, month, day) turned by dragging,
// by the mouse wheel or by tapping a neighbouring row. Days follow the month (31 January turned
// to February becomes its last day), and the date stays within the minimum and maximum.
class DatePicker : public QWidget
{
    Q_OBJECT
public:
    // Called with the date the user chose on the sheet's "确定".
    using Chosen = std::function<void(const QDate &date)>;

    // A picker on today, between 1900-01-01 and 2100-12-31.
    explicit DatePicker(QWidget *parent = nullptr);

    // The date shown.
    QDate date() const;
    // Shows `date` (kept within the range; an invalid date leaves the picker as it is); emits nothing.
    void setDate(const QDate &date);
    // The earliest date that can be picked.
    QDate minimumDate() const;
    // Sets the earliest date that can be picked.
    void setMinimumDate(const QDate &date);
    // The latest date that can be picked.
    QDate maximumDate() const;
    // Sets the latest date that can be picked.
    void setMaximumDate(const QDate &date);

    // The wheel of years (0), months (1) or days (2), for tests and the screen driver.
    QWidget *wheel(int component) const;

    // Shows a picker on `date` in a sheet at the bottom of the key window, with "取消" and
    // "确定" above it; "确定" closes the sheet and hands the date to `chosen`, "取消" or a tap
    // outside only closes it. Returns the picker (owned by the sheet), or nullptr without a window.
    static DatePicker *showSheet(const QDate &date, Chosen chosen);

signals:
    // The user turned a wheel to a new date.
    void dateChanged(const QDate &date);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refill();
    void wheelTurned();
    void place(const QDate &date);

    DateWheel *m_years = nullptr;
    DateWheel *m_months = nullptr;
    DateWheel *m_days = nullptr;
    QDate m_date;
    QDate m_min{1900, 1, 1};
    QDate m_max{2100, 12, 31};
};

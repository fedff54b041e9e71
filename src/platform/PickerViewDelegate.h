#pragma once

#include <QString>

class PickerView;

// How a picker's rows look and what happens when the user settles on one. Every call has a
// default: an empty title, rows 32 points high, wheels sharing the picker's width, no reaction.
class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    // The text of one row.
    virtual QString pickerViewTitleForRow(PickerView *pickerView, int row, int component);
    // The height of every row of a wheel, in points.
    virtual double pickerViewRowHeightForComponent(PickerView *pickerView, int component);
    // The width of a wheel, in points (0 or less: the wheels share the picker's width).
    virtual double pickerViewWidthForComponent(PickerView *pickerView, int component);
    // The user settled a wheel on a row (by dragging, scrolling or tapping it).
    virtual void pickerViewDidSelectRow(PickerView *pickerView, int row, int component);
};

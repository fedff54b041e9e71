#pragma once

class PickerView;

// What a picker shows: how many wheels (components) it has and how many rows each one holds.
class PickerViewDataSource
{
public:
    virtual ~PickerViewDataSource() = default;
    // The number of wheels side by side.
    virtual int numberOfComponentsInPickerView(PickerView *pickerView) = 0;
    // The number of rows of one wheel.
    virtual int pickerViewNumberOfRowsInComponent(PickerView *pickerView, int component) = 0;
};

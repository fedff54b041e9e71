#pragma once

class VDCity;
class VDCityPickerController;

// Who hears what the city picker was given: the city picked, or the cancel. The picker never
// closes itself; its delegate does, in both cases. Both methods do nothing unless overridden.
class VDCityPickerDelegate
{
public:
    virtual ~VDCityPickerDelegate() = default;

    // The user picked `city` (a letter row, a grid button or a search result).
    virtual void cityPickerControllerDidSelectCity(VDCityPickerController *picker, const VDCity &city);
    // The user tapped "取消".
    virtual void cityPickerControllerDidCancel(VDCityPickerController *picker);
};

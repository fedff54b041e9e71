#pragma once

class VDCity;

// Who hears the taps on the city buttons of a city grid row. Does nothing unless overridden.
class VDCityGroupCellDelegate
{
public:
    virtual ~VDCityGroupCellDelegate() = default;

    // The button of `city` was tapped.
    virtual void cityGroupCellDidSelectCity(const VDCity &city);
};

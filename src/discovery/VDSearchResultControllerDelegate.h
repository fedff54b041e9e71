#pragma once

class VDCity;

// Who hears which city of the search results was tapped. Does nothing unless overridden.
class VDSearchResultControllerDelegate
{
public:
    virtual ~VDSearchResultControllerDelegate() = default;

    // The row of `city` was tapped.
    virtual void searchResultControllerDidSelectCity(const VDCity &city);
};

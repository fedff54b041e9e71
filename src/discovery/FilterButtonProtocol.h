#pragma once

class FilterButton;

// What a filter button tells its owner: it was tapped.
class FilterButtonProtocol
{
public:
    virtual ~FilterButtonProtocol() = default;
    // The user tapped `button`.
    virtual void filterButtonAction(FilterButton *button) = 0;
};

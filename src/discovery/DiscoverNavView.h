#pragma once

#include "discovery/NavContentView.h"

// The content of the nearby bar: the map button, the search field, the voice button and the
// messages button. It tells the bar when the search field begins and ends editing
// ("beginEdit" / "endEdit") and the list view through its signals.
class DiscoverNavView : public NavContentView
{
    Q_OBJECT
public:
    // The four controls laid out in a bar-wide strip.
    explicit DiscoverNavView(QWidget *parent = nullptr);

    // The search field began editing: posts "beginEdit".
    void beginEdit();
    // The search field ended editing: posts "endEdit".
    void editEnd();
};

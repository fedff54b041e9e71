#pragma once

#include "discovery/NavContentView.h"

// The content of the home bar: the city button, the search field, the voice button and the
// messages button. It tells the bar when the search field begins and ends editing
// ("MainBeginEdit" / "MainEndEdit") and the page view through its signals.
class NavLeftView : public NavContentView
{
    Q_OBJECT
public:
    // The four controls laid out in a bar-wide strip.
    explicit NavLeftView(QWidget *parent = nullptr);

    // The search field began editing: posts "MainBeginEdit".
    void editBegin();
    // The search field ended editing: posts "MainEndEdit".
    void editEnd();
};

#pragma once

#include "platform/Screen.h"

#include <QSize>

// Gives the phone another screen size for as long as it lives, then the size it had before.
// A fixture holds one from before its window is made until after it is gone.
class ScreenSizeOverride
{
public:
    // Sets the screen to `size`.
    explicit ScreenSizeOverride(const QSize &size)
        : m_before(Screen::size())
    {
        Screen::setSize(size);
    }
    ~ScreenSizeOverride() { Screen::setSize(m_before); }
    ScreenSizeOverride(const ScreenSizeOverride &) = delete;
    ScreenSizeOverride &operator=(const ScreenSizeOverride &) = delete;

private:
    QSize m_before;
};

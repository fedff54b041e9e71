#pragma once

#include <QRect>
#include <QSize>

// The phone's main screen, in points (one point is one pixel of the window).
// Frames of every screen are computed from these numbers.
class Screen
{
public:
    // Screen width in points (375 by default).
    static int width();
    // Screen height in points (667 by default).
    static int height();
    // The whole screen as a rectangle at (0, 0).
    static QRect bounds();
    // The screen size.
    static QSize size();
    // Height of the status bar strip at the top (20 points).
    static int statusBarHeight();
    // Height of a navigation bar below the status bar (44 points).
    static int navigationBarHeight();
    // Changes the screen size; windows created afterwards take the new size.
    static void setSize(const QSize &size);
};

#pragma once

#include <QString>
#include <QStringList>

// A short message in a dark pill near the bottom of the key window; it fades by itself
// and lets touches through. A new toast replaces the one shown.
class Toast
{
public:
    // Shows `text` for `seconds` (scaled by the timer time scale), then fades it.
    static void show(const QString &text, double seconds = 2.0);
    // The same in the middle of the window (results the user waited for, such as an upload's).
    static void showInCenter(const QString &text, double seconds = 2.0);
    // Removes the toast now.
    static void hide();
    // Whether a toast is on screen.
    static bool isVisible();
    // The text on screen now ("" when none).
    static QString currentText();
    // Every text shown since the start or the last clearShownTexts() (for tests).
    static QStringList shownTexts();
    // Forgets the texts shown so far.
    static void clearShownTexts();

private:
    static void present(const QString &text, double seconds, bool centered);
};

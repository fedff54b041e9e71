#pragma once

#include <QString>
#include <QStringList>

// The heads-up display in the middle of the key window: a short message that fades by itself,
// an error or success message with its icon, a spinner, or a progress ring. One HUD at a time:
// a new message replaces the one shown. It lets touches through to the screen below.
class Hud
{
public:
    // Light text on a dark panel, or dark text on a light panel.
    enum class Style { Dark, Light };

    // Shows a text-only message that fades after a time that grows with its length.
    static void showText(const QString &text);
    // Shows a message with the error icon; it fades like a text message.
    static void showError(const QString &text);
    // Shows a message with the success icon; it fades like a text message.
    static void showSuccess(const QString &text);
    // Shows a progress ring (0 to 1) with an optional text; it stays until hide() or another message.
    static void showProgress(double progress, const QString &text = QString());
    // Shows a spinner with an optional text; it stays until hide() or another message.
    static void showLoading(const QString &text = QString());
    // Fades the HUD out now.
    static void hide();

    // Whether a HUD is on screen.
    static bool isVisible();
    // The text on screen now ("" when none).
    static QString currentText();
    // The texts shown since the start or the last clearShownTexts(), in order, at most the
    // latest 100 (for tests).
    static QStringList shownTexts();
    // Forgets the texts shown so far.
    static void clearShownTexts();

    // The look of every HUD shown afterwards.
    static void setDefaultStyle(Style style);
    // The current look.
    static Style defaultStyle();
    // Seconds a fading message of this text stays before it fades.
    static double displayDuration(const QString &text);
};

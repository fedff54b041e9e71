#pragma once

#include <QObject>

// The application-wide keyboard manager: when enabled, a touch outside the text field being
// edited ends the editing (the keyboard resigns), except a touch on a button, which is the
// button's to handle. The phone's toolbar above the keyboard has
// no counterpart here; its switch is kept so the start-up reads as it does on the phone.
class KeyboardManager : public QObject
{
    Q_OBJECT
public:
    // The manager of this run.
    static KeyboardManager &shared();

    // Turns the manager on or off.
    void setEnabled(bool enabled);
    // Whether the manager is on.
    bool isEnabled() const;
    // Turns the automatic toolbar above the keyboard on or off.
    void setEnableAutoToolbar(bool enabled);
    // Whether the automatic toolbar is on.
    bool isAutoToolbarEnabled() const;
    // Whether a touch outside the edited field ends the editing.
    void setShouldResignOnTouchOutside(bool resign);
    // Whether a touch outside the edited field ends the editing.
    bool shouldResignOnTouchOutside() const;

protected:
    // Watches presses to end editing on a touch outside the field.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardManager() = default;
    void update();
    bool m_enabled = false;
    bool m_autoToolbar = true;
    bool m_resignOnTouchOutside = false;
    bool m_installed = false;
};

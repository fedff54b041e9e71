/*
 * Ends text editing when the mouse is pressed elsewhere in the same window. shared() hands out one
 * instance for the run. setEnabled and setShouldResignOnTouchOutside both call update(), which
 * installs an application-wide event filter only while both flags are on and removes it otherwise.
 * eventFilter then takes focus away from a focused text editor when a press lands outside it,
 * unless the press is on another editor or on a button. The toolbar flag is only stored.
 */
#include "platform/KeyboardManager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextEditor(const QWidget *widget)
{
    // Spin boxes count as editors too, so pressing one keeps the current field's focus.
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// Like the phone's keyboard manager, touches on controls are left to the controls: a button
// pressed while a field is edited (a history row, "清空") acts with the keyboard still up.
bool isControl(const QWidget *widget)
{
    // Walks up from the pressed widget, so a label inside a button still counts as the button. It
    // stops at the window, so a button in a parent window does not count.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractButton *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

KeyboardManager &KeyboardManager::shared()
{
    static KeyboardManager manager;
    return manager;
}

void KeyboardManager::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

bool KeyboardManager::isEnabled() const
{
    return m_enabled;
}

void KeyboardManager::setEnableAutoToolbar(bool enabled)
{
    m_autoToolbar = enabled;
}

bool KeyboardManager::isAutoToolbarEnabled() const
{
    return m_autoToolbar;
}

void KeyboardManager::setShouldResignOnTouchOutside(bool resign)
{
    m_resignOnTouchOutside = resign;
    update();
}

bool KeyboardManager::shouldResignOnTouchOutside() const
{
    return m_resignOnTouchOutside;
}

void KeyboardManager::update()
{
    const bool wanted = m_enabled && m_resignOnTouchOutside;
    // m_installed keeps the filter from being installed twice. Without a QApplication nothing
    // changes and m_installed stays false, so a later call after the application exists installs
    // it.
    if (wanted == m_installed || !qApp)
        return;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_installed = wanted;
}

bool KeyboardManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        QWidget *focus = QApplication::focusWidget();
        auto *pressed = static_cast<QWidget *>(watched);
        if (focus && isTextEditor(focus) && pressed != focus && !focus->isAncestorOf(pressed)
            && pressed->window() == focus->window() && !isTextEditor(pressed) && !isControl(pressed))
            focus->clearFocus();
    }
    // The base result is returned, so the press is still delivered to the widget that was pressed.
    return QObject::eventFilter(watched, event);
}

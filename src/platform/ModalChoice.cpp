/*
 * The choice is parented to its overlay, so it is deleted along with the overlay. `addButton`
 * binds each button's click to that button's index. `tapButton` closes the overlay first, then
 * emits `buttonTapped` and runs the callback, once at most. `m_closed` makes any later tap or
 * dismiss do nothing.
 */
#include "platform/ModalChoice.h"

#include "platform/ModalOverlay.h"

#include <QPushButton>

ModalChoice::ModalChoice(ModalOverlay *overlay, Callback callback)
    : QObject(overlay)
    , m_overlay(overlay)
    , m_callback(std::move(callback))
{
}

ModalOverlay *ModalChoice::overlay() const
{
    return m_overlay;
}

void ModalChoice::addButton(QPushButton *button)
{
    // Indices follow the order of the `addButton` calls, starting at 0.
    const int index = int(m_buttonWidgets.size());
    connect(button, &QPushButton::clicked, this, [this, index] { tapButton(index); });
    m_buttonWidgets.append(button);
}

QPushButton *ModalChoice::button(int index) const
{
    return index >= 0 && index < m_buttonWidgets.size() ? m_buttonWidgets.at(index) : nullptr;
}

void ModalChoice::tapButton(int index)
{
    // Taps that come after closing, such as a second click before the overlay is deleted, are
    // ignored.
    if (m_closed || index < 0 || index >= m_buttonWidgets.size())
        return;
    // The callback is copied before closing, so the call does not depend on the member once the
    // choice starts to go away.
    auto callback = m_callback;
    dismiss();
    emit buttonTapped(index);
    if (callback)
        callback(index);
}

void ModalChoice::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_overlay) {
        m_overlay->hide();
        // The overlay is deleted later, not at once, because a click handler may still be running
        // on one of its buttons.
        m_overlay->deleteLater();
    }
}

bool ModalChoice::isOnScreen() const
{
    return !m_closed && m_overlay && !m_overlay->isHidden();
}

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class ModalOverlay;
class QPushButton;

// What an alert and an action sheet share: buttons on a dimmed overlay. A tap on a button
// closes the overlay and runs the callback with the button's index. The choice deletes
// itself with its overlay once closed.
class ModalChoice : public QObject
{
    Q_OBJECT
public:
    // The callback with the chosen button's index.
    using Callback = std::function<void(int index)>;

    // The widget of the button at `index`, or nullptr.
    QPushButton *button(int index) const;
    // Closes as a tap on the button at `index` does.
    void tapButton(int index);
    // Closes without running the callback.
    void dismiss();
    // Whether it is still shown.
    bool isOnScreen() const;

signals:
    // A button was tapped.
    void buttonTapped(int index);

protected:
    ModalChoice(ModalOverlay *overlay, Callback callback);

    ModalOverlay *overlay() const;
    // Takes `button` as the button at the next index; a tap on it taps that index.
    void addButton(QPushButton *button);

    // The choices of `list` still shown, in order; forgets the deleted ones.
    template <class T>
    static QList<T *> onScreen(QList<QPointer<T>> &list)
    {
        list.removeAll(nullptr);
        QList<T *> result;
        for (const auto &choice : std::as_const(list)) {
            if (choice->isOnScreen())
                result.append(choice);
        }
        return result;
    }

private:
    QPointer<ModalOverlay> m_overlay;
    QList<QPushButton *> m_buttonWidgets;
    Callback m_callback;
    bool m_closed = false;
};

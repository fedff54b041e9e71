#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ModalOverlay;
class QPushButton;

// A sheet of choices rising from the bottom of the key window: an optional title, the buttons
// in order, and a cancel button apart at the bottom. A tap on a button closes the sheet and runs
// the callback with its index; the cancel button (and a tap above the sheet) has the index just
// after the last button. The sheet deletes itself when closed.
class ActionSheet : public QObject
{
    Q_OBJECT
public:
    // The callback with the chosen button's index.
    using Callback = std::function<void(int index)>;

    // Shows a sheet; an empty `cancelTitle` gives no cancel button. nullptr when there is no window.
    static ActionSheet *show(const QString &title, const QStringList &buttons, const QString &cancelTitle,
                             Callback callback = {});
    // The sheets on screen, the top one last.
    static QList<ActionSheet *> visibleSheets();
    // The top sheet, or nullptr.
    static ActionSheet *topSheet();

    // The title (may be empty).
    QString title() const;
    // The button titles in order, the cancel title last when there is one.
    QStringList buttonTitles() const;
    // The index of the cancel button, or -1 when there is none.
    int cancelButtonIndex() const;
    // Paints the button at `index` red (a choice that destroys something).
    void setDestructiveButtonIndex(int index);
    // The widget of the button at `index`, or nullptr.
    QPushButton *button(int index) const;
    // Closes the sheet as a tap on the button at `index` does.
    void tapButton(int index);
    // Closes the sheet without running the callback.
    void dismiss();

signals:
    // A button was tapped.
    void buttonTapped(int index);

private:
    ActionSheet(ModalOverlay *overlay, const QString &title, const QStringList &buttons, const QString &cancelTitle,
                Callback callback);
    void build();

    QPointer<ModalOverlay> m_overlay;
    QString m_title;
    QStringList m_buttons;
    QString m_cancelTitle;
    QList<QPushButton *> m_buttonWidgets;
    Callback m_callback;
    bool m_closed = false;
};

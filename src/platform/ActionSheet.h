#pragma once

#include "platform/ModalChoice.h"

#include <QString>
#include <QStringList>

// A sheet of choices rising from the bottom of the key window: an optional title, the buttons
// in order, and a cancel button apart at the bottom. A tap on a button closes the sheet and runs
// the callback with its index; the cancel button (and a tap above the sheet) has the index just
// after the last button. The sheet deletes itself when closed.
class ActionSheet : public ModalChoice
{
    Q_OBJECT
public:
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
    // The sheet's own view (the panel that rises), for content laid into the room a title of line breaks leaves.
    QWidget *view() const;
    // Lays `content` on the sheet's view at its own frame, above the title (the sheet owns it from now on).
    void addContentView(QWidget *content);
private:
    ActionSheet(ModalOverlay *overlay, const QString &title, const QStringList &buttons, const QString &cancelTitle,
                Callback callback);
    void build();

    QString m_title;
    QStringList m_buttons;
    QString m_cancelTitle;
};

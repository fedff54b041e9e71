#pragma once

#include "platform/TextViewDelegate.h"
#include "platform/WeakDelegate.h"

#include <QPlainTextEdit>

class QMenu;
class QMimeData;
class QTextCursor;

// The phone's multi-line text view: plain text the user edits, where every change the user makes
// is first put to the delegate, which may refuse it (see TextViewDelegate). Undo, redo and
// dropping text in are off, so no change can get past the delegate.
class TextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Posted after every change the user makes to the text of any text view; its object is the
    // text view (a QObject pointer).
    static const QString kTextDidChangeNotification;

    // An empty, editable text view.
    explicit TextView(QWidget *parent = nullptr);

    // The delegate asked about every change (held weakly).
    TextViewDelegate *delegate() const;
    // Sets the delegate.
    void setDelegate(TextViewDelegate *delegate);

    // The text.
    QString text() const;
    // Replaces the whole text from code (the delegate is not asked).
    void setText(const QString &text);
    // Whether the user may edit the text.
    bool isEditable() const;
    // Lets the user edit the text or only read it.
    void setEditable(bool editable);

    // Takes the keyboard (the text view becomes the one being edited).
    void becomeFirstResponder();
    // Gives the keyboard up (editing ends).
    void resignFirstResponder();
    // Whether the text view has the keyboard.
    bool isFirstResponder() const;
    // Whether an input method is composing text that is shown but not yet part of the text.
    bool hasMarkedText() const;

    // Makes a change as the user would, asking the delegate first; false when it was refused.
    bool replaceRange(int location, int length, const QString &replacement);
    // Cuts the selection to the clipboard, asking the delegate first.
    void cutSelection();
    // Deletes the selection, asking the delegate first.
    void deleteSelection();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The edit menu shown for a press at `position` (owned by the caller), its cut and delete asking the delegate.
    QMenu *editMenu(const QPoint &position);

private:
    bool allows(int location, int length, const QString &replacement);
    bool replaceSelection(QTextCursor cursor, const QString &replacement);
    void changed();

    WeakDelegate<TextViewDelegate> m_delegate;
    bool m_marked = false;
};

/*
 * Routes every user edit of a plain-text view through one path. Key presses, input-method commits,
 * pastes and menu cut or delete become a selection cursor plus a replacement. allows() puts that
 * to the weakly held delegate, and only then is the text changed and changed() run, which tells
 * the delegate and posts kTextDidChangeNotification. Keys that edit nothing, and all input while
 * read-only, fall through to QPlainTextEdit. m_marked follows whether an input method is
 * composing, for hasMarkedText.
 */
#include "platform/TextView.h"

#include "platform/NotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>
#include <optional>

const QString TextView::kTextDidChangeNotification = QStringLiteral("UITextViewTextDidChangeNotification");

namespace {

// The cursor selecting what a deletion key removes (an empty selection when nothing).
std::optional<QTextCursor> deletionFor(const QKeyEvent *event, QTextCursor cursor)
{
    const bool selected = cursor.hasSelection();
    QTextCursor::MoveOperation move = QTextCursor::NoMove;
    if (event->matches(QKeySequence::DeleteStartOfWord))
        move = QTextCursor::PreviousWord;
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        move = QTextCursor::NextWord;
    else if (event->matches(QKeySequence::DeleteEndOfLine))
        move = QTextCursor::EndOfLine;
    else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        // Without a selection the whole line is taken from its start; with one, only the selection
        // goes.
        if (!selected)
            cursor.movePosition(QTextCursor::StartOfLine);
        move = QTextCursor::EndOfLine;
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        move = QTextCursor::PreviousCharacter;
    else if (event->matches(QKeySequence::Delete))
        move = QTextCursor::NextCharacter;
    else
        return std::nullopt;
    // With a selection any deletion key removes just that selection. Example: caret at 5 with
    // Backspace selects 4..5; at 0 the move fails, the selection stays empty and replaceSelection
    // does nothing.
    if (!selected)
        cursor.movePosition(move, QTextCursor::KeepAnchor);
    return cursor;
}

// The text a key types, or nothing for a key that types none (shortcuts, navigation, Escape).
std::optional<QString> typedText(const QKeyEvent *event)
{
    // Checked before the modifiers, so Return and Enter type "\n" even with Ctrl or Meta held.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    // Ctrl or Meta chords are shortcuts; returning nothing leaves them to QPlainTextEdit.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = event->text();
    if (text.isEmpty())
        return std::nullopt;
    // Control characters such as Tab or Escape type nothing here; surrogate halves pass so a
    // character outside the BMP is kept.
    for (const QChar c : text) {
        if (!c.isPrint() && !c.isSurrogate())
            return std::nullopt;
    }
    return text;
}

} // namespace

TextView::TextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Undoing, redoing and dropping would change the text without asking the delegate.
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    // With Tab moving focus, the tab key that typedText passes on does not reach the text unasked.
    setTabChangesFocus(true);
}

TextViewDelegate *TextView::delegate() const
{
    return m_delegate.get();
}

void TextView::setDelegate(TextViewDelegate *delegate)
{
    m_delegate = delegate;
}

QString TextView::text() const
{
    return toPlainText();
}

void TextView::setText(const QString &text)
{
    setPlainText(text);
}

bool TextView::isEditable() const
{
    return !isReadOnly();
}

void TextView::setEditable(bool editable)
{
    setReadOnly(!editable);
}

void TextView::becomeFirstResponder()
{
    if (window())
        window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void TextView::resignFirstResponder()
{
    clearFocus();
}

bool TextView::isFirstResponder() const
{
    return hasFocus();
}

bool TextView::hasMarkedText() const
{
    return m_marked;
}

bool TextView::allows(int location, int length, const QString &replacement)
{
    TextViewDelegate *delegate = m_delegate.get();
    // Without a delegate every change is allowed.
    return !delegate || delegate->textViewShouldChangeTextInRange(this, location, length, replacement);
}

void TextView::changed()
{
    QPointer<TextView> self(this);
    if (TextViewDelegate *delegate = m_delegate.get())
        delegate->textViewDidChange(this);
    // The delegate may have closed the page that held the text view.
    if (self)
        NotificationCenter::defaultCenter().postNotification(kTextDidChangeNotification, QVariant::fromValue<QObject *>(this));
}

bool TextView::replaceSelection(QTextCursor cursor, const QString &replacement)
{
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    // An empty range replaced by nothing changes nothing, so the delegate is not asked and
    // changed() is not run.
    if (length == 0 && replacement.isEmpty())
        return false;
    if (!allows(start, length, replacement))
        return false;
    cursor.insertText(replacement);
    // insertText leaves the cursor after the inserted text; setting it moves the view's caret
    // there.
    setTextCursor(cursor);
    ensureCursorVisible();
    changed();
    return true;
}

bool TextView::replaceRange(int location, int length, const QString &replacement)
{
    // characterCount includes the final paragraph separator, so one is taken off. For "abc" size
    // is 3: (1, 2, "x") gives "ax", while (2, 2, "x") is refused.
    const int size = document()->characterCount() - 1;
    if (location < 0 || length < 0 || location + length > size)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    return replaceSelection(cursor, replacement);
}

void TextView::cutSelection()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // selectedText puts U+2029 between paragraphs; they become newlines for the clipboard, which
    // is set only when the delegate allowed the cut.
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (replaceSelection(cursor, QString()))
        QApplication::clipboard()->setText(selected);
}

void TextView::deleteSelection()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        replaceSelection(cursor, QString());
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Cut is handled here so that it is put to the delegate instead of running QPlainTextEdit's
    // own cut.
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        event->accept();
        return;
    }
    // A deletion key is accepted even when it deletes nothing, such as Backspace at the start.
    if (const std::optional<QTextCursor> deletion = deletionFor(event, textCursor())) {
        replaceSelection(*deletion, QString());
        event->accept();
        return;
    }
    if (const std::optional<QString> typed = typedText(event)) {
        replaceSelection(textCursor(), *typed);
        event->accept();
        return;
    }
    // Moving the cursor, selecting, copying and pasting (which comes back through insertFromMimeData).
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const bool wasMarked = m_marked;
    // Updated before any branch, so hasMarkedText is right even when the commit is refused.
    m_marked = !event->preeditString().isEmpty();
    // A pre-edit-only event changes the composition, not the text, so the delegate is not asked;
    // changed() runs while composing and once when composing ends.
    if (event->commitString().isEmpty() && event->replacementLength() == 0) {
        QPlainTextEdit::inputMethodEvent(event);
        if (m_marked || wasMarked)
            changed();
        return;
    }
    const QTextCursor cursor = textCursor();
    int location = cursor.selectionStart();
    int length = cursor.selectionEnd() - location;
    // Without a selection the range is relative to the caret: caret at 10, replacementStart -2 and
    // length 2 give location 8, length 2.
    if (!cursor.hasSelection()) {
        location = cursor.position() + event->replacementStart();
        length = event->replacementLength();
    }
    if (!allows(location, length, event->commitString())) {
        // The composition goes on; only the text handed over is refused.
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        // The new event keeps the pre-edit and its attributes but carries no commit or
        // replacement, so the text stays as it was.
        QPlainTextEdit::inputMethodEvent(&refused);
        // Only a start or end of composing is reported, since the text itself did not change.
        if (m_marked != wasMarked)
            changed();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
    changed();
}

void TextView::insertFromMimeData(const QMimeData *source)
{
    // Pasted text goes through replaceSelection like typed text; a null source or a read-only view
    // takes nothing.
    if (!source || isReadOnly())
        return;
    replaceSelection(textCursor(), source->text());
}

QMenu *TextView::editMenu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    if (!menu)
        return nullptr;
    // Cutting and deleting from the menu go through the delegate like the keys do.
    for (QAction *action : menu->actions()) {
        // The standard actions are found by their object names; their own connections are dropped
        // first so the built-in cut or delete does not run as well.
        if (action->objectName() == QLatin1String("edit-cut")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TextView::cutSelection);
        } else if (action->objectName() == QLatin1String("edit-delete")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TextView::deleteSelection);
        }
    }
    return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is owned here and deleted once exec returns.
    if (std::unique_ptr<QMenu> menu{editMenu(event->pos())})
        menu->exec(event->globalPos());
}

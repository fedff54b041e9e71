#pragma once

#include "platform/SpeechRecognizerDialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class NavContentView;

// What the home bar and the nearby bar share: a content strip with the search field (return
// searches a typed keyword in the nearby tab), voice search through the service's recognizer
// dialog (the phrase is searched in the nearby tab too), the messages button (its screen opens the messages), and the editing state in which the voice
// button clears the field and the messages button cancels the editing.
class SearchNavBar : public QWidget, public SpeechRecognizerDialogDelegate
{
    Q_OBJECT
public:
    // The recognizer dialog of the last voice search (nullptr before one).
    SpeechRecognizerDialog *recognizerViewController() const { return m_recognizerViewController; }
    // Whether the bar is in its editing state.
    bool isEditing() const { return m_editing; }

    // Editing began: the voice button clears the field, the messages button cancels.
    void editBegin();
    // Editing ended: both buttons do their own jobs again.
    void editEnd();
    // Empties the field; editing goes on.
    void clearEidt();
    // Ends the editing and empties the field.
    void cancelEdit();
    // A voice search finished: its first text goes into the field and is searched in the nearby tab.
    void onEndWithViews(SpeechRecognizerDialog *dialog, const QStringList &results) override;
    // Return in the search field: the field gives up the keyboard, then a typed keyword is
    // searched in the nearby tab; an empty field says returnedEmpty.
    void searchFieldReturned();
    // Hands `keyword` to the nearby tab, which searches it.
    static void searchNearby(const QString &keyword);

    // Where the voice dialog opens for a screen `width` points wide.
    static QPoint voiceDialogOrigin(int width);

signals:
    // The messages button was tapped outside the editing: the user asks for the messages.
    void messagesAsked();
    // Return was pressed while the search field was empty.
    void returnedEmpty();

protected:
    // A bar with the frame; its content comes with setContent.
    SearchNavBar(const QRect &frame, QWidget *parent);

    // Places `content` across the bar, wires its voice and messages buttons and follows the
    // editing notifications `beginNotification` and `endNotification` for the bar's lifetime.
    void setContent(NavContentView *content, const QString &beginNotification, const QString &endNotification);
    // The content strip.
    NavContentView *content() const { return m_content; }
    // Starts a voice search in the service's dialog.
    void startVoiceSearch();

private:
    NavContentView *m_content = nullptr;
    QPointer<SpeechRecognizerDialog> m_recognizerViewController;
    bool m_editing = false;
};

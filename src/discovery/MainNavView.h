#pragma once

#include "platform/SpeechRecognizerDialog.h"

#include <QPointer>
#include <QWidget>

class NavLeftView;

// The home page's own bar, 64 points high over the top of the home table: the city button,
// the search field with voice search, and the messages button. While the field is edited the
// voice button clears the text and the messages button cancels the editing.
class MainNavView : public QWidget, public SpeechRecognizerDialogDelegate
{
    Q_OBJECT
public:
    // The bar with its content laid out across the screen's width.
    explicit MainNavView(const QRect &frame, QWidget *parent = nullptr);

    // The content: city button, search field, voice and messages buttons.
    NavLeftView *leftView() const { return m_leftView; }
    // The recognizer dialog of the last voice search (nullptr before one).
    SpeechRecognizerDialog *recognizerViewController() const { return m_recognizerViewController; }
    // Whether the bar is in its editing state.
    bool isEditing() const { return m_editing; }

    // The city button: hands the choice of a city to the city picker.
    void addressAction();
    // The messages button: the user's messages when signed in, else the login screen.
    void msgAction();
    // The voice button: starts a voice search in the service's dialog.
    void voiceAction();
    // A voice search finished: its first text is searched in the nearby tab.
    void onEndWithViews(SpeechRecognizerDialog *dialog, const QStringList &results) override;

    // Editing began: the voice button clears the field, the messages button cancels.
    void editBegin();
    // Editing ended: both buttons do their own jobs again.
    void editEnd();
    // Empties the field; editing goes on.
    void clearEidt();
    // Ends the editing and empties the field.
    void cancelEdit();

    // Where the voice dialog opens for a screen `width` points wide.
    static QPoint voiceDialogOrigin(int width);

private:
    NavLeftView *m_leftView = nullptr;
    QPointer<SpeechRecognizerDialog> m_recognizerViewController;
    bool m_editing = false;
};

#pragma once

#include "discovery/SearchNavBar.h"

#include <QStringList>

class NavLeftView;

// The home page's own bar, 64 points high over the top of the home table: the city button
// (its screen opens the city picker), the search field with voice search, and the messages
// button. While the field is edited the voice button clears the text and the messages button
// cancels the editing.
class MainNavView : public SearchNavBar
{
    Q_OBJECT
public:
    // The bar with its content laid out across the screen's width.
    explicit MainNavView(const QRect &frame, QWidget *parent = nullptr);

    // The content: city button, search field, voice and messages buttons.
    NavLeftView *leftView() const { return m_leftView; }

    // The ids of the hot cities the city picker offers, in their order.
    static const QStringList kHotCityIds;

    // The city button: the search field gives up the keyboard and the user asks for the city picker.
    void addressAction();
    // The messages button: the user asks for the messages.
    void msgAction();
    // The voice button: starts a voice search in the service's dialog.
    void voiceAction();

signals:
    // The city button was tapped.
    void cityPickerAsked();

private:
    NavLeftView *m_leftView = nullptr;
};

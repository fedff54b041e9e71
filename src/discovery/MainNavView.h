#pragma once

#include "discovery/SearchNavBar.h"
#include "discovery/VDCityPickerDelegate.h"

#include <QStringList>

class NavLeftView;

// The home page's own bar, 64 points high over the top of the home table: the city button,
// the search field with voice search, and the messages button. While the field is edited the
// voice button clears the text and the messages button cancels the editing.
class MainNavView : public SearchNavBar, public VDCityPickerDelegate
{
    Q_OBJECT
public:
    // The bar with its content laid out across the screen's width.
    explicit MainNavView(const QRect &frame, QWidget *parent = nullptr);

    // The content: city button, search field, voice and messages buttons.
    NavLeftView *leftView() const { return m_leftView; }

    // The ids of the hot cities the city picker offers, in their order.
    static const QStringList kHotCityIds;

    // The city button: presents the city picker with the located city, the hot cities and the shown name.
    void addressAction();
    // A city or district was picked: it becomes the shown name, its city the request city; the picker closes.
    void cityPickerControllerDidSelectCity(VDCityPickerController *picker, const VDCity &city) override;
    // The picker was cancelled: it closes, nothing changes.
    void cityPickerControllerDidCancel(VDCityPickerController *picker) override;
    // The messages button: the user's messages when signed in, else the login screen.
    void msgAction();
    // The voice button: starts a voice search in the service's dialog.
    void voiceAction();

private:
    NavLeftView *m_leftView = nullptr;
};

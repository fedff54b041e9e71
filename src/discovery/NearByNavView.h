#pragma once

#include "discovery/SearchNavBar.h"

#include <QPointer>

class DiscoverNavView;
class QPushButton;

// The nearby tab's own bar, 64 points high in the bar orange over the store list: the map
// button (its screen shows the map), the search field (its return key searches) with voice
// search, and the messages button. While the field is edited the voice button clears the text and the messages button
// cancels the editing.
class NearByNavView : public SearchNavBar
{
    Q_OBJECT
public:
    // The bar with its content laid out across the screen's width.
    explicit NearByNavView(const QRect &frame, QWidget *parent = nullptr);

    // The content: map button, search field, voice and messages buttons.
    DiscoverNavView *navView() const { return m_navView; }
    // A hidden "取消" button that gives up the keyboard, made on first request.
    QPushButton *cancelBtn();

    // The map button: the user asks for the map.
    void mapBtnAction();
    // The voice button: starts a voice search in the service's dialog.
    void yuyinBtnAction();
    // The messages button: the user asks for the messages.
    void messageBtnAction();

signals:
    // The map button was tapped.
    void mapAsked();

private:
    DiscoverNavView *m_navView = nullptr;
    QPointer<QPushButton> m_cancelBtn;
};

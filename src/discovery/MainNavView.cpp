/*
 * Builds the home bar by handing its city, search, voice and messages content to the shared search
 * bar, along with the home tab's own editing notification names. Only the city button is connected
 * here. The three handlers turn taps into signals or start a voice search.
 */
#include "discovery/MainNavView.h"

#include "core/AppKeys.h"
#include "discovery/NavLeftView.h"

#include <QLineEdit>
#include <QPushButton>

// The ids are kept as strings, in the order the picker offers them.
const QStringList MainNavView::kHotCityIds = {QStringLiteral("1538"), QStringLiteral("873"), QStringLiteral("199"),
                                               QStringLiteral("1637"), QStringLiteral("2374"), QStringLiteral("241"),
                                               QStringLiteral("1572"), QStringLiteral("1503")};

MainNavView::MainNavView(const QRect &frame, QWidget *parent)
    : SearchNavBar(frame, parent)
{
    setObjectName(QStringLiteral("mainNavView"));
    m_leftView = new NavLeftView(this);
    connect(m_leftView->addressBtn(), &QPushButton::clicked, this, &MainNavView::addressAction);
    m_leftView->msgBtn()->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 10px; background: transparent; }"));
    setContent(m_leftView, AppKeys::kMainBeginEditNotification, AppKeys::kMainEndEditNotification);
}

void MainNavView::addressAction()
{
    // Focus leaves the search field before the signal goes out, so editing has ended by the time
    // the picker is asked for.
    m_leftView->searchField()->clearFocus();
    emit cityPickerAsked();
}

void MainNavView::msgAction()
{
    emit messagesAsked();
}

void MainNavView::voiceAction()
{
    startVoiceSearch();
}

#include "discovery/MainNavView.h"

#include "discovery/NavLeftView.h"

#include <QLineEdit>
#include <QPushButton>

MainNavView::MainNavView(const QRect &frame, QWidget *parent)
    : SearchNavBar(frame, parent)
{
    setObjectName(QStringLiteral("mainNavView"));
    m_leftView = new NavLeftView(this);
    connect(m_leftView->addressBtn(), &QPushButton::clicked, this, &MainNavView::addressAction);
    m_leftView->msgBtn()->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 10px; background: transparent; }"));
    setContent(m_leftView, QStringLiteral("MainBeginEdit"), QStringLiteral("MainEndEdit"));
}

void MainNavView::addressAction()
{
    m_leftView->searchField()->clearFocus();
}

void MainNavView::msgAction()
{
    openMessages();
}

void MainNavView::voiceAction()
{
    startVoiceSearch();
}

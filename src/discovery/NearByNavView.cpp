/*
 * Sets up the nearby tab's search bar on SearchNavBar: an orange background, a DiscoverNavView
 * whose left button emits mapAsked, a search return key, and the content registered with the begin
 * and end edit notification keys. A "取消" button that takes focus away from the field is built on
 * first request; the remaining handlers only forward.
 */
#include "discovery/NearByNavView.h"

#include "core/AppKeys.h"
#include "discovery/DiscoverNavView.h"

#include "core/Theme.h"

#include <QLineEdit>
#include <QPushButton>

NearByNavView::NearByNavView(const QRect &frame, QWidget *parent)
    : SearchNavBar(frame, parent)
{
    setObjectName(QStringLiteral("nearByNavView"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this bar's object, so the background does not cascade into its child
    // widgets; WA_StyledBackground lets a plain QWidget subclass paint it.
    setStyleSheet(QStringLiteral("#nearByNavView { background: %1; }").arg(Theme::css(Theme::barOrange())));
    m_navView = new DiscoverNavView(this);
    connect(m_navView->addressBtn(), &QPushButton::clicked, this, &NearByNavView::mapBtnAction);
    m_navView->setReturnKeyType(Qt::EnterKeySearch);
    setContent(m_navView, AppKeys::kBeginEditNotification, AppKeys::kEndEditNotification);
}

QPushButton *NearByNavView::cancelBtn()
{
    // QPointer becomes null if the button is deleted, so a later call builds a new one.
    if (!m_cancelBtn) {
        auto *button = new QPushButton(QStringLiteral("取消"), this);
        button->setObjectName(QStringLiteral("cancelBtn"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Theme::systemFont(14));
        Theme::styleFlatButton(button, Qt::white);
        button->hide();
        // Clearing the field's focus is how this button gives up the keyboard.
        connect(button, &QPushButton::clicked, this, [this] { m_navView->searchField()->clearFocus(); });
        m_cancelBtn = button;
    }
    return m_cancelBtn;
}

void NearByNavView::mapBtnAction()
{
    emit mapAsked();
}

void NearByNavView::yuyinBtnAction()
{
    startVoiceSearch();
}

void NearByNavView::messageBtnAction()
{
    emit messagesAsked();
}

#include "discovery/NavLeftView.h"

#include "core/Theme.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton *iconButton(const QString &name, const QString &image, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(Images::named(image)));
    button->setIconSize(QSize(22, 22));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

NavLeftView::NavLeftView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navLeftView"));
    m_addressBtn = new QPushButton(this);
    m_addressBtn->setObjectName(QStringLiteral("addressBtn"));
    m_addressBtn->setFocusPolicy(Qt::NoFocus);
    m_addressBtn->setFont(Theme::systemFont(15));
    m_addressBtn->setIcon(QIcon(Images::named(QStringLiteral("nav_down"))));
    m_addressBtn->setIconSize(QSize(10, 10));
    m_addressBtn->setLayoutDirection(Qt::RightToLeft);
    m_addressBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; }"));

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("搜索商家、分类"));
    m_searchField->setFont(Theme::systemFont(13));
    m_searchField->setClearButtonEnabled(false);
    m_searchField->addAction(QIcon(Images::named(QStringLiteral("nav_search"))), QLineEdit::LeadingPosition);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 15px; background: white; color: %1; }")
                                     .arg(Theme::css(Theme::textDark())));
    m_searchField->installEventFilter(this);
    connect(m_searchField, &QLineEdit::returnPressed, this, &NavLeftView::returnPressed);

    m_voiceBtn = iconButton(QStringLiteral("voiceBtn"), QStringLiteral("yuyin"), this);
    m_msgBtn = iconButton(QStringLiteral("msgBtn"), QStringLiteral("xiaoxi"), this);
}

void NavLeftView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_addressBtn->setGeometry(4, 0, 72, height());
    m_msgBtn->setGeometry(w - 38, 0, 32, height());
    m_searchField->setGeometry(80, 1, w - 80 - 44, height() - 2);
    // The voice button sits at the right end inside the search field.
    m_voiceBtn->setGeometry(m_searchField->geometry().right() - 32, 0, 32, height());
    m_voiceBtn->raise();
}

bool NavLeftView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField) {
        if (event->type() == QEvent::FocusIn && !m_editing)
            editBegin();
        else if (event->type() == QEvent::FocusOut && m_editing)
            editEnd();
    }
    return QWidget::eventFilter(watched, event);
}

void NavLeftView::editBegin()
{
    m_editing = true;
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("MainBeginEdit"));
    emit editingBegan();
}

void NavLeftView::editEnd()
{
    m_editing = false;
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("MainEndEdit"));
    emit editingEnded();
}

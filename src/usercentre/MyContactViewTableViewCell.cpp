/*
 * Builds one contact row from the shared contact parts held in m_parts plus an invitation badge, a
 * picture and a label stacked in the same rectangle. Layout happens in layoutSubviews, run once at
 * construction and again on every resize, and setData fills both the parts and the badge text.
 */
#include "usercentre/MyContactViewTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

MyContactViewTableViewCell::MyContactViewTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_parts(contentView())
{
    setObjectName(QStringLiteral("myContactCell"));
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_inviteCountBg = ControlUtil::imageView(ImageNames::name(ImageNames::InviteBadge), QRect(), content);
    m_inviteCountBg->setObjectName(QStringLiteral("inviteCountBg"));
    m_inviteCountLabel = ControlUtil::lableView(QString(), Qt::transparent, Qt::white, Theme::systemFont(14), QRect(),
                                                Qt::AlignCenter, content);
    m_inviteCountLabel->setObjectName(QStringLiteral("inviteCountLabel"));
    // Sized to the screen width and row height before the first layout, so the badge is placed
    // before the table sizes the row.
    resize(Screen::width(), secondHeight);
    layoutSubviews();
}

MyContactViewTableViewCell *MyContactViewTableViewCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<MyContactViewTableViewCell>(kIdentifier);
}

void MyContactViewTableViewCell::setData(const UserInfoModel &contact)
{
    m_myData = contact;
    m_parts.setData(contact);
    // The count goes in as given: num "3" shows "邀请3人".
    m_inviteCountLabel->setText(QStringLiteral("邀请%1人").arg(contact.num()));
}

void MyContactViewTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void MyContactViewTableViewCell::layoutSubviews()
{
    // A cell not sized yet falls back to the screen width.
    const int w = width() > 0 ? width() : Screen::width();
    // The badge is 60 by 28, 10 from the right edge and 19 from the top, centring it in the 66 row
    // (19 + 28 + 19); on a 375 row it spans x 305 to 365.
    const QRect badge(w - 70, 19, 60, 28);
    m_inviteCountBg->setGeometry(badge);
    m_inviteCountLabel->setGeometry(badge);
    // The parts are laid out up to the badge's left edge, so on a 375 row they stop at x 305.
    m_parts.layout(w, badge.x(), 0);
}

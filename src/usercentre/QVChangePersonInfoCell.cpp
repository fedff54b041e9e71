/*
 * Builds a profile row's title, value, arrow, top line and logout button as children of the
 * content view. It lays them out from the screen width and the row's height, again on every
 * resize, and setData shows only the pieces the row's kind calls for; a tap on the logout button
 * is passed on as logoutTapped.
 */
#include "usercentre/QVChangePersonInfoCell.h"

#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

const QString QVChangePersonInfoCell::kReuseIdentifier = QStringLiteral("QVChangePersonInfoCell");

QVChangePersonInfoCell::QVChangePersonInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_titleLabel = new Label(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(Theme::systemFont(15));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Theme::styleText(m_titleLabel, Theme::textDark());
    m_infoLabel = new Label(content);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_infoLabel->setFont(Theme::systemFont(12));
    m_infoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Theme::styleText(m_infoLabel, Theme::textGrey());
    m_arrowView = new ImageView(content);
    m_arrowView->setImage(Images::named(ImageNames::RowArrow));
    m_arrowView->setContentMode(ImageView::ContentMode::Center);
    m_line = new QWidget(content);
    m_line->setAutoFillBackground(true);
    Theme::styleFill(m_line, Theme::sectionBackground());
    // The button is hidden until setData is given Kind::Logout.
    m_logoutButton = new QPushButton(QStringLiteral("退出登录"), content);
    m_logoutButton->setObjectName(QStringLiteral("logoutButton"));
    m_logoutButton->setFont(Theme::systemFont(16));
    Theme::styleFilledButton(m_logoutButton, Theme::brightOrange(), 0);
    m_logoutButton->hide();
    connect(m_logoutButton, &QPushButton::clicked, this, &QVChangePersonInfoCell::logoutTapped);
    // The row may not have its final height yet; resizeEvent lays the row out again once it does.
    setFrame();
}

void QVChangePersonInfoCell::setFrame()
{
    const int width = Screen::width();
    // Clamped to at least 1 so a row not yet sized still gets valid geometry. Each label is
    // centred on the row, so a 50-high row puts the 40-high labels at y = 5.
    const int rowHeight = std::max(1, height());
    m_titleLabel->setGeometry(leftMargin, (rowHeight - 40) / 2, titleLabelWidth, 40);
    // The value starts 180 from the right edge and is 150 wide, so it ends where the 30-wide arrow
    // begins. On a 375-wide screen the value spans 195 to 345 and the arrow spans 345 to 375.
    m_infoLabel->setGeometry(width - 180, (rowHeight - 40) / 2, infoLabelWidth, 40);
    m_arrowView->setGeometry(width - 30, (rowHeight - 30) / 2, 30, 30);
    m_line->setGeometry(0, 0, width, 1);
    // The button fills the row's height with a margin of 10 on each side, clamped so a screen
    // narrower than 20 gives it zero width.
    m_logoutButton->setGeometry(10, 0, std::max(0, width - 20), rowHeight);
}

void QVChangePersonInfoCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    setFrame();
}

void QVChangePersonInfoCell::setData(Kind kind, const QString &title, const QString &info)
{
    m_kind = kind;
    // A spacer row hides the title, value, arrow and button but keeps the top line. The logout row
    // hides everything except its button, including the line.
    const bool field = kind == Kind::Field;
    m_titleLabel->setText(field ? title : QString());
    m_infoLabel->setText(field ? info : QString());
    m_titleLabel->setVisible(field);
    m_infoLabel->setVisible(field);
    m_arrowView->setVisible(field);
    m_line->setVisible(kind != Kind::Logout);
    m_logoutButton->setVisible(kind == Kind::Logout);
}

QLabel *QVChangePersonInfoCell::titleLabel() const
{
    return m_titleLabel;
}

QLabel *QVChangePersonInfoCell::infoLabel() const
{
    return m_infoLabel;
}

ImageView *QVChangePersonInfoCell::arrowView() const
{
    return m_arrowView;
}

QPushButton *QVChangePersonInfoCell::logoutButton() const
{
    return m_logoutButton;
}

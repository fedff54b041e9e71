/*
 * Builds the avatar row of the profile table: a title label at the left, a square avatar with
 * rounded corners near the right edge, and an arrow at the far right. Every child's geometry comes
 * from the screen width and the row's current height, recomputed once at construction and again on
 * every resize. `setData` ignores its argument and always shows `HeaderImage::pixmap()`, so each
 * reused row shows the same kept picture.
 */
#include "usercentre/QVChangePersonInfoPortaitCell.h"

#include "core/Theme.h"
#include "model/HeaderImage.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>

#include <cmath>

const QString QVChangePersonInfoPortaitCell::kReuseIdentifier = QStringLiteral("QVChangePersonInfoPortaitCell");

QVChangePersonInfoPortaitCell::QVChangePersonInfoPortaitCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_titleLabel = new Label(QStringLiteral("头像"), content);
    m_titleLabel->setFont(Theme::systemFont(15));
    Theme::styleText(m_titleLabel, Theme::textDark());
    m_iconImage = new ImageView(content);
    m_iconImage->setObjectName(QStringLiteral("iconImage"));
    m_iconImage->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // The radius scales like the avatar's 40-point side (20 on a 375-point screen), so it is about
    // half the side and the avatar looks round.
    m_iconImage->setCornerRadius(Screen::width() / 375.0 * 20.0);
    m_arrowView = new ImageView(content);
    m_arrowView->setImage(Images::named(ImageNames::RowArrow));
    m_arrowView->setContentMode(ImageView::ContentMode::Center);
    layout();
}

void QVChangePersonInfoPortaitCell::layout()
{
    const int width = Screen::width();
    // Before the first resize the height can be 0; it is clamped to at least 1. Each child is
    // centred vertically: a 50-high row and a 40 side give y = 5.
    const int rowHeight = std::max(1, height());
    const int side = int(std::lround(Screen::width() / 375.0 * 40.0));
    m_titleLabel->setGeometry(20, (rowHeight - 40) / 2, 120, 40);
    // The avatar ends 36 points from the right edge, which leaves room for the 30-wide arrow at
    // `width - 30`. On a 375 screen: x = 375 − 36 − 40 = 299.
    m_iconImage->setGeometry(width - 36 - side, (rowHeight - side) / 2, side, side);
    m_arrowView->setGeometry(width - 30, (rowHeight - 30) / 2, 30, 30);
}

void QVChangePersonInfoPortaitCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layout();
}

void QVChangePersonInfoPortaitCell::setData(const QString &)
{
    // The avatar URL passed in is ignored; the picture always comes from `HeaderImage`.
    m_iconImage->setImage(HeaderImage::pixmap());
}

ImageView *QVChangePersonInfoPortaitCell::iconImage() const
{
    return m_iconImage;
}

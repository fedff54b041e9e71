/*
 * Builds a fixed-height bank-card row from a picture on the left, three empty labels in the middle
 * and a check picture on the right, and places them from the row's current size. The constructor
 * creates the parts under the content view, sizes the row to the screen width and lays it out
 * once. Each later resize lays it out again, so the geometry follows the width and height.
 */
#include "orders/QVMyCardTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kMargin = 15;
constexpr int kPictureSide = 40;
constexpr int kCheckSide = 22;
constexpr int kTypeWidth = 60;

// An empty, named label of one of the row's texts.
QLabel *plainLabel(const QString &name, const QColor &colour, int points, Qt::Alignment alignment, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, colour, Theme::systemFont(points), QRect(), alignment, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

QVMyCardTableViewCell::QVMyCardTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("myCardCell"));
    QWidget *content = contentView();
    m_bankImageView = new ImageView(content);
    m_bankImageView->setObjectName(QStringLiteral("bankImageView"));
    m_bankLabel = plainLabel(QStringLiteral("bankLabel"), Theme::textDark(), 15, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_cardTypeLabel = plainLabel(QStringLiteral("cardTypeLabel"), Theme::textGrey(), 13, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_cardIdLabel = plainLabel(QStringLiteral("cardIdLabel"), Theme::textGrey(), 13, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_selectImageView = new ImageView(content);
    m_selectImageView->setObjectName(QStringLiteral("selectImageView"));
    resize(Screen::width(), kRowHeight);
    // A row not shown yet gets no resize event: its parts are placed for its first size now.
    layoutSubviews();
}

void QVMyCardTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void QVMyCardTableViewCell::layoutSubviews()
{
    const int width = this->width();
    const int height = this->height();
    // Text starts 10 points right of the picture: 15 + 40 + 10 = 65.
    const int textLeft = kMargin + kPictureSide + 10;
    const int checkLeft = width - kMargin - kCheckSide;
    // At width 375 the check starts at 375 - 15 - 22 = 338, so textWidth is 338 - 10 - 65 = 263.
    // The clamp gives a very narrow row zero-width labels instead of negative ones.
    const int textWidth = std::max(0, checkLeft - 10 - textLeft);
    m_bankImageView->setGeometry(kMargin, (height - kPictureSide) / 2, kPictureSide, kPictureSide);
    // The bank name takes textWidth minus 60. At 263 it is 203 wide. Below 60 it collapses to 0.
    m_bankLabel->setGeometry(textLeft, height / 2 - 20, std::max(0, textWidth - kTypeWidth), 20);
    // The type fills the last 60 points right of the name, starting at 65 + 203 = 268 at width
    // 375. It takes all of textWidth when that is under 60.
    m_cardTypeLabel->setGeometry(textLeft + std::max(0, textWidth - kTypeWidth), height / 2 - 20, std::min(kTypeWidth, textWidth), 20);
    // The card number sits on the lower half, 2 points below the middle.
    m_cardIdLabel->setGeometry(textLeft, height / 2 + 2, textWidth, 18);
    m_selectImageView->setGeometry(checkLeft, (height - kCheckSide) / 2, kCheckSide, kCheckSide);
}

/*
 * A fixed-height deal row: the constructor makes the picture and six empty labels inside the
 * content view with their fonts, colours and alignments, and resizeEvent places them from the
 * content view's current width, so the row fits any table width. Filling the parts is left to the
 * code that holds the row; cellWithTableView dequeues rows by kIdentifier.
 */
#include "stores/QVActivityTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

// An 80-point square picture with 10-point margins puts the text column at 10 + 80 + 10 = 100.
constexpr int kHolderPicture = 80;
constexpr int kHolderMargin = 10;
constexpr int kHolderTextLeft = kHolderMargin + kHolderPicture + kHolderMargin;
// Width of the distance column at the right end of the name line.
constexpr int kHolderDistanceWidth = 70;

// An empty transparent label, always vertically centred, given an object name so it can be found
// by name.
QLabel *holderPart(const QString &objectName, const QColor &color, qreal points, Qt::Alignment alignment, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, color, Theme::systemFont(points), QRect(),
                                           alignment | Qt::AlignVCenter, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

QVActivityTableViewCell::QVActivityTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("qvActivityCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_headerImgView = new ImageView(content);
    m_headerImgView->setObjectName(QStringLiteral("headerImgView"));
    m_headerImgView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_nameLabel = holderPart(QStringLiteral("nameLabel"), Theme::textDark(), 15, Qt::AlignLeft, content);
    m_distanceLabel = holderPart(QStringLiteral("distanceLabel"), Theme::textGrey(), 12, Qt::AlignRight, content);
    m_wordLabel = holderPart(QStringLiteral("wordLabel"), Theme::textGrey(), 13, Qt::AlignLeft, content);
    m_nowPriceLabel = holderPart(QStringLiteral("nowPriceLabel"), Theme::highlight(), 16, Qt::AlignLeft, content);
    m_oldPriceLabel = holderPart(QStringLiteral("oldPriceLabel"), Theme::strike(), 12, Qt::AlignLeft, content);
    m_hasSoldLabel = holderPart(QStringLiteral("hasSoldLabel"), Theme::textGrey(), 12, Qt::AlignRight, content);
    resize(Screen::width(), kRowHeight);
}

QVActivityTableViewCell *QVActivityTableViewCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<QVActivityTableViewCell>(kIdentifier);
    // The style is set here as well as in the constructor, so a row has no selection highlight
    // however it was made.
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void QVActivityTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    // For w = 375: textWidth = 375 − 100 − 10 = 265, the name gets 265 − 70 = 195 and the distance
    // starts at 375 − 10 − 70 = 295. max(0) keeps a narrow row from giving negative widths.
    const int textWidth = std::max(0, w - kHolderTextLeft - kHolderMargin);
    m_headerImgView->setGeometry(kHolderMargin, kHolderMargin, kHolderPicture, kHolderPicture);
    m_nameLabel->setGeometry(kHolderTextLeft, kHolderMargin, std::max(0, textWidth - kHolderDistanceWidth), 22);
    m_distanceLabel->setGeometry(w - kHolderMargin - kHolderDistanceWidth, kHolderMargin, kHolderDistanceWidth, 22);
    m_wordLabel->setGeometry(kHolderTextLeft, kHolderMargin + 27, textWidth, 20);
    // The price row begins 58 below the top margin; the old price sits 74 to the right of the text
    // column and the sold count is right-aligned in the last 100 points.
    m_nowPriceLabel->setGeometry(kHolderTextLeft, kHolderMargin + 58, 70, 22);
    m_oldPriceLabel->setGeometry(kHolderTextLeft + 74, kHolderMargin + 60, 80, 20);
    m_hasSoldLabel->setGeometry(w - kHolderMargin - 100, kHolderMargin + 60, 100, 20);
}

/*
 * Builds and lays out one deal row. The constructor creates the picture, name, paid price, struck
 * list price, sold count and divider under the content view, and fixes two widths scaled from the
 * screen. setData picks the shown price by the first-order flag, sets screen-scaled fonts and the
 * texts, then lays out; each resize lays out again. layoutSubviews starts the texts at
 * m_storePriceCons and keeps m_soldCons at the right edge for the sold count. The list price fills
 * the space between the two.
 */
#include "common/QVStoreYouHuiTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

QVStoreYouHuiTableViewCell::QVStoreYouHuiTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_storePriceCons(119.0 * Screen::width() / 375)
    , m_soldCons(84.0 * Screen::width() / 375)
{
    setObjectName(QStringLiteral("storeYouHuiCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headerImageView->setCornerRadius(3);
    m_productNameLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(15), QRect(),
                                                Qt::AlignLeft | Qt::AlignVCenter, content);
    m_productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    m_nowPriceLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::highlight(), Theme::systemFont(15), QRect(),
                                             Qt::AlignLeft | Qt::AlignVCenter, content);
    m_nowPriceLabel->setObjectName(QStringLiteral("nowPriceLabel"));
    m_oldPriceLabel = new AttributedLabel(content);
    m_oldPriceLabel->setObjectName(QStringLiteral("oldPriceLabel"));
    m_oldPriceLabel->setTextColor(Theme::textGrey());
    m_hasSoldLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), Theme::systemFont(13), QRect(),
                                            Qt::AlignRight | Qt::AlignVCenter, content);
    m_hasSoldLabel->setObjectName(QStringLiteral("hasSoldLabel"));
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
    // A row is as wide as the screen until its table places it.
    resize(Screen::width(), kRowHeight);
}

QVStoreYouHuiTableViewCell *QVStoreYouHuiTableViewCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<QVStoreYouHuiTableViewCell>(kIdentifier);
}

void QVStoreYouHuiTableViewCell::setData(const ActivityModel &activity, const QString &isFirst)
{
    const qreal W = Screen::width();
    m_headerImageView->setImageWithUrl(activity.imageURL(), ImageNames::name(ImageNames::RowPlaceholder));
    // The fonts scale like the widths, so the 15-point price becomes 15 × 414 / 375 = 16.56 on a
    // 414-wide screen.
    m_nowPriceLabel->setFont(Theme::systemFont(15 * W / 375));
    m_oldPriceLabel->setFont(Theme::systemFont(13 * W / 375));
    m_hasSoldLabel->setFont(Theme::systemFont(13 * W / 375));
    m_productNameLabel->setText(activity.name());
    // "0" means the user still gets the first-order price; any other flag pays the regular one.
    m_nowPriceLabel->setText(QStringLiteral("¥%1").arg(isFirst == QLatin1String("0") ? activity.firstPrice() : activity.nowPrice()));
    const QString oldPrice = QStringLiteral("原价¥%1").arg(activity.price());
    m_oldPriceLabel->setText(oldPrice);
    // The strike covers the whole text, the "原价" prefix included. Its length is counted in the
    // string's UTF-16 units, as QString::size gives them.
    m_oldPriceLabel->setStrikethrough(0, int(oldPrice.size()), Theme::strike());
    m_hasSoldLabel->setText(QStringLiteral("已售%1份").arg(activity.num()));
    layoutSubviews();
}

void QVStoreYouHuiTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void QVStoreYouHuiTableViewCell::layoutSubviews()
{
    const int w = width() > 0 ? width() : Screen::width();
    const int h = height() > 0 ? height() : kRowHeight;
    const int x = int(m_storePriceCons);
    // The picture fills the left column inside 10-point margins. At 375 × 92 that is 99 × 72.
    m_headerImageView->setGeometry(10, 10, x - 20, h - 20);
    m_productNameLabel->setGeometry(x, 12, w - x - 10, 22);
    // The price line sits 38 points above the bottom, which is 54 in a 92-point row.
    const int priceTop = h - 38;
    // The price label is measured from its own text and font, so the list price can start 6 points
    // after it whatever the amount's length.
    const int priceWidth = int(ControlUtil::widthWithContent(m_nowPriceLabel->text(), m_nowPriceLabel->font(), 26));
    m_nowPriceLabel->setGeometry(x, priceTop, priceWidth, 26);
    const int soldWidth = int(m_soldCons);
    const int oldLeft = x + priceWidth + 6;
    // The list price gets what remains before the sold count. With 375 wide and an 84-point count,
    // that is 281 − oldLeft. The max keeps the width at zero rather than negative when the price
    // runs long.
    m_oldPriceLabel->setGeometry(oldLeft, priceTop, std::max(0, w - soldWidth - 10 - oldLeft), 26);
    m_hasSoldLabel->setGeometry(w - soldWidth - 10, priceTop, soldWidth, 26);
    ControlUtil::reset1pxLineView(m_lineView, QRect(0, h - 1, w, 1));
}

/*
 * Builds a store-list row. The constructor creates a picture, two rich-text labels for the name
 * and the stars, and three grey text labels once. setData fills them from a StoreInfoModel,
 * optionally adds the distance, then lays them out; layout also reruns on every resize. Distance
 * text and star counting come from LastestActivityDetailedCell::distanceText and
 * QVStoreCommentTableViewCell::filledStars, so their rules hold here too. The needDis flag both
 * hides the distance label and moves the price up beside the stars.
 */
#include "common/NearbyCell.h"

#include "common/LastestActivityDetailedCell.h"
#include "common/QVStoreCommentTableViewCell.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"

#include <QLabel>

namespace {

// Side of each square star image appended to the rating line.
constexpr qreal kStarSide = 12;

// A 13-point grey label: the trades, the price and the distance.
QLabel *nearbyGreyLabel(QWidget *parent, const QString &name, Qt::Alignment alignment)
{
    // Transparent background, grey 13-point font and an empty frame; layoutSubviews gives each
    // label its place.
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), Theme::systemFont(13), QRect(),
                                           alignment, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

NearbyCell::NearbyCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("nearbyCell"));
    QWidget *content = contentView();
    m_imgView = new ImageView(content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setCornerRadius(3);
    m_imgView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_storeNameLabel = new AttributedLabel(content);
    m_storeNameLabel->setObjectName(QStringLiteral("storeNameLabel"));
    // Long names are cut in the middle, while the rating line is cut at its tail.
    m_storeNameLabel->setTruncation(AttributedLabel::Truncation::Middle);
    m_gradeLable = new AttributedLabel(content);
    m_gradeLable->setObjectName(QStringLiteral("gradeLable"));
    m_gradeLable->setTruncation(AttributedLabel::Truncation::Tail);
    m_countLable = nearbyGreyLabel(content, QStringLiteral("countLable"), Qt::AlignLeft | Qt::AlignVCenter);
    m_countLable->setWordWrap(true);
    m_priceLable = nearbyGreyLabel(content, QStringLiteral("priceLable"), Qt::AlignRight | Qt::AlignVCenter);
    m_distanceLable = nearbyGreyLabel(content, QStringLiteral("distanceLable"), Qt::AlignRight | Qt::AlignVCenter);
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
}

NearbyCell *NearbyCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<NearbyCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

int NearbyCell::fullStars(const QString &star)
{
    // Shares the comment row's star rule, so the same rating text fills the same number of stars
    // in both rows.
    return QVStoreCommentTableViewCell::filledStars(star);
}

void NearbyCell::setData(const StoreInfoModel &store, bool needDis)
{
    m_modal = store;
    m_needDis = needDis;
    const QString placeholder = ImageNames::name(ImageNames::RowPlaceholder);
    // The first picture URL is loaded with the placeholder name; with no URLs the placeholder
    // image is set by name.
    if (!store.imgURLList().isEmpty())
        m_imgView->setImageWithUrl(store.imgURLList().first(), placeholder);
    else
        m_imgView->setImageNamed(placeholder);

    // The name and rating labels are built by appending, so both are cleared first or a reused
    // cell would carry the previous store's content.
    m_storeNameLabel->clear();
    // An empty name leaves the label cleared.
    if (isNonEmptyValue(store.storeName()))
        m_storeNameLabel->appendText(store.storeName(), Theme::systemFont(15), Theme::textDark());

    m_countLable->setText(QStringLiteral("%1笔交易").arg(store.num()));
    m_priceLable->setText(QStringLiteral("人均￥%1").arg(store.price()));

    // When the distance is hidden its old text stays and is not updated.
    m_distanceLable->setVisible(needDis);
    if (needDis)
        m_distanceLable->setText(LastestActivityDetailedCell::distanceText(store, GlobalData::sharedInstance()->userLocation()));

    // However far a rating is out of range, the row draws five stars, never more.
    m_gradeLable->clear();
    // StarRatingView::kStarCount images are appended, the first `full` of them filled. With full
    // 3, for example, three filled and then empty 12 × 12 images are followed by a space and the
    // grey "N评价" count.
    const int full = fullStars(store.star());
    const QString filled = ImageNames::name(ImageNames::StarFilled);
    const QString empty = ImageNames::name(ImageNames::StarEmpty);
    for (int i = 0; i < StarRatingView::kStarCount; ++i)
        m_gradeLable->appendImageNamed(i < full ? filled : empty, QSizeF(kStarSide, kStarSide), AttributedLabel::ImageAlignment::Center);
    m_gradeLable->appendText(QStringLiteral(" "));
    m_gradeLable->appendText(QStringLiteral("%1评价").arg(store.mark()), Theme::systemFont(13), Theme::textGrey());
    layoutSubviews();
}

void NearbyCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void NearbyCell::layoutSubviews()
{
    // Before the cell is sized, the width falls back to the screen width and the height to
    // kRowHeight.
    const qreal w = width() > 0 ? width() : Screen::width();
    const qreal h = height() > 0 ? height() : kRowHeight;
    // The picture keeps 4:3 inside 8-point margins: on a 92-high row it is 76 high and 101.33
    // wide, and the text column starts at x0 117.33.
    const qreal imageWidth = (h - 16) * 4 / 3;
    m_imgView->setGeometry(QRectF(8, 8, imageWidth, h - 16).toRect());
    const qreal x0 = imageWidth + 16;
    const qreal nameHeight = 25;
    m_storeNameLabel->setGeometry(QRectF(x0, 8, w - x0 - 10, nameHeight).toRect());
    // The star line starts 13 below the 25-high name band, at y 38.
    const qreal starsY = nameHeight + 13;
    const qreal starsHeight = 25;
    m_gradeLable->setGeometry(QRectF(x0, starsY, w - x0 - 95, starsHeight).toRect());
    m_countLable->setGeometry(QRectF(x0, h - 22, w - x0 - 95, 14).toRect());
    // With the distance shown, the price sits level with the stars at (25 - 14) / 2 + 38 - 3 =
    // 40.5; without it, the price moves to the bottom line at h - 22, which is 70 on a 92-high
    // row.
    const qreal priceY = m_needDis ? (starsHeight - 14) / 2 + starsY - 3 : h - 22;
    m_priceLable->setGeometry(QRectF(w - 95, priceY, 85, 14).toRect());
    m_distanceLable->setGeometry(QRectF(w - 95, h - 22, 85, 14).toRect());
    // The separator is m_lineHeight thick and sits along the row's bottom edge.
    ControlUtil::reset1pxLineView(m_lineView, QRectF(0, h - m_lineHeight, w, m_lineHeight).toRect());
}

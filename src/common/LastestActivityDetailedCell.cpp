/*
 * Builds and lays out a table row for one store deal. The constructor creates every child widget
 * once under the content view. setData fills them from a StoreInfoModel and switches between the
 * store parts and the no-data picture. layoutSubviews places them at fixed offsets, and it runs
 * both at the end of setData and on every resize, so geometry follows the current m_isFirst flag
 * and the distance text already set. distanceText converts the store's point to WGS-84 before
 * measuring it against the user's position.
 */
#include "common/LastestActivityDetailedCell.h"

#include "core/ControlUtil.h"
#include "core/LocationConverter.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

#include <cmath>

namespace {

// Left edge of the text column: the picture starts at x 4 and is 101.0625 wide, ending at
// 105.0625, so text starts 10 past it.
constexpr qreal kTextLeft = 115.0625;

// Makes a child label with the system font at `points` size and `colour` set as the palette's
// WindowText role.
QLabel *label(QWidget *parent, qreal points, const QColor &colour, const QString &name)
{
    auto *text = new Label(parent);
    text->setObjectName(name);
    text->setFont(Theme::systemFont(points));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, colour);
    text->setPalette(palette);
    return text;
}

QRect placed(qreal x, qreal y, qreal w, qreal h)
{
    // QRectF::toRect rounds to whole pixels, so fractional offsets such as 115.0625 land on 115.
    return QRectF(x, y, w, h).toRect();
}

} // namespace

LastestActivityDetailedCell::LastestActivityDetailedCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("lastestActivityDetailedCell"));
    QWidget *content = contentView();
    // The section title parts are always created; setData only shows them on the first row.
    m_titleTag = new ImageView(QStringLiteral("remenhuodong"), content);
    m_titleLable = label(content, 14, Theme::textDark(), QStringLiteral("titleLable"));
    m_titleLable->setText(QStringLiteral("热门活动"));
    m_imgView = new ImageView(content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setCornerRadius(3);
    m_imgView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_storeNameLabel = label(content, 16, Theme::textDark(), QStringLiteral("storeNameLabel"));
    m_distanceLabel = label(content, 13, Theme::textGrey(), QStringLiteral("distanceLabel"));
    m_distanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_contentLabel = label(content, 13, Theme::textMid(), QStringLiteral("contentLabel"));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_priceLabel = label(content, 17, Theme::price(), QStringLiteral("priceLabel"));
    m_shopPriceLabel = new AttributedLabel(content);
    m_shopPriceLabel->setObjectName(QStringLiteral("shopPriceLabel"));
    m_shopPriceLabel->setFont(Theme::systemFont(11));
    m_shopPriceLabel->setTextColor(Theme::textGrey());
    m_hasSoldLabel = label(content, 11, Theme::textGrey(), QStringLiteral("hasSoldLabel"));
    m_hasSoldLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nodataImage = new ImageView(QStringLiteral("wuhuodong"), content);
    m_nodataImage->setObjectName(QStringLiteral("nodataImage"));
    m_nodataImage->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // Made with an empty frame; layoutSubviews gives it its place along the row's bottom edge.
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
}

LastestActivityDetailedCell *LastestActivityDetailedCell::cellWithTableView(TableView *tableView)
{
    // Dequeued cells are reused, so setData must set every part's visibility and text again rather
    // than rely on a fresh cell.
    auto *cell = tableView->dequeueReusableCell<LastestActivityDetailedCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

QString LastestActivityDetailedCell::distanceText(const StoreInfoModel &store, const QGeoCoordinate &user)
{
    const QString unknown = QStringLiteral("--km");
    // No valid user position, or no latitude or longitude value on the store, gives the unknown
    // text without any parsing.
    if (!user.isValid() || !store.latitude() || !store.longitude())
        return unknown;
    bool latOk = false;
    bool lngOk = false;
    const double latitude = store.latitude()->toDouble(&latOk);
    const double longitude = store.longitude()->toDouble(&lngOk);
    // A store without a readable point is not measured (it would be measured from (0, 0)).
    if (!latOk || !lngOk || !std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90
        || std::abs(longitude) > 180)
        return unknown;
    // The store point is read as BD-09 and converted to WGS-84 so it is in the same frame as the
    // user's QGeoCoordinate.
    const LocationConverter::Coordinate wgs = LocationConverter::bd09ToWgs84({latitude, longitude});
    const double metres = QGeoCoordinate(wgs.latitude, wgs.longitude).distanceTo(user);
    // Two decimals in both units: 850 m gives "850.00m" and 2500 m gives "2.50km".
    if (metres < 1000)
        return QString::asprintf("%.2fm", metres);
    return QString::asprintf("%.2fkm", metres / 1000);
}

void LastestActivityDetailedCell::addAttributeStrikethroughWithTextString(const QString &text, AttributedLabel *label)
{
    if (!label)
        return;
    label->setText(text);
    // The strike runs from index 0 across the whole text's length in UTF-16 units.
    label->setStrikethrough(0, int(text.size()), Theme::strike());
}

void LastestActivityDetailedCell::setData(const StoreInfoModel &info, bool isFirst)
{
    m_info = info;
    m_isFirst = isFirst;
    m_titleTag->setVisible(isFirst);
    m_titleLable->setVisible(isFirst);
    // The placeholder row is recognised only by its store id matching kPlaceholderStoreId.
    const bool placeholder = info.storeId() == kPlaceholderStoreId;
    // Each data part is toggled on every call, so a reused cell that last showed the placeholder
    // shows its store parts again, and the reverse.
    for (QWidget *part : {static_cast<QWidget *>(m_imgView), static_cast<QWidget *>(m_storeNameLabel),
                          static_cast<QWidget *>(m_contentLabel), static_cast<QWidget *>(m_priceLabel),
                          static_cast<QWidget *>(m_shopPriceLabel), static_cast<QWidget *>(m_hasSoldLabel),
                          static_cast<QWidget *>(m_distanceLabel)})
        part->setVisible(!placeholder);
    m_nodataImage->setVisible(placeholder);
    // On a placeholder row the old texts stay in the hidden labels; only a real store overwrites
    // them.
    if (!placeholder) {
        // With no picture URLs an empty URL is passed together with the placeholder image name.
        const QString picture = info.imgURLList().isEmpty() ? QString() : info.imgURLList().first();
        m_imgView->setImageWithUrl(picture, QStringLiteral("zhanweitu_180"));
        m_storeNameLabel->setText(info.storeName());
        m_contentLabel->setText(info.title());
        m_distanceLabel->setText(distanceText(info, GlobalData::sharedInstance()->userLocation()));
        m_priceLabel->setText(QStringLiteral("￥%1").arg(info.price()));
        addAttributeStrikethroughWithTextString(QStringLiteral("门市价:￥%1").arg(info.shopPrice()), m_shopPriceLabel);
        m_hasSoldLabel->setText(QStringLiteral("已售%1份").arg(info.num()));
    }
    // Layout runs after the texts are set, because the distance label's width is measured from its
    // text.
    layoutSubviews();
}

void LastestActivityDetailedCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void LastestActivityDetailedCell::layoutSubviews()
{
    // Before the cell is sized, width falls back to the screen width and height to 105 on the
    // first row (a 20 title band plus 85) or 85 otherwise.
    const qreal w = contentView()->width() > 0 ? contentView()->width() : Screen::width();
    const qreal h = height() > 0 ? height() : (m_isFirst ? 105 : 85);
    const qreal screenWidth = Screen::width();
    // On the first row every store part moves down by the 20-point title band.
    const qreal y0 = m_isFirst ? 20 : 0;
    m_titleTag->setGeometry(4, 4, 12, 12);
    m_titleLable->setGeometry(placed(12 + 8, 0, 100, 20));
    m_imgView->setGeometry(placed(4, y0 + 4, 101.0625, 77));
    // The distance label is as wide as its text and sits from the screen's right edge, while the
    // name is narrowed by it. For example, with w 375 and d 60, the distance sits at x 310 and the
    // name gets 375 - 115.0625 - 60 - 10 = 189.9375, rounded to 190.
    const qreal d = ControlUtil::widthWithContent(m_distanceLabel->text(), m_distanceLabel->font(), 18);
    m_distanceLabel->setGeometry(placed(screenWidth - d - 5, y0 + 4, d, 18));
    m_storeNameLabel->setGeometry(placed(kTextLeft, y0 + 4, w - kTextLeft - d - 10, 18));
    m_contentLabel->setGeometry(placed(kTextLeft, y0 + 22, w - 120.0625, 33));
    m_priceLabel->setGeometry(placed(kTextLeft, y0 + 55, 75, 26));
    // QRect::right() is x + width - 1, so the price at x 115 with width 75 has right 189 and the
    // market price starts at 191.
    m_shopPriceLabel->setGeometry(placed(m_priceLabel->geometry().right() + 1 + 1, y0 + 55, 85, 26));
    // The sold count is right-aligned and ends 4 short of the row width.
    m_hasSoldLabel->setGeometry(placed(w - 71, y0 + 55, 67, 26));
    // The separator takes the row's last pixel row.
    ControlUtil::reset1pxLineView(m_lineView, placed(0, h - 1, w, 1));
    // The no-data picture scales with the screen width and is centred across w and within the part
    // of the height below y0. On a 375-wide screen it is 261 × 49.5 at x 57; on an 85-high row it
    // sits at y 17.75, rounded to 18.
    const qreal noDataWidth = screenWidth * 522 / 750;
    const qreal noDataHeight = screenWidth * 99 / 750;
    m_nodataImage->setGeometry(placed((w - noDataWidth) / 2, y0 + (h - y0 - noDataHeight) / 2, noDataWidth, noDataHeight));
}

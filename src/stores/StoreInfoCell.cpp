/*
 * Builds a store's information row as five bands stacked downward by a running top offset.
 * heightForStore adds up the same band heights, so the table's row height matches what build lays
 * out. Only the address band varies, by the store's addressHeight. The address, phone and ratings
 * bands are invisible buttons connected on each build to actions that check the stored data and
 * then emit a signal, place a call, or show a HUD message. Because rebuild deletes the previous
 * bands, their connections go with them.
 */
#include "stores/StoreInfoCell.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Telephone.h"
#include "stores/TransparentButton.h"

#include <QLabel>

namespace {

constexpr qreal kInfoGap = 6;
constexpr qreal kInfoTitleHeight = 42.5;
constexpr qreal kInfoLineHeight = 32.5;
constexpr qreal kInfoIconSide = 32.5;
constexpr qreal kInfoDividerHeight = 22.5;
constexpr qreal kInfoArrowSide = 42.5;
constexpr qreal kInfoMoreWidth = 100;

// Each edge rounded on its own, so the bands tile the row without gaps.
QRect infoFrame(qreal x, qreal y, qreal width, qreal height)
{
    const int left = qRound(x);
    const int top = qRound(y);
    return QRect(left, top, qRound(x + width) - left, qRound(y + height) - top);
}

// A band across the row at `top`.
template <class Band> Band *infoBand(QWidget *holder, qreal top, qreal height, const QString &objectName)
{
    auto *widget = new Band(holder);
    widget->setObjectName(objectName);
    // Bands always span the full screen width from x 0.
    widget->setGeometry(infoFrame(0, top, Screen::width(), height));
    return widget;
}

QLabel *infoText(const QString &content, const QFont &font, const QColor &color, const QRect &frame, Qt::Alignment alignment,
                 QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(content, Qt::transparent, color, font, frame, alignment, parent);
    // Clicks on the text pass through to the band button underneath, so the whole band stays
    // tappable.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

ImageView *infoIcon(ImageNames::Picture picture, const QRect &frame, QWidget *parent)
{
    auto *image = new ImageView(ImageNames::name(picture), parent);
    image->setGeometry(frame);
    return image;
}

// The grey gap with a title at the top of the first and the last band.
void titledBand(QWidget *band, const QString &title, qreal titleWidth)
{
    (void)ControlUtil::lineWithFrame(infoFrame(0, 0, Screen::width(), kInfoGap), band);
    infoText(title, Theme::systemFont(17), Theme::textDark(), infoFrame(10, kInfoGap, titleWidth, kInfoTitleHeight),
             Qt::AlignLeft | Qt::AlignVCenter, band);
}

// The icon at the right edge of a band with the divider just left of it.
void trailingInfoIcon(QWidget *band, ImageNames::Picture picture, qreal bandHeight)
{
    const qreal W = Screen::width();
    // The icon is centred vertically: in a 33.5-point band, a 32.5-point icon sits at y 0.5.
    infoIcon(picture, infoFrame(W - kInfoIconSide, (bandHeight - kInfoIconSide) / 2, kInfoIconSide, kInfoIconSide), band);
    infoIcon(ImageNames::LinkDivider,
             infoFrame(W - kInfoIconSide - 1, (bandHeight - kInfoDividerHeight) / 2, 1, kInfoDividerHeight), band);
}

qreal infoAddressBandHeight(const StoreInfoModel &store)
{
    // One extra point for the 1px line at the top of the band, which is why the address text
    // starts at y 1.
    return store.addressHeight() + 1;
}

} // namespace

StoreInfoCell::StoreInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : RebuiltCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("storeInfoCell"));
}

StoreInfoCell *StoreInfoCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<StoreInfoCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

qreal StoreInfoCell::heightForStore(const StoreInfoModel &store)
{
    // The order matches build: two titled bands of 48.5, the address band, then phone and hours at
    // 33.5 each. For an addressHeight of 40 that gives 97 + 41 + 67 = 205.
    return 2 * (kInfoGap + kInfoTitleHeight) + infoAddressBandHeight(store) + 2 * (kInfoLineHeight + 1);
}

void StoreInfoCell::setData(const StoreInfoModel &store)
{
    m_myData = store;
    rebuild();
}

void StoreInfoCell::build(QWidget *holder)
{
    const qreal W = Screen::width();
    qreal top = 0;

    auto *store = infoBand<QWidget>(holder, top, kInfoGap + kInfoTitleHeight, QStringLiteral("storeBand"));
    // The store title may take nearly the full width, while the ratings title stops at 200 to
    // leave room for "查看更多" and the arrow.
    titledBand(store, QStringLiteral("商家信息"), W - 10);
    top += kInfoGap + kInfoTitleHeight;

    const qreal addressHeight = infoAddressBandHeight(m_myData);
    auto *address = infoBand<TransparentButton>(holder, top, addressHeight, QStringLiteral("addressBand"));
    (void)ControlUtil::lineView1pxWithFrame(infoFrame(8, 0, W - 8, 1), address);
    m_addressLabel = infoText(m_myData.address(), Theme::systemFont(14), Theme::textDark(),
                              infoFrame(15, 1, W - 50.5, m_myData.addressHeight()), Qt::AlignLeft | Qt::AlignVCenter, address);
    m_addressLabel->setWordWrap(true);
    trailingInfoIcon(address, ImageNames::NavigateIcon, addressHeight);
    m_addressBand = address;
    // The connection belongs to this band, so the next rebuild drops it together with the band.
    connect(address, &TransparentButton::clicked, this, &StoreInfoCell::addressAction);
    top += addressHeight;

    auto *phone = infoBand<TransparentButton>(holder, top, kInfoLineHeight + 1, QStringLiteral("phoneBand"));
    (void)ControlUtil::lineView1pxWithFrame(infoFrame(8, 0, W - 8, 1), phone);
    m_phoneLabel = infoText(QStringLiteral("联系电话:%1").arg(m_myData.phone()), Theme::systemFont(14), Theme::textDark(),
                            infoFrame(15, 1, W - 15, kInfoLineHeight), Qt::AlignLeft | Qt::AlignVCenter, phone);
    trailingInfoIcon(phone, ImageNames::PhoneIcon, kInfoLineHeight + 1);
    m_phoneBand = phone;
    connect(phone, &TransparentButton::clicked, this, &StoreInfoCell::call);
    top += kInfoLineHeight + 1;

    auto *hours = infoBand<QWidget>(holder, top, kInfoLineHeight + 1, QStringLiteral("hoursBand"));
    (void)ControlUtil::lineView1pxWithFrame(infoFrame(8, 0, W - 8, 1), hours);
    m_timeLabel = infoText(QStringLiteral("营业时间:%1").arg(m_myData.time()), Theme::systemFont(14), Theme::textDark(),
                           infoFrame(15, 0, W - 15, kInfoLineHeight), Qt::AlignLeft | Qt::AlignVCenter, hours);
    top += kInfoLineHeight + 1;

    // The ratings band is a button over its whole height, grey gap included, so any tap on it asks
    // for ratings.
    auto *ratings = infoBand<TransparentButton>(holder, top, kInfoGap + kInfoTitleHeight, QStringLiteral("ratingsBand"));
    titledBand(ratings, QStringLiteral("用户评价"), 200);
    // The 42.5-point arrow sits at the right edge below the gap, and the 100-wide "查看更多" is
    // right-aligned directly to its left.
    infoIcon(ImageNames::MoreArrow, infoFrame(W - kInfoArrowSide, kInfoGap, kInfoArrowSide, kInfoArrowSide), ratings);
    infoText(QStringLiteral("查看更多"), Theme::systemFont(14), Theme::lightGray(),
             infoFrame(W - kInfoArrowSide - kInfoMoreWidth, kInfoGap, kInfoMoreWidth, kInfoTitleHeight),
             Qt::AlignRight | Qt::AlignVCenter, ratings);
    m_ratingsBand = ratings;
    connect(ratings, &TransparentButton::clicked, this, &StoreInfoCell::seeMoreAction);
}

void StoreInfoCell::addressAction()
{
    const std::optional<QString> &longitude = m_myData.longitude();
    const std::optional<QString> &latitude = m_myData.latitude();
    // Both coordinates must be present and pass isNonEmptyValue; if either one fails, only the HUD
    // message appears and no signal is emitted.
    if (!longitude || !latitude || !isNonEmptyValue(*longitude) || !isNonEmptyValue(*latitude)) {
        Hud::showText(QStringLiteral("位置信息错误"));
        return;
    }
    emit mapAsked(m_myData);
}

void StoreInfoCell::call()
{
    // Without a number nothing goes to the call facility, as on the store and deal pages.
    if (!isNonEmptyValue(m_myData.phone())) {
        Hud::showText(QStringLiteral("该商家暂未提供电话"));
        return;
    }
    // The number goes through Telephone::telUrl before the shared call facility opens it.
    Telephone::shared().openUrl(Telephone::telUrl(m_myData.phone()));
}

void StoreInfoCell::seeMoreAction()
{
    // Only the store's id is sent, whereas mapAsked carries the whole store.
    emit ratingsAsked(m_myData.storeId());
}

#include "stores/StoreInfoCell.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "core/ViewAdditional.h"
#include "discovery/MapViewController.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Telephone.h"
#include "stores/TransparentButton.h"
#include "stores/UserCommitViewController.h"

#include <QLabel>

namespace {

constexpr qreal kGap = 6;
constexpr qreal kTitleHeight = 42.5;
constexpr qreal kLineHeight = 32.5;
constexpr qreal kIcon = 32.5;
constexpr qreal kDividerHeight = 22.5;
constexpr qreal kArrow = 42.5;
constexpr qreal kMoreWidth = 100;

// Each edge rounded on its own, so the bands tile the row without gaps.
QRect frameOf(qreal x, qreal y, qreal width, qreal height)
{
    const int left = qRound(x);
    const int top = qRound(y);
    return QRect(left, top, qRound(x + width) - left, qRound(y + height) - top);
}

// A band across the row at `top`.
template <class Band>
Band *band(QWidget *holder, qreal top, qreal height, const QString &objectName)
{
    auto *widget = new Band(holder);
    widget->setObjectName(objectName);
    widget->setGeometry(frameOf(0, top, Screen::width(), height));
    return widget;
}

QLabel *text(const QString &content, const QFont &font, const QColor &color, const QRect &frame, Qt::Alignment alignment,
             QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(content, Qt::transparent, color, font, frame, alignment, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

ImageView *icon(ImageNames::Picture picture, const QRect &frame, QWidget *parent)
{
    auto *image = new ImageView(ImageNames::name(picture), parent);
    image->setGeometry(frame);
    return image;
}

// The grey gap with a title at the top of the first and the last band.
void titled(QWidget *band, const QString &title, qreal titleWidth)
{
    (void)ControlUtil::lineWithFrame(frameOf(0, 0, Screen::width(), kGap), band);
    text(title, Theme::systemFont(17), Theme::textDark(), frameOf(10, kGap, titleWidth, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
         band);
}

// The icon at the right edge of a band with the divider just left of it.
void trailingIcon(QWidget *band, ImageNames::Picture picture, qreal bandHeight)
{
    const qreal W = Screen::width();
    icon(picture, frameOf(W - kIcon, (bandHeight - kIcon) / 2, kIcon, kIcon), band);
    icon(ImageNames::LinkDivider, frameOf(W - kIcon - 1, (bandHeight - kDividerHeight) / 2, 1, kDividerHeight), band);
}

qreal addressBandHeight(const StoreInfoModel &store)
{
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
    return 2 * (kGap + kTitleHeight) + addressBandHeight(store) + 2 * (kLineHeight + 1);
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

    auto *store = band<QWidget>(holder, top, kGap + kTitleHeight, QStringLiteral("storeBand"));
    titled(store, QStringLiteral("商家信息"), W - 10);
    top += kGap + kTitleHeight;

    const qreal addressHeight = addressBandHeight(m_myData);
    auto *address = band<TransparentButton>(holder, top, addressHeight, QStringLiteral("addressBand"));
    (void)ControlUtil::lineView1pxWithFrame(frameOf(8, 0, W - 8, 1), address);
    m_addressLabel = text(m_myData.address(), Theme::systemFont(14), Theme::textDark(), frameOf(15, 1, W - 50.5, m_myData.addressHeight()),
                          Qt::AlignLeft | Qt::AlignVCenter, address);
    m_addressLabel->setWordWrap(true);
    trailingIcon(address, ImageNames::NavigateIcon, addressHeight);
    m_addressBand = address;
    connect(address, &TransparentButton::clicked, this, &StoreInfoCell::addressAction);
    top += addressHeight;

    auto *phone = band<TransparentButton>(holder, top, kLineHeight + 1, QStringLiteral("phoneBand"));
    (void)ControlUtil::lineView1pxWithFrame(frameOf(8, 0, W - 8, 1), phone);
    m_phoneLabel = text(QStringLiteral("联系电话:%1").arg(m_myData.phone()), Theme::systemFont(14), Theme::textDark(),
                        frameOf(15, 1, W - 15, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, phone);
    trailingIcon(phone, ImageNames::PhoneIcon, kLineHeight + 1);
    m_phoneBand = phone;
    connect(phone, &TransparentButton::clicked, this, &StoreInfoCell::call);
    top += kLineHeight + 1;

    auto *hours = band<QWidget>(holder, top, kLineHeight + 1, QStringLiteral("hoursBand"));
    (void)ControlUtil::lineView1pxWithFrame(frameOf(8, 0, W - 8, 1), hours);
    m_timeLabel = text(QStringLiteral("营业时间:%1").arg(m_myData.time()), Theme::systemFont(14), Theme::textDark(),
                       frameOf(15, 0, W - 15, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, hours);
    top += kLineHeight + 1;

    auto *ratings = band<TransparentButton>(holder, top, kGap + kTitleHeight, QStringLiteral("ratingsBand"));
    titled(ratings, QStringLiteral("用户评价"), 200);
    icon(ImageNames::MoreArrow, frameOf(W - kArrow, kGap, kArrow, kArrow), ratings);
    text(QStringLiteral("查看更多"), Theme::systemFont(14), Theme::lightGray(), frameOf(W - kArrow - kMoreWidth, kGap, kMoreWidth, kTitleHeight),
         Qt::AlignRight | Qt::AlignVCenter, ratings);
    m_ratingsBand = ratings;
    connect(ratings, &TransparentButton::clicked, this, &StoreInfoCell::seeMoreAction);
}

void StoreInfoCell::addressAction()
{
    const std::optional<QString> &longitude = m_myData.longitude();
    const std::optional<QString> &latitude = m_myData.latitude();
    if (!longitude || !latitude || !isNonEmptyValue(*longitude) || !isNonEmptyValue(*latitude)) {
        Hud::showText(QStringLiteral("位置信息错误"));
        return;
    }
    ViewController *owner = ViewAdditional::viewController(this);
    if (NavigationController *navigation = owner ? owner->navigationController() : nullptr)
        navigation->pushViewController(new MapViewController(m_myData), true);
}

void StoreInfoCell::call()
{
    // Without a number nothing goes to the call facility, as on the store and deal pages.
    if (!isNonEmptyValue(m_myData.phone())) {
        Hud::showText(QStringLiteral("该商家暂未提供电话"));
        return;
    }
    Telephone::shared().openUrl(Telephone::telUrl(m_myData.phone()));
}

void StoreInfoCell::seeMoreAction()
{
    ViewController *owner = ViewAdditional::viewController(this);
    if (NavigationController *navigation = owner ? owner->navigationController() : nullptr)
        navigation->pushViewController(new UserCommitViewController(m_myData.storeId()), true);
}

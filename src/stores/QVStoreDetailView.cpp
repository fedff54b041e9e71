/*
 * Builds a store header from the screen width W, with the picture taking P = 232·W/375 and fixed
 * rows below: a name and per-person price, the hours, an address button next to a call button, and
 * a pay-at-store row. setData keeps a copy of the StoreInfoModel and fills the texts and picture.
 * Each tap handler reads that copy and does nothing while clearData has reset it. Picture, address
 * and pay taps emit signals for the owning page, while the call button dials itself; a missing
 * location or phone shows a hud message instead.
 */
#include "stores/QVStoreDetailView.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/Telephone.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Flat, focusless button with the theme's flat style; callers then add text, icon or child views.
QPushButton *plainButton(const QString &name, const QRect &frame, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    Theme::styleFlatButton(button);
    return button;
}

// A label or picture inside a button: the button takes the touch.
template <class W>
W *passThrough(W *widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

QVStoreDetailView::QVStoreDetailView(QWidget *parent)
    : QWidget(parent)
    , m_storeNameConstraint(269.0 * Screen::width() / 375)
{
    setObjectName(QStringLiteral("headerView"));
    // Inside a list the widgets would fill from the list's base colour; the lines and bands
    // here fill from their own.
    setBackgroundRole(QPalette::Window);

    const int W = Screen::width();
    // Example: W = 375 → P = 232; W = 414 → int(256.09) = 256.
    const int P = int(232.0 * W / 375);
    // The header height is fixed by the width alone and does not depend on the data: 194 + 232 =
    // 426 at W = 375.
    resize(W, headerHeight(W));

    m_headerImageView = new ImageView(this);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setGeometry(0, 0, W, P);
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headerImageView->setImageNamed(ImageNames::name(ImageNames::WidePlaceholder));
    m_headerImageView->setUserInteractionEnabled(true);
    // Tapping the picture does the same as the count button: it asks for the album.
    connect(m_headerImageView, &ImageView::tapped, this, &QVStoreDetailView::imageNumAction);

    // Sits in the bottom-right corner of the picture, 12 px from the right edge and 10 px above
    // its bottom.
    m_imageNumBtn = plainButton(QStringLiteral("imageNumBtn"), QRect(W - 62, P - 32, 50, 22), this);
    m_imageNumBtn->setFont(Theme::systemFont(12));
    Theme::styleFilledButton(m_imageNumBtn, Theme::pictureCount(), 11);
    connect(m_imageNumBtn, &QPushButton::clicked, this, &QVStoreDetailView::imageNumAction);

    m_productNameLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::boldSystemFont(18),
                                                QRect(12, P + 12, int(m_storeNameConstraint), 24), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    m_perPriceLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::highlight(), Theme::systemFont(15),
                                             QRect(W - 102, P + 12, 90, 24), Qt::AlignRight | Qt::AlignVCenter, this);
    m_perPriceLabel->setObjectName(QStringLiteral("perPriceLabel"));
    m_openTimeLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), Theme::systemFont(13),
                                             QRect(12, P + 42, W - 24, 20), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_openTimeLabel->setObjectName(QStringLiteral("openTimeLabel"));
    (void)ControlUtil::lineView1pxWithFrame(QRect(0, P + 70, W, 1), this);

    // Spans the width minus 61 px, which holds the 1 px divider and the 60 px call button.
    m_addressBtn = plainButton(QStringLiteral("addressBtn"), QRect(0, P + 71, W - 61, 54), this);
    auto *pin = passThrough(new ImageView(ImageNames::name(ImageNames::Location), m_addressBtn));
    pin->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    pin->setGeometry(12, 18, 16, 18);
    // Starts at 36 px, after the 16 px pin at x = 12, and ends 44 px short of the button's right
    // edge; word wrap lets long addresses use two lines in the 54 px height.
    m_addressLabel = passThrough(ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(14),
                                                        QRect(36, 0, W - 61 - 44, 54), Qt::AlignLeft | Qt::AlignVCenter, m_addressBtn));
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setWordWrap(true);
    connect(m_addressBtn, &QPushButton::clicked, this, &QVStoreDetailView::addressAction);
    (void)ControlUtil::lineView1pxWithFrame(QRect(W - 61, P + 82, 1, 32), this);

    m_phoneBtn = plainButton(QStringLiteral("phoneBtn"), QRect(W - 60, P + 71, 60, 54), this);
    m_phoneBtn->setIcon(Images::named(ImageNames::StorePhone));
    m_phoneBtn->setIconSize(QSize(24, 24));
    connect(m_phoneBtn, &QPushButton::clicked, this, &QVStoreDetailView::callTelAction);

    (void)ControlUtil::lineWithFrame(QRect(0, P + 125, W, 10), this);
    m_youhuiPayBtn = plainButton(QStringLiteral("youhuiPayBtn"), QRect(0, P + 135, W, 50), this);
    auto *payIcon = passThrough(new ImageView(ImageNames::name(ImageNames::PayAtStore), m_youhuiPayBtn));
    payIcon->setGeometry(12, 11, 28, 28);
    auto *payTitle = passThrough(ControlUtil::lableView(QStringLiteral("优惠买单"), Qt::transparent, Theme::textDark(),
                                                        Theme::systemFont(15), QRect(50, 0, 120, 50), Qt::AlignLeft | Qt::AlignVCenter,
                                                        m_youhuiPayBtn));
    payTitle->setObjectName(QStringLiteral("youhuiPayTitle"));
    auto *payHint = passThrough(ControlUtil::lableView(QStringLiteral("到店消费，在线付款"), Qt::transparent, Theme::textGrey(),
                                                       Theme::systemFont(13), QRect(W - 190, 0, 160, 50), Qt::AlignRight | Qt::AlignVCenter,
                                                       m_youhuiPayBtn));
    payHint->setObjectName(QStringLiteral("youhuiPayHint"));
    auto *arrow = passThrough(new ImageView(ImageNames::name(ImageNames::RowArrow), m_youhuiPayBtn));
    arrow->setGeometry(W - 22, 18, 8, 13);
    connect(m_youhuiPayBtn, &QPushButton::clicked, this, &QVStoreDetailView::youhuiPayAction);
    (void)ControlUtil::lineWithFrame(QRect(0, P + 185, W, headerHeight(W) - P - 185), this);
}

int QVStoreDetailView::headerHeight(int width)
{
    // Below the picture: 71 (name, hours, line) + 54 (address) + 10 (band) + 50 (pay row) = 185,
    // plus a 9 px closing band, which is what the last band in the constructor fills (194 − 185).
    return 194 + int(232.0 * width / 375);
}

void QVStoreDetailView::setData(const StoreInfoModel &storeInfo)
{
    m_storeInfo = storeInfo;
    const QStringList &pictures = storeInfo.imgURLList();
    const QString placeholder = ImageNames::name(ImageNames::WidePlaceholder);
    if (!pictures.isEmpty())
        m_headerImageView->setImageWithUrl(pictures.first(), placeholder);
    else
        m_headerImageView->setImageNamed(placeholder);
    // Recomputed from the current screen width on each fill.
    m_storeNameConstraint = 269.0 * Screen::width() / 375;
    m_productNameLabel->setText(storeInfo.storeName());
    m_addressLabel->setText(storeInfo.address());
    m_openTimeLabel->setText(QStringLiteral("营业时间: %1").arg(storeInfo.time()));
    m_perPriceLabel->setText(QStringLiteral("人均¥%1").arg(storeInfo.price()));
    // Counts all picture URLs, so a store without pictures shows "0张" over the placeholder.
    m_imageNumBtn->setText(QStringLiteral("%1张").arg(pictures.size()));
}

void QVStoreDetailView::paintEvent(QPaintEvent *)
{
    // Paints the whole header white on every paint, under the child widgets.
    QPainter(this).fillRect(rect(), Qt::white);
}

void QVStoreDetailView::clearData()
{
    // Only the record is dropped; the texts and picture stay on screen, while the tap handlers
    // stop acting.
    m_storeInfo.reset();
}

void QVStoreDetailView::imageNumAction()
{
    if (!m_storeInfo)
        return;
    emit albumAsked(m_storeInfo->imgURLList());
}

void QVStoreDetailView::addressAction()
{
    if (!m_storeInfo)
        return;
    const std::optional<QString> &longitude = m_storeInfo->longitude();
    const std::optional<QString> &latitude = m_storeInfo->latitude();
    // The map opens only when both coordinates are present and non-empty; otherwise a hud says the
    // location is wrong.
    if (longitude && latitude && isNonEmptyValue(*longitude) && isNonEmptyValue(*latitude))
        emit mapAsked(*m_storeInfo);
    else
        Hud::showText(QStringLiteral("位置信息错误"));
}

void QVStoreDetailView::callTelAction()
{
    if (!m_storeInfo)
        return;
    // An empty phone shows a hud instead of dialing.
    if (isNonEmptyValue(m_storeInfo->phone()))
        Telephone::shared().openUrl(Telephone::telUrl(m_storeInfo->phone()));
    else
        Hud::showText(QStringLiteral("该商家暂未提供电话"));
}

void QVStoreDetailView::youhuiPayAction()
{
    // Passes the held copy, so the pay page gets the store as last filled here.
    if (m_storeInfo)
        emit payAtStoreAsked(*m_storeInfo);
}

/*
 * Shows one order as a white row: a grey gap on top, a picture, four text lines, a state label and
 * one action button. A tap on that button becomes a refund or rating signal. setData stores the
 * order, fills the texts, picks the button's title, colour and enabled state from the order
 * status, and lays out again. rightBtnAction reads the same stored order, so the button acts on
 * the order last set. Layout is also recomputed on each resize.
 */
#include "orders/QVMyOrderTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kGap = 10;
constexpr int kPictureWidth = 90;
constexpr int kPictureHeight = 68;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 30;

// An empty label of one of the row's texts.
QLabel *plainLabel(const QColor &colour, int points, Qt::Alignment alignment, QWidget *parent)
{
    // Used for all five text labels. It is unnamed, so each caller sets the object name.
    return ControlUtil::lableView(QString(), Qt::transparent, colour, Theme::systemFont(points), QRect(), alignment, parent);
}

} // namespace

QVMyOrderTableViewCell::QVMyOrderTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("myOrderCell"));
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    // The grey gap on top parts this order from the one above.
    m_gapView = ControlUtil::lineWithFrame(QRect(0, 0, Screen::width(), kGap), content);
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headerImageView->setCornerRadius(3);
    m_productNameLabel = plainLabel(Theme::textDark(), 16, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    m_orderIdLabel = plainLabel(Theme::textGrey(), 13, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_orderIdLabel->setObjectName(QStringLiteral("orderIdLabel"));
    m_totalFeeLabel = plainLabel(Theme::textGrey(), 13, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_totalFeeLabel->setObjectName(QStringLiteral("totalFeeLabel"));
    m_numberLabel = plainLabel(Theme::textGrey(), 13, Qt::AlignLeft | Qt::AlignVCenter, content);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_statusLabel = plainLabel(Theme::barOrange(), 14, Qt::AlignRight | Qt::AlignVCenter, content);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
    m_rightBtn = new QPushButton(content);
    m_rightBtn->setObjectName(QStringLiteral("rightBtn"));
    m_rightBtn->setFont(Theme::systemFont(14));
    m_rightBtn->setCursor(Qt::PointingHandCursor);
    // The red outline is the look before any order is set.
    styleButton(Theme::orderActionRed());
    // The lambda calls rightBtnAction at tap time, which reads m_orderInfo then, so a reused row
    // acts on the order it shows now.
    connect(m_rightBtn, &QPushButton::clicked, this, [this] { rightBtnAction(); });
    resize(Screen::width(), kRowHeight);
}

QVMyOrderTableViewCell *QVMyOrderTableViewCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<QVMyOrderTableViewCell>(kIdentifier);
}

void QVMyOrderTableViewCell::styleButton(const QColor &colour)
{
    // Corner radius 3 and a one-point border in the title's colour, drawn inside the bounds.
    Theme::styleOutlineButton(m_rightBtn, colour, 3);
}

void QVMyOrderTableViewCell::setData(const OrderInfoModel &order)
{
    m_orderInfo = order;
    m_headerImageView->setImageWithUrl(order.imageURL(), ImageNames::name(ImageNames::RowPlaceholder));
    m_productNameLabel->setText(order.orderName());
    m_orderIdLabel->setText(QStringLiteral("订单号:%1").arg(order.orderId()));
    m_totalFeeLabel->setText(QStringLiteral("总价:¥%1").arg(order.price()));
    m_numberLabel->setText(QStringLiteral("数量:%1").arg(order.number()));
    // The label is hidden only for the exact text "0"; an empty or other quantity text still
    // shows.
    m_numberLabel->setHidden(order.number() == QLatin1String("0"));

    // It is re-enabled first because a reused row may still be disabled from an earlier Refunded
    // or Done order.
    m_rightBtn->setEnabled(true);
    // Each case sets its own title and colour, so a reused row never keeps the previous order's
    // button.
    switch (order.orderStatus()) {
    case OrderStatus::Paid:
        m_statusLabel->setText(QStringLiteral("待使用"));
        m_rightBtn->setText(QStringLiteral("退款"));
        styleButton(Theme::orderActionRed());
        break;
    case OrderStatus::Used:
        m_statusLabel->setText(QStringLiteral("待评价"));
        m_rightBtn->setText(QStringLiteral("评价"));
        styleButton(Theme::orderActionRed());
        break;
    case OrderStatus::Refunded:
        // Refunded and Done share the state text "已完成"; only the button title tells them apart.
        m_statusLabel->setText(QStringLiteral("已完成"));
        m_rightBtn->setText(QStringLiteral("已退款"));
        styleButton(Theme::orderDoneGrey());
        m_rightBtn->setEnabled(false);
        break;
    case OrderStatus::Done:
        m_statusLabel->setText(QStringLiteral("已完成"));
        m_rightBtn->setText(QStringLiteral("已完成"));
        styleButton(Theme::orderDoneGrey());
        m_rightBtn->setEnabled(false);
        break;
    }
    layoutSubviews();
}

void QVMyOrderTableViewCell::rightBtnAction()
{
    switch (m_orderInfo.orderStatus()) {
    case OrderStatus::Paid:
        // This only signals; any confirmation is up to the screen that listens.
        emit refundAsked(m_orderInfo.orderId());
        break;
    case OrderStatus::Used:
        emit ratingAsked(m_orderInfo.orderId(), m_orderInfo.storeName());
        break;
    case OrderStatus::Refunded:
    // These buttons are disabled in setData, so a tap can't normally reach here.
    case OrderStatus::Done:
        break;
    }
}

void QVMyOrderTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void QVMyOrderTableViewCell::layoutSubviews()
{
    // Before the first show, a zero size falls back to the screen width and kRowHeight.
    const int w = width() > 0 ? width() : Screen::width();
    const int h = height() > 0 ? height() : kRowHeight;
    ControlUtil::resetLineView(m_gapView, QRect(0, 0, w, kGap));
    // The top is 10 + 12 = 22. The picture spans x 12 to 102, and texts start at x = 12 + 90 + 12
    // = 114.
    const int top = kGap + 12;
    m_headerImageView->setGeometry(12, top, kPictureWidth, kPictureHeight);
    const int x = 12 + kPictureWidth + 12;
    m_statusLabel->setGeometry(w - 72, top, 60, 22);
    // At w = 375 the name is 375 - 114 - 80 = 181 wide and ends at 295. That is 8 points before
    // the state label at 375 - 72 = 303.
    m_productNameLabel->setGeometry(x, top, w - x - 80, 22);
    m_orderIdLabel->setGeometry(x, top + 26, w - x - 12, 18);
    m_totalFeeLabel->setGeometry(x, top + 47, w - x - 12, 18);
    // The quantity line spans y 90 to 108, within the picture's 22 to 90 band plus 18.
    m_numberLabel->setGeometry(x, top + 68, w - x - 12, 18);
    // With h = 181, lineY = 181 - 30 - 24 = 127. The button spans 139 to 169, 12 points below the
    // line and 12 above the bottom.
    const int lineY = h - kButtonHeight - 24;
    ControlUtil::reset1pxLineView(m_lineView, QRect(12, lineY, w - 12, 1));
    m_rightBtn->setGeometry(w - kButtonWidth - 12, lineY + 12, kButtonWidth, kButtonHeight);
}

/*
 * Builds one order's detail page from the header of OrderDetailViewController plus an order block
 * and a rating row, and fills them from the order the base class holds. viewDidLoad builds
 * everything and hides both blocks. viewDidAppear asks for the order each time the page appears.
 * refreshView shows the order block and shows the rating row only for an unrated order. The store
 * header pushes the store page, and the rating row pushes the rating form.
 */
#include "orders/QVMyStoreOrderDetailViewController.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "stores/GradeStoreViewController.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLabel>
#include <QPushButton>

QVMyStoreOrderDetailViewController::QVMyStoreOrderDetailViewController(QObject *parent)
    : OrderDetailViewController(parent)
{
}

void QVMyStoreOrderDetailViewController::viewDidLoad()
{
    OrderDetailViewController::viewDidLoad();
    build();
    // The header picture and arrow are hidden too, so nothing of an order shows before the first
    // answer.
    for (QWidget *part : std::initializer_list<QWidget *>{headerImageView(), m_oderInfoLabel, m_fengeView, m_fenge2View,
                                                          headerArrow(), m_gotoCommentBtn, m_gotoCommentLabel,
                                                          m_gotoCommentRight})
        part->hide();
    // The row's white band goes with its parts.
    m_gotoCommentBtn->parentWidget()->hide();
}

void QVMyStoreOrderDetailViewController::viewDidAppear(bool animated)
{
    OrderDetailViewController::viewDidAppear(animated);
    // Asking on every appearance re-reads the star after a return from the rating form, which can
    // hide the rating row.
    orderDetailNet();
}

void QVMyStoreOrderDetailViewController::build()
{
    const int W = Screen::width();
    QWidget *root = view();

    // The store: a tap on its block opens the store page.
    buildHeader(root, QStringLiteral("rightArrowView"), QStringLiteral("gotoProductDetailBtn"));
    // headerButton exists only after buildHeader, so this connect must follow it.
    connect(headerButton(), &QPushButton::clicked, this, [this] { gotoProductDetailAction(); });

    // The order.
    QWidget *info = whiteBlock(QRect(0, 110, W, 136), root);
    m_oderInfoLabel = plainText(Theme::textDark(), 15, QRect(15, 0, W - 30, 40), info);
    m_oderInfoLabel->setObjectName(QStringLiteral("oderInfoLabel"));
    m_oderInfoLabel->setText(QStringLiteral("订单信息"));
    m_fengeView = ControlUtil::lineView1pxWithFrame(QRect(15, 40, W - 15, 1), info);
    m_orderIdLabel = plainText(Theme::textMid(), 14, QRect(15, 44, W - 30, 30), info);
    m_orderIdLabel->setObjectName(QStringLiteral("orderIdLabel"));
    m_phoneLabel = plainText(Theme::textMid(), 14, QRect(15, 74, W - 30, 30), info);
    m_phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    m_payTimeLabel = plainText(Theme::textMid(), 14, QRect(15, 104, W - 30, 30), info);
    m_payTimeLabel->setObjectName(QStringLiteral("payTimeLabel"));
    m_fenge2View = ControlUtil::lineView1pxWithFrame(QRect(0, 135, W, 1), info);

    // The rating row, while the order is not rated.
    QWidget *rating = whiteBlock(QRect(0, 256, W, 44), root);
    m_gotoCommentLabel = plainText(Theme::textDark(), 15, QRect(15, 0, W - 60, 44), rating);
    m_gotoCommentLabel->setObjectName(QStringLiteral("gotoCommentLabel"));
    m_gotoCommentLabel->setText(QStringLiteral("评价一下"));
    m_gotoCommentRight = ControlUtil::imageView(ImageNames::name(ImageNames::RowArrow), QRect(W - 24, 14, 10, 16), rating);
    m_gotoCommentRight->setObjectName(QStringLiteral("gotoCommentRight"));
    // The button is created last and covers the whole row, so it lies above the label and arrow
    // and takes the tap.
    m_gotoCommentBtn = blockButton(QRect(0, 0, W, 44), rating);
    m_gotoCommentBtn->setObjectName(QStringLiteral("gotoCommentBtn"));
    connect(m_gotoCommentBtn, &QPushButton::clicked, this, [this] { gotoCommentAction(); });
    rating->setObjectName(QStringLiteral("gotoCommentRow"));
}

void QVMyStoreOrderDetailViewController::refreshView()
{
    // Before viewDidLoad the parts do not exist, so there is nothing to fill.
    if (!headerImageView())
        return;
    for (QWidget *part : std::initializer_list<QWidget *>{headerImageView(), m_oderInfoLabel, m_fengeView, m_fenge2View, headerArrow()})
        part->show();
    // With no order held, every field is read from a default model.
    const OrderInfoModel order = orderInfo().value_or(OrderInfoModel());
    // The row shows only when an order is held and its star text is exactly "0". No order, or any
    // other star text, hides it.
    const bool unrated = orderInfo() && order.star() == QLatin1String("0");
    for (QWidget *part : std::initializer_list<QWidget *>{m_gotoCommentBtn, m_gotoCommentLabel, m_gotoCommentRight})
        part->setVisible(unrated);
    // The parent is the rating row's white block, hidden with its parts.
    if (QWidget *row = m_gotoCommentBtn->parentWidget())
        row->setVisible(unrated);
    showHeader(order, QStringLiteral("￥%1").arg(order.price()));
    // The id comes from the page, set by the opener, not from the answer.
    m_orderIdLabel->setText(QStringLiteral("订单号:%1").arg(orderId()));
    m_phoneLabel->setText(QStringLiteral("手机号码:%1").arg(order.phone()));
    m_payTimeLabel->setText(QStringLiteral("付款时间:%1").arg(order.time()));
}

void QVMyStoreOrderDetailViewController::gotoProductDetailAction()
{
    const std::optional<OrderInfoModel> &order = orderInfo();
    // A missing order, an empty store id or no navigation controller opens nothing.
    if (!order || !isNonEmptyValue(order->storeId()) || !navigationController())
        return;
    navigationController()->pushViewController(new QVRStoreDetailViewController(order->storeId(), order->storeName()), true);
}

void QVMyStoreOrderDetailViewController::gotoCommentAction()
{
    const std::optional<OrderInfoModel> &order = orderInfo();
    // The rating form is keyed by the answer's order id, so it waits for a held order with a
    // non-empty id.
    if (!order || !isNonEmptyValue(order->orderId()) || !navigationController())
        return;
    navigationController()->pushViewController(new GradeStoreViewController(order->orderId(), order->storeName()), true);
}

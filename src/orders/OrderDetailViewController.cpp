/*
 * Holds what the order-detail pages share: the grey page, the request for one order by its id, and
 * helpers that make white blocks, plain labels and look-less overlay buttons. buildHeader lays out
 * the 100-high header block and keeps pointers to its parts, which showHeader later fills.
 * showHeader does nothing until buildHeader has run. Every answer to orderDetailNet calls the
 * subclass's refreshView, whether the answer was correct or not.
 */
#include "orders/OrderDetailViewController.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

OrderDetailViewController::OrderDetailViewController(QObject *parent)
    : BaseViewController(parent)
{
    // The title is set here and again when the view loads.
    setTitle(QStringLiteral("订单详情"));
}

void OrderDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("订单详情"));
    // The blocks stand apart on the grey page, as on every page of the client.
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Theme::background());
    root->setPalette(palette);
}

void OrderDetailViewController::orderDetailNet()
{
    // The request uses m_orderId as it stands now, so the opener must set the id before this call.
    m_orderDetailNetApi.start(this, new OrderDetailNetApi(m_orderId),
                              BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole | BaseNetApi::NoNetworkRole,
                              [this](OrderDetailNetApi *request) {
                                  // A refused answer keeps the order held before, and refreshView
                                  // then redraws that order.
                                  if (request->isCorrectResult())
                                      m_orderInfo = request->getOrderDetail();
                                  refreshView();
                              });
}

OrderDetailNetApi *OrderDetailViewController::orderDetailNetApi() const
{
    return m_orderDetailNetApi.get();
}

QLabel *OrderDetailViewController::plainText(const QColor &colour, int points, const QRect &frame, QWidget *parent)
{
    return ControlUtil::lableView(QString(), Qt::transparent, colour, Theme::systemFont(points), frame,
                                  Qt::AlignLeft | Qt::AlignVCenter, parent);
}

QWidget *OrderDetailViewController::whiteBlock(const QRect &frame, QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setGeometry(frame);
    block->setAutoFillBackground(true);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Window, Qt::white);
    block->setPalette(palette);
    return block;
}

QPushButton *OrderDetailViewController::blockButton(const QRect &frame, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setGeometry(frame);
    Theme::styleFlatButton(button);
    return button;
}

void OrderDetailViewController::buildHeader(QWidget *parent, const QString &arrowName, const QString &buttonName)
{
    const int W = Screen::width();
    // The picture is 100 by 76 at inset 12, and the text starts at x 124, 36 short of the right
    // edge. For a width of 375, the labels end at 339 and the arrow spans 351 to 361.
    QWidget *block = whiteBlock(QRect(0, 0, W, 100), parent);
    m_headerImageView = new ImageView(block);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headerImageView->setCornerRadius(3);
    m_headerImageView->setGeometry(12, 12, 100, 76);
    m_productNameLabel = plainText(Theme::textDark(), 16, QRect(124, 16, W - 160, 24), block);
    m_productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    m_priceLabel = plainText(Theme::highlight(), 15, QRect(124, 60, W - 160, 22), block);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_headerArrow = ControlUtil::imageView(ImageNames::name(ImageNames::RowArrow), QRect(W - 24, 42, 10, 16), block);
    m_headerArrow->setObjectName(arrowName);
    // The button is made last, so it lies above its siblings and takes taps anywhere on the block.
    m_headerButton = blockButton(QRect(0, 0, W, 100), block);
    m_headerButton->setObjectName(buttonName);
}

void OrderDetailViewController::showHeader(const OrderInfoModel &order, const QString &price)
{
    // This guard returns before buildHeader has made the header's parts.
    if (!m_headerImageView)
        return;
    // The row placeholder image name is passed with the image's URL as its fallback.
    m_headerImageView->setImageWithUrl(order.imageURL(), ImageNames::name(ImageNames::RowPlaceholder));
    m_productNameLabel->setText(order.name());
    m_priceLabel->setText(price);
}

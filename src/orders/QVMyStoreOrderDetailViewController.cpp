#include "orders/QVMyStoreOrderDetailViewController.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "net/OrderDetailNetApi.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "stores/GradeStoreViewController.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Server texts are shown as sent, never read as markup.
QLabel *storeOrderText(const QColor &colour, int points, const QRect &frame, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, colour, Theme::systemFont(points), frame,
                                           Qt::AlignLeft | Qt::AlignVCenter, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *storeOrderBlock(const QRect &frame, QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setGeometry(frame);
    block->setAutoFillBackground(true);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Window, Qt::white);
    block->setPalette(palette);
    return block;
}

QPushButton *storeOrderRowButton(const QRect &frame, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setGeometry(frame);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    return button;
}

} // namespace

QVMyStoreOrderDetailViewController::QVMyStoreOrderDetailViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("订单详情"));
}

QVMyStoreOrderDetailViewController::~QVMyStoreOrderDetailViewController()
{
    if (m_orderDetailNetApi)
        m_orderDetailNetApi->stop();
}

void QVMyStoreOrderDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("订单详情"));
    build();
    for (QWidget *part : std::initializer_list<QWidget *>{m_headerImageView, m_oderInfoLabel, m_fengeView, m_fenge2View,
                                                          m_rightArrowView, m_gotoCommentBtn, m_gotoCommentLabel,
                                                          m_gotoCommentRight})
        part->hide();
    // The row's white band goes with its parts.
    m_gotoCommentBtn->parentWidget()->hide();
}

void QVMyStoreOrderDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    orderDetailNet();
}

void QVMyStoreOrderDetailViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent && m_orderDetailNetApi)
        m_orderDetailNetApi->stop();
}

void QVMyStoreOrderDetailViewController::build()
{
    const int W = Screen::width();
    QWidget *root = view();

    // The store: a tap on its block opens the store page.
    QWidget *store = storeOrderBlock(QRect(0, 0, W, 100), root);
    m_headerImageView = new ImageView(store);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headerImageView->setCornerRadius(3);
    m_headerImageView->setGeometry(12, 12, 100, 76);
    m_productNameLabel = storeOrderText(Theme::textDark(), 16, QRect(124, 16, W - 160, 24), store);
    m_productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    m_priceLabel = storeOrderText(Theme::highlight(), 15, QRect(124, 60, W - 160, 22), store);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_rightArrowView = ControlUtil::imageView(ImageNames::name(ImageNames::RowArrow), QRect(W - 24, 42, 10, 16), store);
    m_rightArrowView->setObjectName(QStringLiteral("rightArrowView"));
    m_gotoProductDetailBtn = storeOrderRowButton(QRect(0, 0, W, 100), store);
    m_gotoProductDetailBtn->setObjectName(QStringLiteral("gotoProductDetailBtn"));
    connect(m_gotoProductDetailBtn, &QPushButton::clicked, this, [this] { gotoProductDetailAction(); });

    // The order.
    QWidget *info = storeOrderBlock(QRect(0, 110, W, 136), root);
    m_oderInfoLabel = storeOrderText(Theme::textDark(), 15, QRect(15, 0, W - 30, 40), info);
    m_oderInfoLabel->setObjectName(QStringLiteral("oderInfoLabel"));
    m_oderInfoLabel->setText(QStringLiteral("订单信息"));
    m_fengeView = ControlUtil::lineView1pxWithFrame(QRect(15, 40, W - 15, 1), info);
    m_orderIdLabel = storeOrderText(Theme::textMid(), 14, QRect(15, 44, W - 30, 30), info);
    m_orderIdLabel->setObjectName(QStringLiteral("orderIdLabel"));
    m_phoneLabel = storeOrderText(Theme::textMid(), 14, QRect(15, 74, W - 30, 30), info);
    m_phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    m_payTimeLabel = storeOrderText(Theme::textMid(), 14, QRect(15, 104, W - 30, 30), info);
    m_payTimeLabel->setObjectName(QStringLiteral("payTimeLabel"));
    m_fenge2View = ControlUtil::lineView1pxWithFrame(QRect(0, 135, W, 1), info);

    // The rating row, while the order is not rated.
    QWidget *rating = storeOrderBlock(QRect(0, 256, W, 44), root);
    m_gotoCommentLabel = storeOrderText(Theme::textDark(), 15, QRect(15, 0, W - 60, 44), rating);
    m_gotoCommentLabel->setObjectName(QStringLiteral("gotoCommentLabel"));
    m_gotoCommentLabel->setText(QStringLiteral("评价一下"));
    m_gotoCommentRight = ControlUtil::imageView(ImageNames::name(ImageNames::RowArrow), QRect(W - 24, 14, 10, 16), rating);
    m_gotoCommentRight->setObjectName(QStringLiteral("gotoCommentRight"));
    m_gotoCommentBtn = storeOrderRowButton(QRect(0, 0, W, 44), rating);
    m_gotoCommentBtn->setObjectName(QStringLiteral("gotoCommentBtn"));
    connect(m_gotoCommentBtn, &QPushButton::clicked, this, [this] { gotoCommentAction(); });
    rating->setObjectName(QStringLiteral("gotoCommentRow"));
}

void QVMyStoreOrderDetailViewController::orderDetailNet()
{
    if (m_orderDetailNetApi)
        m_orderDetailNetApi->discard();
    auto *api = new OrderDetailNetApi(m_orderId, this);
    m_orderDetailNetApi = api;
    api->setNetLoadingDelegate(this);
    api->setSessionDelegate(this);
    api->setNoNetWorkingDelegate(this);
    QPointer<QVMyStoreOrderDetailViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf](BaseNetApi *request) {
            if (!weakSelf)
                return;
            if (request->isCorrectResult())
                weakSelf->m_orderInfo = static_cast<OrderDetailNetApi *>(request)->getOrderDetail();
            weakSelf->refreshView();
        },
        [](BaseNetApi *) {});
}

void QVMyStoreOrderDetailViewController::refreshView()
{
    if (!m_headerImageView)
        return;
    for (QWidget *part : std::initializer_list<QWidget *>{m_headerImageView, m_oderInfoLabel, m_fengeView, m_fenge2View, m_rightArrowView})
        part->show();
    const OrderInfoModel order = m_orderInfo.value_or(OrderInfoModel());
    const bool unrated = m_orderInfo && order.star() == QLatin1String("0");
    for (QWidget *part : std::initializer_list<QWidget *>{m_gotoCommentBtn, m_gotoCommentLabel, m_gotoCommentRight})
        part->setVisible(unrated);
    if (QWidget *row = m_gotoCommentBtn->parentWidget())
        row->setVisible(unrated);
    m_headerImageView->setImageWithUrl(order.imageURL(), ImageNames::name(ImageNames::RowPlaceholder));
    m_productNameLabel->setText(order.name());
    m_priceLabel->setText(QStringLiteral("￥%1").arg(order.price()));
    m_orderIdLabel->setText(QStringLiteral("订单号:%1").arg(m_orderId));
    m_phoneLabel->setText(QStringLiteral("手机号码:%1").arg(order.phone()));
    m_payTimeLabel->setText(QStringLiteral("付款时间:%1").arg(order.time()));
}

void QVMyStoreOrderDetailViewController::gotoProductDetailAction()
{
    if (!m_orderInfo || !isNonEmptyValue(m_orderInfo->storeId()) || !navigationController())
        return;
    navigationController()->pushViewController(new QVRStoreDetailViewController(m_orderInfo->storeId(), m_orderInfo->storeName()),
                                               true);
}

void QVMyStoreOrderDetailViewController::gotoCommentAction()
{
    if (!m_orderInfo || !isNonEmptyValue(m_orderInfo->orderId()) || !navigationController())
        return;
    navigationController()->pushViewController(new GradeStoreViewController(m_orderInfo->orderId(), m_orderInfo->storeName()),
                                               true);
}

OrderDetailNetApi *QVMyStoreOrderDetailViewController::orderDetailNetApi() const
{
    return m_orderDetailNetApi;
}

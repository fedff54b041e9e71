/*
 * A deal-order page built when the view loads: a scroll view with the base class's header block, a
 * code block with its QR picture, five order rows and the wrapped content text, all at fixed tops.
 * After building, it asks for the order through orderDetailNet. refreshView fills every label from
 * the order held, or from an empty model while there is none, and sizes the content text and
 * scroll area to the text's height. A tap on the header opens the deal page.
 */
#include "orders/QVMyActivityOrderDetailViewController.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "orders/OrderCode.h"
#include "platform/NavigationController.h"
#include "platform/QrImage.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "stores/QVActivitiesViewController.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The QR picture is generated at kQrSide, 360, and scaled down to 200 on screen through
// setScaledContents.
constexpr int kQrShown = 200;
// The code block ends at 110 + 272 = 382 and the info block starts 10 lower; the info block ends
// at 592 + 2 = 594 and the content title starts 10 lower, with the text 42 below it.
constexpr int kInfoTop = 392;
constexpr int kContentTitleTop = 604;
constexpr int kContentTop = 646;

} // namespace

QVMyActivityOrderDetailViewController::QVMyActivityOrderDetailViewController(QObject *parent)
    : OrderDetailViewController(parent)
{
}

void QVMyActivityOrderDetailViewController::viewDidLoad()
{
    OrderDetailViewController::viewDidLoad();
    // The build has to come first: refreshView does nothing until m_scrollView exists, then writes
    // to every label the build creates.
    build();
    orderDetailNet();
}

void QVMyActivityOrderDetailViewController::build()
{
    const int W = Screen::width();
    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("orderScrollView"));
    // The height is the screen's less the status bar and 44.
    m_scrollView->setGeometry(0, 0, W, Screen::height() - Screen::statusBarHeight() - 44);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->viewport()->setAutoFillBackground(false);
    QWidget *content = m_scrollView->contentView();

    // The deal: a tap anywhere on its block opens the deal page.
    buildHeader(content, QStringLiteral("productArrow"), QStringLiteral("productDetailBtn"));
    connect(headerButton(), &QPushButton::clicked, this, [this] { gotoProductDetail(); });

    // The code to show at the store, as text and as a QR code.
    QWidget *code = whiteBlock(QRect(0, 110, W, 272), content);
    m_codeLabel = plainText(Theme::textDark(), 17, QRect(15, 0, W - 30, 48), code);
    m_codeLabel->setObjectName(QStringLiteral("codeLabel"));
    ControlUtil::lineView1pxWithFrame(QRect(15, 48, W - 15, 1), code)->setObjectName(QStringLiteral("codeLine"));
    m_qrCodeImageView = new QLabel(code);
    m_qrCodeImageView->setObjectName(QStringLiteral("QRCodeImageView"));
    m_qrCodeImageView->setScaledContents(true);
    // Centred horizontally: (W - 200) / 2 from the left edge.
    m_qrCodeImageView->setGeometry((W - kQrShown) / 2, 60, kQrShown, kQrShown);

    // The order.
    QWidget *info = whiteBlock(QRect(0, kInfoTop, W, 202), content);
    QLabel *infoTitle = plainText(Theme::textDark(), 15, QRect(15, 0, W - 30, 40), info);
    infoTitle->setText(QStringLiteral("订单信息"));
    ControlUtil::lineView1pxWithFrame(QRect(15, 40, W - 15, 1), info)->setObjectName(QStringLiteral("infoLine"));
    // Pointers to the members, so the loop stores each new label in its own field; the rows sit at
    // 46, 76, 106, 136 and 166, and the last ends at 196, inside the 202-high block.
    QLabel **rows[] = {&m_orderIdLabel, &m_phoneNumLabel, &m_payTimeLabel, &m_oderNumLabel, &m_totalFeeLabel};
    const char *names[] = {"orderIdLabel", "phoneNumLabel", "payTimeLabel", "oderNumLabel", "totalFeeLabel"};
    for (int i = 0; i < 5; ++i) {
        *rows[i] = plainText(Theme::textMid(), 14, QRect(15, 46 + i * 30, W - 30, 30), info);
        (*rows[i])->setObjectName(QString::fromLatin1(names[i]));
    }

    // The deal's content.
    QLabel *contentTitle = plainText(Theme::textDark(), 15, QRect(15, kContentTitleTop, W - 30, 40), content);
    contentTitle->setText(QStringLiteral("套餐内容"));
    // The height starts at 0 and refreshView sets it from the wrapped text.
    m_taocanContentLabel = plainText(Theme::textMid(), 14, QRect(12, kContentTop, W - 25, 0), content);
    m_taocanContentLabel->setObjectName(QStringLiteral("taocanContentLabel"));
    m_taocanContentLabel->setWordWrap(true);
    m_taocanContentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollView->setContentSize(QSizeF(W, kContentBesideText));
    refreshView();
}

void QVMyActivityOrderDetailViewController::refreshView()
{
    if (!m_scrollView)
        return;
    // Before the order arrives every row shows its title with an empty value.
    const OrderInfoModel order = orderInfo().value_or(OrderInfoModel());
    showHeader(order, QStringLiteral("￥%1 x %2件").arg(order.price(), order.number()));
    m_codeLabel->setText(QStringLiteral("验证码:") + OrderCode::spacedInFours(order.promotionCode()));
    m_orderIdLabel->setText(QStringLiteral("订单号:%1").arg(orderId()));
    m_phoneNumLabel->setText(QStringLiteral("手机号码:%1").arg(order.phone()));
    m_payTimeLabel->setText(QStringLiteral("付款时间:%1").arg(order.time()));
    m_oderNumLabel->setText(QStringLiteral("数量:%1").arg(order.number()));
    m_totalFeeLabel->setText(QStringLiteral("总价:%1").arg(order.totalPrices()));

    const int W = Screen::width();
    m_taocanContentLabel->setText(order.content());
    // Measured with the label's own font and width so the text fits; a 60-point text makes the
    // content 60 + 749 = 809 high.
    const qreal h = ControlUtil::heightWithContent(order.content(), Theme::systemFont(14), W - 25);
    m_taocanContentLabel->setGeometry(12, kContentTop, W - 25, int(h));
    m_scrollView->setContentSize(QSizeF(W, h + kContentBesideText));

    // Without a code the picture stays as it was.
    if (isNonEmptyValue(order.promotionCode())) {
        const QImage qr = QrImage::imageForText(order.promotionCode(), kQrSide, Qt::black);
        if (!qr.isNull())
            m_qrCodeImageView->setPixmap(QPixmap::fromImage(qr));
    }
}

void QVMyActivityOrderDetailViewController::gotoProductDetail()
{
    const std::optional<OrderInfoModel> &order = orderInfo();
    // Without an order, a deal id or a navigation controller the tap does nothing.
    if (!order || !isNonEmptyValue(order->commodityId()) || !navigationController())
        return;
    navigationController()->pushViewController(new QVActivitiesViewController(order->commodityId(), order->name(), QStringLiteral("1")),
                                               true);
}

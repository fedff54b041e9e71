#include "orders/OrderDetailViewController.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "net/OrderDetailNetApi.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

OrderDetailViewController::OrderDetailViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("订单详情"));
}

OrderDetailViewController::~OrderDetailViewController()
{
    if (m_orderDetailNetApi)
        m_orderDetailNetApi->stop();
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

void OrderDetailViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent && m_orderDetailNetApi)
        m_orderDetailNetApi->stop();
}

void OrderDetailViewController::orderDetailNet()
{
    if (m_orderDetailNetApi)
        m_orderDetailNetApi->discard();
    auto *api = new OrderDetailNetApi(m_orderId, this);
    m_orderDetailNetApi = api;
    api->setNetLoadingDelegate(this);
    api->setSessionDelegate(this);
    api->setNoNetWorkingDelegate(this);
    QPointer<OrderDetailViewController> weakSelf(this);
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

OrderDetailNetApi *OrderDetailViewController::orderDetailNetApi() const
{
    return m_orderDetailNetApi;
}

QLabel *OrderDetailViewController::plainText(const QColor &colour, int points, const QRect &frame, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, colour, Theme::systemFont(points), frame,
                                           Qt::AlignLeft | Qt::AlignVCenter, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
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
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    return button;
}

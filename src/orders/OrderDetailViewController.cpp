#include "orders/OrderDetailViewController.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

OrderDetailViewController::OrderDetailViewController(QObject *parent)
    : BaseViewController(parent)
{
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
    m_orderDetailNetApi.start(this, new OrderDetailNetApi(m_orderId),
                              BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole | BaseNetApi::NoNetworkRole,
                              [this](OrderDetailNetApi *request) {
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


#include "orders/QVPayNowViewController.h"

#include "platform/Screen.h"

#include <QLabel>

QVPayNowViewController::QVPayNowViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("支付订单"));
}

QString QVPayNowViewController::productId() const
{
    return m_productId;
}

void QVPayNowViewController::setProductId(const QString &productId)
{
    m_productId = productId;
}

QString QVPayNowViewController::series() const
{
    return m_series;
}

void QVPayNowViewController::setSeries(const QString &series)
{
    m_series = series;
}

QString QVPayNowViewController::acount() const
{
    return m_acount;
}

void QVPayNowViewController::setAcount(const QString &acount)
{
    m_acount = acount;
}

QString QVPayNowViewController::totalFee() const
{
    return m_totalFee;
}

void QVPayNowViewController::setTotalFee(const QString &totalFee)
{
    m_totalFee = totalFee;
    refresh();
}

QString QVPayNowViewController::name() const
{
    return m_name;
}

void QVPayNowViewController::setName(const QString &name)
{
    m_name = name;
    refresh();
}

qint64 QVPayNowViewController::payType() const
{
    return m_payType;
}

void QVPayNowViewController::setPayType(qint64 payType)
{
    m_payType = payType;
}

ViewController *QVPayNowViewController::payPageController()
{
    return this;
}

void QVPayNowViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_nameLabel = new QLabel(view());
    m_nameLabel->setObjectName(QStringLiteral("payName"));
    m_nameLabel->setGeometry(15, 15, Screen::width() - 30, 30);
    m_totalLabel = new QLabel(view());
    m_totalLabel->setObjectName(QStringLiteral("payTotal"));
    m_totalLabel->setGeometry(15, 50, Screen::width() - 30, 30);
    refresh();
}

void QVPayNowViewController::refresh()
{
    if (m_nameLabel)
        m_nameLabel->setText(m_name);
    if (m_totalLabel)
        m_totalLabel->setText(QStringLiteral("¥%1").arg(m_totalFee));
}

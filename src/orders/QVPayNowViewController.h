#pragma once

#include "core/BaseViewController.h"
#include "core/QVH5PayPage.h"

#include <QPointer>
#include <QString>

class QLabel;

// The pay page: what is paid for and how much. Its opener sets the fields before pushing it.
class QVPayNowViewController : public BaseViewController, public QVH5PayPage
{
    Q_OBJECT
public:
    // An empty pay page titled "支付订单".
    explicit QVPayNowViewController(QObject *parent = nullptr);

    // A one-yuan-treasure issue's product id.
    QString productId() const;
    void setProductId(const QString &productId) override;
    // The issue number.
    QString series() const;
    void setSeries(const QString &series) override;
    // The number of shares.
    QString acount() const;
    void setAcount(const QString &acount) override;
    // The total to pay, in yuan.
    QString totalFee() const;
    void setTotalFee(const QString &totalFee) override;
    // The line shown as the product name.
    QString name() const;
    void setName(const QString &name) override;
    // The payment kind (kept; nothing on the page reads it).
    qint64 payType() const;
    void setPayType(qint64 payType) override;
    ViewController *payPageController() override;

    void viewDidLoad() override;

private:
    void refresh();

    QString m_productId;
    QString m_series;
    QString m_acount;
    QString m_totalFee;
    QString m_name;
    qint64 m_payType = 0;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_totalLabel;
};

#pragma once

#include "orders/OrderDetailViewController.h"

class QLabel;
class QPushButton;
class ScrollView;

// One deal order, titled "订单详情": the deal's picture, name, unit price and quantity, the
// verification code in groups of four with its QR code to show at the store, the order's
// number, phone, payment time, quantity and total, and the deal's content. The order is asked
// for once, when the view loads; the deal button opens the deal page.
class QVMyActivityOrderDetailViewController : public OrderDetailViewController
{
    Q_OBJECT
public:
    // The height of the content besides the deal's content text.
    static constexpr int kContentBesideText = 749;
    // The side the QR code is generated at.
    static constexpr int kQrSide = 360;

    // A detail page; the opener sets the order id before the push.
    explicit QVMyActivityOrderDetailViewController(QObject *parent = nullptr);

    // Builds the page and asks for the order.
    void viewDidLoad() override;
    // Fills the page from the order held.
    void refreshView() override;
    // The deal button: opens the deal page when the order names its deal.
    void gotoProductDetail();

    // The scrolling page.
    ScrollView *scrollView() const { return m_scrollView; }
    // "验证码:" and the code in groups of four.
    QLabel *codeLabel() const { return m_codeLabel; }
    // The code's QR picture.
    QLabel *qrCodeImageView() const { return m_qrCodeImageView; }
    // "订单号:…".
    QLabel *orderIdLabel() const { return m_orderIdLabel; }
    // "手机号码:…".
    QLabel *phoneNumLabel() const { return m_phoneNumLabel; }
    // "付款时间:…".
    QLabel *payTimeLabel() const { return m_payTimeLabel; }
    // "数量:…".
    QLabel *oderNumLabel() const { return m_oderNumLabel; }
    // "总价:…".
    QLabel *totalFeeLabel() const { return m_totalFeeLabel; }
    // The deal's content text.
    QLabel *taocanContentLabel() const { return m_taocanContentLabel; }
    // The button over the deal's block.
    QPushButton *productDetailBtn() const { return headerButton(); }

private:
    void build();

    ScrollView *m_scrollView = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_qrCodeImageView = nullptr;
    QLabel *m_orderIdLabel = nullptr;
    QLabel *m_phoneNumLabel = nullptr;
    QLabel *m_payTimeLabel = nullptr;
    QLabel *m_oderNumLabel = nullptr;
    QLabel *m_totalFeeLabel = nullptr;
    QLabel *m_taocanContentLabel = nullptr;
};

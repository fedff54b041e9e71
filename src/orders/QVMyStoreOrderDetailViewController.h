#pragma once

#include "orders/OrderDetailViewController.h"

class QLabel;
class QPushButton;

// One order paid at a store, titled "订单详情": the store's picture, the order's name and price,
// number, phone and payment time, a link to the store page and, while the order is not rated,
// the row to the rating form. The order is asked for on every appearance, so coming back from
// the rating form hides that row. The parts of the order block show from the first answer on.
class QVMyStoreOrderDetailViewController : public OrderDetailViewController
{
    Q_OBJECT
public:
    // A detail page; the opener sets the order id before the push.
    explicit QVMyStoreOrderDetailViewController(QObject *parent = nullptr);

    // Builds the page with the order block hidden; no request yet.
    void viewDidLoad() override;
    // Asks for the order.
    void viewDidAppear(bool animated) override;
    // Fills the page from the order held.
    void refreshView() override;
    // The store button: opens the store page when the order names its store.
    void gotoProductDetailAction();
    // The rating row: opens the rating form when the order has an id.
    void gotoCommentAction();

    // "订单号:…".
    QLabel *orderIdLabel() const { return m_orderIdLabel; }
    // "手机号码:…".
    QLabel *phoneLabel() const { return m_phoneLabel; }
    // "付款时间:…".
    QLabel *payTimeLabel() const { return m_payTimeLabel; }
    // The order block's title, shown from the first answer on.
    QLabel *oderInfoLabel() const { return m_oderInfoLabel; }
    // The button over the store's block.
    QPushButton *gotoProductDetailBtn() const { return headerButton(); }
    // The rating row's button, shown while the order is not rated.
    QPushButton *gotoCommentBtn() const { return m_gotoCommentBtn; }
    // The rating row's text.
    QLabel *gotoCommentLabel() const { return m_gotoCommentLabel; }

private:
    void build();

    QLabel *m_orderIdLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QLabel *m_payTimeLabel = nullptr;
    QLabel *m_oderInfoLabel = nullptr;
    QWidget *m_fengeView = nullptr;
    QWidget *m_fenge2View = nullptr;
    QPushButton *m_gotoCommentBtn = nullptr;
    QLabel *m_gotoCommentLabel = nullptr;
    QLabel *m_gotoCommentRight = nullptr;
};

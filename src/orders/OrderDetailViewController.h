#pragma once

#include "core/BaseViewController.h"
#include "model/OrderInfoModel.h"
#include "net/OrderDetailNetApi.h"
#include "net/ScreenRequest.h"

#include <QString>

#include <optional>

class QColor;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

// What the two order details share: the order id the opener sets, the order as last answered
// by "getOrderDetail" (asked with the session id, one request at a time, stopped when the
// screen leaves its stack), a page with no placeholder of its own, and the white blocks on the
// grey page that hold the order's parts. Each detail lays out and fills its own parts.
class OrderDetailViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page has no placeholder of its own: the no-network picture never covers it.
    bool hasData() const override { return true; }

    // The order shown; set by the opener before the push.
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    // The order shown.
    const QString &orderId() const { return m_orderId; }
    // The order as last answered, or nothing.
    const std::optional<OrderInfoModel> &orderInfo() const { return m_orderInfo; }

    // Asks for the order (the running request gives way); every answer refreshes the page,
    // a correct one first takes its order.
    void orderDetailNet();
    // Fills the page from the order held.
    virtual void refreshView() = 0;

    // The request in flight or answered last, or nullptr.
    OrderDetailNetApi *orderDetailNetApi() const;

protected:
    // A detail page titled "订单详情".
    explicit OrderDetailViewController(QObject *parent = nullptr);

    // Sets the title and paints the page grey between its blocks.
    void viewDidLoad() override;

    // A label for a server text: shown as sent, never read as markup.
    static QLabel *plainText(const QColor &colour, int points, const QRect &frame, QWidget *parent);
    // A white block of the page.
    static QWidget *whiteBlock(const QRect &frame, QWidget *parent);
    // A button with no look of its own laid over a block, which it opens.
    static QPushButton *blockButton(const QRect &frame, QWidget *parent);

private:
    QString m_orderId;
    std::optional<OrderInfoModel> m_orderInfo;
    ScreenRequest<OrderDetailNetApi> m_orderDetailNetApi;
};

#pragma once

#include "core/BaseViewController.h"
#include "model/OrderInfoModel.h"
#include "net/OrderDetailNetApi.h"
#include "net/ScreenRequest.h"

#include <QString>

#include <optional>

class ImageView;
class QColor;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

// What the two order details share: the order id the opener sets, the order as last answered
// by "getOrderDetail" (asked with the session id, one request at a time, stopped when the
// screen leaves its stack), a page with no placeholder of its own, the white blocks on the grey
// page that hold the order's parts, and the header block on top with what was bought. Each
// detail lays out and fills its other parts.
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

    // The picture of what was bought, on the header block (nullptr before the page is built).
    ImageView *headerImageView() const { return m_headerImageView; }
    // The name of what was bought.
    QLabel *productNameLabel() const { return m_productNameLabel; }
    // The price line.
    QLabel *priceLabel() const { return m_priceLabel; }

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

    // Builds the white header block on top of `parent`: the picture, the name and the price line
    // of what was bought, the arrow named `arrowName` and, over the whole block, the button named
    // `buttonName` that opens what was bought.
    void buildHeader(QWidget *parent, const QString &arrowName, const QString &buttonName);
    // Shows the picture and the name of `order`, and `price` as the price line.
    void showHeader(const OrderInfoModel &order, const QString &price);
    // The header's arrow.
    QLabel *headerArrow() const { return m_headerArrow; }
    // The button over the header block.
    QPushButton *headerButton() const { return m_headerButton; }

private:
    QString m_orderId;
    std::optional<OrderInfoModel> m_orderInfo;
    ScreenRequest<OrderDetailNetApi> m_orderDetailNetApi;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_productNameLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_headerArrow = nullptr;
    QPushButton *m_headerButton = nullptr;
};

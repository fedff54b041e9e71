#pragma once

#include "model/OrderInfoModel.h"
#include "platform/TableViewCell.h"

#include <QString>

class ImageView;
class QLabel;
class QPushButton;
class TableView;

// One order of the order list: the picture, the order's name, number, total and quantity (none
// at "0"), its state, and one button by the state: "退款" for an order still to use, "评价" for
// one used and not yet rated, a grey disabled "已退款" or "已完成" otherwise. The button tells
// the screen that shows the row that a refund or a rating was asked for.
class QVMyOrderTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("QVMyOrderTableViewCell");
    // The height the order list gives the row.
    static constexpr int kRowHeight = 181;

    // An order row dequeued by `reuseIdentifier`.
    explicit QVMyOrderTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free order row of the table, or a new one.
    static QVMyOrderTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `order` and sets the button by its state.
    void setData(const OrderInfoModel &order);
    // The button's action: asks for the refund of an order to use, the rating of one to rate.
    void rightBtnAction();

    // The order shown, kept for the button.
    const OrderInfoModel &orderInfo() const { return m_orderInfo; }
    // The order's picture.
    ImageView *headerImageView() const { return m_headerImageView; }
    // The order's name.
    QLabel *productNameLabel() const { return m_productNameLabel; }
    // "订单号:…".
    QLabel *orderIdLabel() const { return m_orderIdLabel; }
    // "总价:¥…".
    QLabel *totalFeeLabel() const { return m_totalFeeLabel; }
    // "数量:…", hidden at "0".
    QLabel *numberLabel() const { return m_numberLabel; }
    // The state: "待使用", "待评价" or "已完成".
    QLabel *statusLabel() const { return m_statusLabel; }
    // The row's one action button.
    QPushButton *rightBtn() const { return m_rightBtn; }

signals:
    // The refund of the order `orderId` was asked for (not yet confirmed).
    void refundAsked(const QString &orderId);
    // The rating of the order `orderId`, bought at `storeName`, was asked for.
    void ratingAsked(const QString &orderId, const QString &storeName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void styleButton(const QColor &colour);

    OrderInfoModel m_orderInfo;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_productNameLabel = nullptr;
    QLabel *m_orderIdLabel = nullptr;
    QLabel *m_totalFeeLabel = nullptr;
    QLabel *m_numberLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_rightBtn = nullptr;
    QWidget *m_gapView = nullptr;
    QWidget *m_lineView = nullptr;
};

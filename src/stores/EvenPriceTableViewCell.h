#pragma once

#include "model/StoreInfoModel.h"
#include "stores/RebuiltCell.h"

#include <QString>

class QLabel;
class TableView;

// A store's spend per person and sales: "人均消费" over "￥%@/人" on the left, "已售%@份" in orange
// on the right, under a grey gap. The row is built anew on every fill.
class EvenPriceTableViewCell : public RebuiltCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("EvenPriceTableViewCellID");
    // The left margin of the title and the price.
    static constexpr int leftMargin = 10;

    // A price row dequeued by `reuseIdentifier`.
    explicit EvenPriceTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free price row of the table, or a new one without selection highlight.
    static EvenPriceTableViewCell *cellWithTableView(TableView *tableView);

    // Shows the store's price per person and number sold.
    void setData(const StoreInfoModel &store);

    // "人均消费", once filled.
    QLabel *titleLabel() const { return m_titleLabel; }
    // "￥%@/人" with the price, once filled.
    QLabel *priceLabel() const { return m_priceLabel; }
    // "已售%@份" with the number sold, once filled.
    QLabel *soldLabel() const { return m_soldLabel; }

protected:
    void build(QWidget *holder) override;

private:
    StoreInfoModel m_data;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_soldLabel = nullptr;
};

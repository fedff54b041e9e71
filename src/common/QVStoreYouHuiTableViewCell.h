#pragma once

#include "model/ActivityModel.h"
#include "platform/TableViewCell.h"

#include <QString>

class AttributedLabel;
class ImageView;
class QLabel;
class TableView;

// One deal of a store: its picture, name, the price paid (the first-order price while the
// first-order flag in hand is "0"), the list price struck through and the number sold. The
// store page lists a store's deals in it and the favourites page the user's favourite deals.
// It sizes nothing itself: its callers show it 92 points high.
class QVStoreYouHuiTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("QVStoreYouHuiTableViewCell");
    // The height both callers give the row.
    static constexpr int kRowHeight = 92;

    // A deal row dequeued by `reuseIdentifier`; its width-dependent places follow the screen width.
    explicit QVStoreYouHuiTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free deal row of the table, or a new one.
    static QVStoreYouHuiTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `activity`, priced by the first-order flag `isFirst` ("0": the first-order price).
    void setData(const ActivityModel &activity, const QString &isFirst);

    // Where the texts begin: 119 × screen width / 375.
    qreal storePriceCons() const { return m_storePriceCons; }
    // The width kept for the number sold: 84 × screen width / 375.
    qreal soldCons() const { return m_soldCons; }

    // The deal's picture.
    ImageView *headerImageView() const { return m_headerImageView; }
    // The deal's name (cut with "…" when it does not fit).
    QLabel *productNameLabel() const { return m_productNameLabel; }
    // The price paid.
    QLabel *nowPriceLabel() const { return m_nowPriceLabel; }
    // The list price, struck through.
    AttributedLabel *oldPriceLabel() const { return m_oldPriceLabel; }
    // The number sold.
    QLabel *hasSoldLabel() const { return m_hasSoldLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    qreal m_storePriceCons = 0;
    qreal m_soldCons = 0;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_productNameLabel = nullptr;
    QLabel *m_nowPriceLabel = nullptr;
    AttributedLabel *m_oldPriceLabel = nullptr;
    QLabel *m_hasSoldLabel = nullptr;
    QWidget *m_lineView = nullptr;
};

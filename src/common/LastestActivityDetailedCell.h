#pragma once

#include "model/StoreInfoModel.h"
#include "platform/TableViewCell.h"

#include <QGeoCoordinate>
#include <QString>

class AttributedLabel;
class ImageView;
class QLabel;
class TableView;

// One popular store: picture, name, headline, distance from the user, price, struck-through
// market price and number sold. The first row carries the section title "热门活动"; the
// placeholder store (id "-1") shows the no-deals picture instead.
class LastestActivityDetailedCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("LastestActivityDetailedCellID");
    // The store id of the placeholder row of an empty list.
    static inline const QString kPlaceholderStoreId = QStringLiteral("-1");

    // A store row dequeued by `reuseIdentifier`.
    explicit LastestActivityDetailedCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free store row of the table, or a new one.
    static LastestActivityDetailedCell *cellWithTableView(TableView *tableView);

    // Shows `info`; `isFirst` adds the section title above it.
    void setData(const StoreInfoModel &info, bool isFirst);
    // The store shown.
    const StoreInfoModel &info() const { return m_info; }
    // Whether the row carries the section title.
    bool isFirst() const { return m_isFirst; }

    // The distance text of a store seen from `user` (WGS-84): "%.2fm" below 1000 m, "%.2fkm" from
    // there, "--km" without a user position or without a readable store point.
    static QString distanceText(const StoreInfoModel &store, const QGeoCoordinate &user);
    // Gives `label` the text struck through with one grey line; its font and colour stay.
    static void addAttributeStrikethroughWithTextString(const QString &text, AttributedLabel *label);

    // The parts of the row, for reading what it shows.
    QLabel *storeNameLabel() const { return m_storeNameLabel; }
    QLabel *distanceLabel() const { return m_distanceLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    AttributedLabel *shopPriceLabel() const { return m_shopPriceLabel; }
    QLabel *hasSoldLabel() const { return m_hasSoldLabel; }
    ImageView *imgView() const { return m_imgView; }
    ImageView *nodataImage() const { return m_nodataImage; }
    QLabel *titleLable() const { return m_titleLable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    StoreInfoModel m_info;
    bool m_isFirst = false;
    ImageView *m_titleTag = nullptr;
    QLabel *m_titleLable = nullptr;
    ImageView *m_imgView = nullptr;
    QLabel *m_storeNameLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    AttributedLabel *m_shopPriceLabel = nullptr;
    QLabel *m_hasSoldLabel = nullptr;
    ImageView *m_nodataImage = nullptr;
    QWidget *m_lineView = nullptr;
};

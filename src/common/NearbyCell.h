#pragma once

#include "model/StoreInfoModel.h"
#include "platform/TableViewCell.h"

#include <QString>

class AttributedLabel;
class ImageView;
class QLabel;
class TableView;

// One store of a store list: its first picture, name, number of trades, spend per person, a
// five-star rating with the number of ratings and, where the list asks for it, the distance
// from the user. The nearby list shows the distance; the favourite stores show the row without
// it, with the price on the bottom line beside the trades.
class NearbyCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("NearbyCellID");
    // The height of the row in the nearby list.
    static constexpr qreal kRowHeight = 92;

    // A store row dequeued by `reuseIdentifier`.
    explicit NearbyCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free store row of the table, or a new one.
    static NearbyCell *cellWithTableView(TableView *tableView);

    // Shows `store`; `needDis` adds its distance from the user.
    void setData(const StoreInfoModel &store, bool needDis);
    // The store shown.
    const StoreInfoModel &modal() const { return m_modal; }
    // Whether the distance is shown.
    bool needDis() const { return m_needDis; }
    // How many full stars a rating text fills (the rest of the five are empty): the text read as
    // a number and rounded, kept within 0 to 5.
    static int fullStars(const QString &star);

    // The parts of the row, for reading what it shows.
    ImageView *imgView() const { return m_imgView; }
    AttributedLabel *storeNameLabel() const { return m_storeNameLabel; }
    AttributedLabel *gradeLable() const { return m_gradeLable; }
    QLabel *countLable() const { return m_countLable; }
    QLabel *priceLable() const { return m_priceLable; }
    QLabel *distanceLable() const { return m_distanceLable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    StoreInfoModel m_modal;
    bool m_needDis = true;
    qreal m_lineHeight = 1;
    ImageView *m_imgView = nullptr;
    AttributedLabel *m_storeNameLabel = nullptr;
    AttributedLabel *m_gradeLable = nullptr;
    QLabel *m_countLable = nullptr;
    QLabel *m_priceLable = nullptr;
    QLabel *m_distanceLable = nullptr;
    QWidget *m_lineView = nullptr;
};

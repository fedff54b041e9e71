#pragma once

#include "model/StoreInfoModel.h"
#include "stores/RebuiltCell.h"

#include <QString>

class QAbstractButton;
class QLabel;
class TableView;

// A store's information block, five bands from the top: the title "商家信息", the address (a tap
// asks for the store's map), the phone number (a tap calls it), the opening hours, and "用户评价"
// with "查看更多" (a tap asks for the store's ratings). The row is built anew on every fill.
class StoreInfoCell : public RebuiltCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("StoreInfoCellID");

    // An information row dequeued by `reuseIdentifier`.
    explicit StoreInfoCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free information row of the table, or a new one without selection highlight.
    static StoreInfoCell *cellWithTableView(TableView *tableView);
    // The height of the five bands for `store` (its address takes its addressHeight).
    static qreal heightForStore(const StoreInfoModel &store);

    // Shows `store` (kept as myData).
    void setData(const StoreInfoModel &store);
    // The store shown.
    const StoreInfoModel &myData() const { return m_myData; }

    // The address band: asks for the store's map when its point is known, else shows "位置信息错误".
    void addressAction();
    // The phone band: calls the store through the phone's call facility, or shows
    // "该商家暂未提供电话" when the store gave no number.
    void call();
    // The ratings band: asks for the store's ratings.
    void seeMoreAction();

    // The tappable address band, once filled.
    QAbstractButton *addressBand() const { return m_addressBand; }
    // The tappable phone band, once filled.
    QAbstractButton *phoneBand() const { return m_phoneBand; }
    // The tappable ratings band, once filled.
    QAbstractButton *ratingsBand() const { return m_ratingsBand; }
    // The address, once filled.
    QLabel *addressLabel() const { return m_addressLabel; }
    // "联系电话:" with the number, once filled.
    QLabel *phoneLabel() const { return m_phoneLabel; }
    // "营业时间:" with the hours, once filled.
    QLabel *timeLabel() const { return m_timeLabel; }

signals:
    // The address band of `store`, whose point is known, was tapped: its map is wanted.
    void mapAsked(const StoreInfoModel &store);
    // The ratings band was tapped: the ratings of the store `storeId` are wanted.
    void ratingsAsked(const QString &storeId);

protected:
    void build(QWidget *holder) override;

private:
    StoreInfoModel m_myData;
    QAbstractButton *m_addressBand = nullptr;
    QAbstractButton *m_phoneBand = nullptr;
    QAbstractButton *m_ratingsBand = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};

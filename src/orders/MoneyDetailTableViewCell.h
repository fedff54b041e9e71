#pragma once

#include "model/TopUpRecordModel.h"
#include "platform/TableViewCell.h"

#include <QString>

class QLabel;
class TableView;

// One row of the fund records or the rebate records: the kind's icon, the title, the note of a
// fund record, the time as sent and the signed amount in yuan. Taps do nothing.
class MoneyDetailTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("MoneyDetailTableViewCellID");
    // The row's height.
    static constexpr int cellHeight = 65;
    // Where the separator starts.
    static constexpr int leftMargin = 15;
    // The width of the amount.
    static constexpr int infoLabelWidth = 100;

    // A record row dequeued by `reuseIdentifier`.
    explicit MoneyDetailTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free record row of the table, or a new one.
    static MoneyDetailTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `record`; `isDetail` is true for a rebate row, false for a fund row.
    void setData(const TopUpRecordModel &record, bool isDetail);
    // Whether the row shows a rebate.
    bool isDetail() const { return m_isDetail; }
    // The name of the icon shown.
    const QString &iconName() const { return m_iconName; }

    // The icon.
    QLabel *headImg() const { return m_headImg; }
    // The title: a fund record's "status", or "%@的返利" of a rebate's nickname.
    QLabel *titleLable() const { return m_titleLable; }
    // A fund record's note (empty on rebate rows).
    QLabel *commentLabel() const { return m_commentLabel; }
    // The time as sent.
    QLabel *timeLable() const { return m_timeLable; }
    // The amount, "%.2f元" of the fen.
    QLabel *priceLable() const { return m_priceLable; }
    // The separator along the bottom.
    QWidget *bottomLine() const { return m_bottomLine; }

private:
    void layoutSubviews();

    bool m_isDetail = false;
    QString m_iconName;
    QLabel *m_headImg = nullptr;
    QLabel *m_titleLable = nullptr;
    QLabel *m_commentLabel = nullptr;
    QLabel *m_timeLable = nullptr;
    QLabel *m_priceLable = nullptr;
    QWidget *m_bottomLine = nullptr;
};

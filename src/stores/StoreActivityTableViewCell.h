#pragma once

#include "model/ActivityModel.h"
#include "stores/RebuiltCell.h"

#include <QString>

class QLabel;
class TableView;

// One offer of a store: its name in orange over its description; the first offer of a list
// carries the block's title "优惠活动" above it. The row is built anew on every fill.
class StoreActivityTableViewCell : public RebuiltCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("StoreActivityTableViewCellID");

    // An offer row dequeued by `reuseIdentifier`.
    explicit StoreActivityTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free offer row of the table, or a new one without selection highlight.
    static StoreActivityTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `activity`; `isFirst` adds the block's title above it.
    void setData(const ActivityModel &activity, bool isFirst);

    // The gap and the title above the first offer (hidden on the others), once filled.
    QLabel *titleLabel() const { return m_titleLabel; }
    // The offer's name, once filled.
    QLabel *nameLabel() const { return m_nameLabel; }
    // The offer's description, once filled.
    QLabel *contentLabel() const { return m_contentLabel; }

protected:
    void build(QWidget *holder) override;

private:
    ActivityModel m_data;
    bool m_isFirst = false;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
};

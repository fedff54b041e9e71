#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class QLabel;
class TableView;

// An item row of the category drop-down's right column: its name, in the highlight colour
// while chosen, and its count on the right.
class CategoryScreenRightCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("CategoryRightCellID");

    // A row dequeued by `reuseIdentifier`.
    explicit CategoryScreenRightCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free row of the table, or a new one.
    static CategoryScreenRightCell *cellWithTableView(TableView *tableView);

    // Shows the item `title` with its count `num`, marked when `chosen`.
    void setData(const QString &title, const QString &num, bool chosen);
    // The item's name.
    QLabel *titleLable() const { return m_titleLable; }
    // The item's count.
    QLabel *numLable() const { return m_numLable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *m_titleLable = nullptr;
    QLabel *m_numLable = nullptr;
    QWidget *m_lineView = nullptr;
};

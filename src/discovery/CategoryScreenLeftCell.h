#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class QLabel;
class TableView;

// A group row of the category drop-down's left column: its name, in the highlight colour on
// grey while it is the group shown on the right.
class CategoryScreenLeftCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("CategoryLeftCellID");

    // A row dequeued by `reuseIdentifier`.
    explicit CategoryScreenLeftCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free row of the table, or a new one.
    static CategoryScreenLeftCell *cellWithTableView(TableView *tableView);

    // Shows the group `title`, marked when `chosen`.
    void setData(const QString &title, bool chosen);
    // The group's name.
    QLabel *titleLable() const { return m_titleLable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *m_titleLable = nullptr;
    QWidget *m_lineView = nullptr;
};

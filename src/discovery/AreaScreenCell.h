#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class QLabel;
class TableView;

// A row of the one-column drop-down (the areas, the sort orders): its text, and a tick and a
// grey fill while it is the chosen one.
class AreaScreenCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("AreaScreenCellID");

    // A row dequeued by `reuseIdentifier`.
    explicit AreaScreenCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free row of the table, or a new one.
    static AreaScreenCell *cellWithTableView(TableView *tableView);

    // Shows `title`, marked as the choice when `chosen`.
    void setData(const QString &title, bool chosen);

    // The text.
    QLabel *titleLable() const { return m_titleLable; }
    // The tick of the chosen row.
    QLabel *rightImage() const { return m_rightImage; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *m_titleLable = nullptr;
    QLabel *m_rightImage = nullptr;
    QWidget *m_lineView = nullptr;
};

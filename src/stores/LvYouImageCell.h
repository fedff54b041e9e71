#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class ImageView;
class TableView;

// A travel-list row showing one picture of the application across the whole row (an attraction).
class LvYouImageCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("LvYouImageCell");

    // A picture row dequeued by `reuseIdentifier`.
    explicit LvYouImageCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free picture row of the table, or a new one: no selection highlight, a clear background.
    static LvYouImageCell *cellWithTableView(TableView *tableView);

    // Shows the application's picture named `imageName`.
    void setBGImage(const QString &imageName);
    // The picture filling the row.
    ImageView *bgView() const { return m_bgView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_bgView = nullptr;
};

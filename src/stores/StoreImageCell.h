#pragma once

#include "model/StoreInfoModel.h"
#include "platform/TableViewCell.h"

#include <QString>

class ImageView;
class QLabel;
class TableView;

// A store's cover picture across the row, with the number of its pictures ("%ld张") in a dark
// square at the bottom right. Its views are built once, when the row is made.
class StoreImageCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("StoreImageCell");

    // A picture row dequeued by `reuseIdentifier`.
    explicit StoreImageCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free picture row of the table, or a new one without selection highlight.
    static StoreImageCell *cellWithTableView(TableView *tableView);

    // Shows the first of the store's pictures (the placeholder until it arrives) and their number.
    void setData(const StoreInfoModel &store);

    // The cover picture.
    ImageView *coverView() const { return m_coverView; }
    // The dark square under the count.
    ImageView *countBackground() const { return m_countBackground; }
    // The count of pictures.
    QLabel *countLabel() const { return m_countLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    ImageView *m_coverView = nullptr;
    ImageView *m_countBackground = nullptr;
    ImageView *m_countIcon = nullptr;
    QLabel *m_countLabel = nullptr;
};

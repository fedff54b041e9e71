#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class ImageView;
class QLabel;
class TableView;

// A deal row laid out once by its layout and filled by whoever holds it, through its seven
// parts: the picture, the name, the distance, a line of words, the price now, the old price and
// the number sold. It adds nothing to a plain row's behaviour.
class QVActivityTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row (the name of its layout).
    static inline const QString kIdentifier = QStringLiteral("QVActivityTableViewCell");
    // The height the layout is drawn for.
    static constexpr int kRowHeight = 100;

    // A deal row dequeued by `reuseIdentifier`, its parts laid out and empty.
    explicit QVActivityTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free deal row of the table, or a new one without selection highlight.
    static QVActivityTableViewCell *cellWithTableView(TableView *tableView);

    // The deal's picture.
    ImageView *headerImgView() const { return m_headerImgView; }
    // The deal's name.
    QLabel *nameLabel() const { return m_nameLabel; }
    // The distance to the deal's store.
    QLabel *distanceLabel() const { return m_distanceLabel; }
    // A line of words about the deal.
    QLabel *wordLabel() const { return m_wordLabel; }
    // The price now.
    QLabel *nowPriceLabel() const { return m_nowPriceLabel; }
    // The old price.
    QLabel *oldPriceLabel() const { return m_oldPriceLabel; }
    // The number sold.
    QLabel *hasSoldLabel() const { return m_hasSoldLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_headerImgView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_wordLabel = nullptr;
    QLabel *m_nowPriceLabel = nullptr;
    QLabel *m_oldPriceLabel = nullptr;
    QLabel *m_hasSoldLabel = nullptr;
};

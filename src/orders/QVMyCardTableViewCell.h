#pragma once

#include "platform/TableViewCell.h"

#include <QPointer>
#include <QString>

class ImageView;
class QLabel;

// A bank-card row of the card list the layouts carry: the bank's picture, the bank name, the
// card number, the card type and a check picture for the chosen card. It has no behaviour of
// its own (selection is the table's default) and no screen shows it yet.
class QVMyCardTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("QVMyCardTableViewCell");
    // The height of the row.
    static constexpr int kRowHeight = 60;

    // A card row dequeued by `reuseIdentifier`.
    explicit QVMyCardTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // The bank's picture.
    ImageView *bankImageView() const { return m_bankImageView; }
    // The bank name.
    QLabel *bankLabel() const { return m_bankLabel; }
    // The card number.
    QLabel *cardIdLabel() const { return m_cardIdLabel; }
    // The card type.
    QLabel *cardTypeLabel() const { return m_cardTypeLabel; }
    // The check picture of the chosen card.
    ImageView *selectImageView() const { return m_selectImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QPointer<ImageView> m_bankImageView;
    QPointer<QLabel> m_bankLabel;
    QPointer<QLabel> m_cardIdLabel;
    QPointer<QLabel> m_cardTypeLabel;
    QPointer<ImageView> m_selectImageView;
};

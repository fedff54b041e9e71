#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class ImageView;
class QLabel;

// The avatar row of the profile page: the kept avatar with rounded corners.
class QVChangePersonInfoPortaitCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of this row.
    static const QString kReuseIdentifier;

    // A row dequeued by `reuseIdentifier`.
    explicit QVChangePersonInfoPortaitCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    // Shows the kept avatar ("headerImage_now"), or the default picture; the avatar URL given is not used.
    void setData(const QString &imageUrl);
    // The avatar.
    ImageView *iconImage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layout();

    QLabel *m_titleLabel = nullptr;
    ImageView *m_iconImage = nullptr;
    ImageView *m_arrowView = nullptr;
};

#pragma once

#include "platform/CollectionViewCell.h"

class ImageView;

// One square thumbnail of the store's album: a picture filling the item, cut to it.
class ImageThumbailCell : public CollectionViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the item.
    static inline const QString kIdentifier = QStringLiteral("ImageThumbailCell");

    // A thumbnail dequeued by `reuseIdentifier`.
    explicit ImageThumbailCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // The picture of the thumbnail.
    ImageView *imageView() const { return m_imageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_imageView = nullptr;
};

/*
 * Holds one aspect-filling image view on the content view, and resizeEvent keeps it covering the
 * whole cell whenever the cell's size changes.
 */
#include "stores/ImageThumbailCell.h"

#include "platform/ImageView.h"

ImageThumbailCell::ImageThumbailCell(const QString &reuseIdentifier, QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("imageThumbailCell"));
    m_imageView = new ImageView(contentView());
    m_imageView->setObjectName(QStringLiteral("thumbnail"));
    m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Sized to the content view here; after any resize it takes the cell's own width and height.
    m_imageView->setGeometry(contentView()->rect());
}

void ImageThumbailCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_imageView->setGeometry(0, 0, width(), height());
}

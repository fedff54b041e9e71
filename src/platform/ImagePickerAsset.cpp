/*
 * Holds one library photo, known by its identifier alone, and derives screen-sized and
 * thumbnail-sized copies from the stored image on each call.
 */
#include "platform/ImagePickerAsset.h"

#include "platform/Screen.h"

ImagePickerAsset::ImagePickerAsset(const QString &identifier, const QImage &image, const QDateTime &created)
    : m_identifier(identifier)
    , m_image(image)
    , m_created(created)
{
}

QString ImagePickerAsset::identifier() const
{
    return m_identifier;
}

QImage ImagePickerAsset::fullScreenImage() const
{
    if (m_image.isNull())
        return m_image;
    const QSize screen = Screen::size();
    // Only ever shrinks: a photo that fits is returned as is, while a 1200×900 photo on a 390×844
    // screen becomes 390×292.
    if (m_image.width() <= screen.width() && m_image.height() <= screen.height())
        return m_image;
    return m_image.scaled(screen, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap ImagePickerAsset::filledPixmap(const QSize &size) const
{
    if (m_image.isNull() || size.isEmpty())
        return QPixmap();
    // Scales to cover `size`, then cuts out the centre: 120×90 into 80×80 scales to 106×80 and
    // crops from x=13.
    const QImage scaled = m_image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                     size.height());
    return QPixmap::fromImage(scaled.copy(crop));
}

QDateTime ImagePickerAsset::created() const
{
    return m_created;
}

bool ImagePickerAsset::isNull() const
{
    // Emptiness, and equality below, look only at the identifier, never at the image.
    return m_identifier.isEmpty();
}

bool ImagePickerAsset::operator==(const ImagePickerAsset &other) const
{
    return m_identifier == other.m_identifier;
}

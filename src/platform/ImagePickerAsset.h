#pragma once

#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// One photo of the photo library.
class ImagePickerAsset
{
public:
    // An empty asset (no photo).
    ImagePickerAsset() = default;
    // A photo known by `identifier`, holding `image`, taken at `created`.
    ImagePickerAsset(const QString &identifier, const QImage &image, const QDateTime &created = {});

    // The library's identifier of the photo.
    QString identifier() const;
    // The photo scaled to fit the screen.
    QImage fullScreenImage() const;
    // The photo scaled and cropped to fill `size` (the look of a thumbnail).
    QPixmap filledPixmap(const QSize &size) const;
    // When the photo was taken.
    QDateTime created() const;
    // Whether this holds no photo.
    bool isNull() const;

    // Two assets are the same photo when their identifiers match.
    bool operator==(const ImagePickerAsset &other) const;

private:
    QString m_identifier;
    QImage m_image;
    QDateTime m_created;
};

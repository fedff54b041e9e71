#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// Cutting and fitting pictures.
class ImageScale
{
public:
    // The part of the picture's bitmap inside the rectangle (in bitmap pixels).
    [[nodiscard]] static QImage getSubImage(const QImage &image, const QRect &rect);
    // The picture drawn into a new transparent bitmap of exactly that size, scaled to fit and centred.
    [[nodiscard]] static QImage scaleToSize(const QImage &image, const QSize &size);

    ImageScale() = delete;
};

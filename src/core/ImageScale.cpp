/*
 * Two static bitmap helpers: a plain rectangle copy, and a fit-and-centre scale that paints into a
 * fresh transparent premultiplied-ARGB bitmap.
 */
#include "core/ImageScale.h"

#include <QPainter>

#include <algorithm>

QImage ImageScale::getSubImage(const QImage &image, const QRect &rect)
{
    return image.copy(rect);
}

QImage ImageScale::scaleToSize(const QImage &image, const QSize &size)
{
    // expandedTo turns a negative width or height into 0, which gives a null image that is
    // returned at once.
    QImage out(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    out.fill(Qt::transparent);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return out;
    // The factor is taken in single precision and the offsets cut to whole points towards zero.
    const float factor = std::min(float(size.width()) / float(image.width()),
                                  float(size.height()) / float(image.height()));
    const float scaledWidth = float(image.width()) * factor;
    const float scaledHeight = float(image.height()) * factor;
    // Example: a 200x100 picture into 100x100 gives a factor of min(0.5, 1.0) = 0.5 and a 100x50
    // drawing, placed at x = 0 and y = (100 - 50) / 2 = 25.
    const int x = int((float(size.width()) - scaledWidth) / 2);
    const int y = int((float(size.height()) - scaledHeight) / 2);
    QPainter painter(&out);
    // Smooth filtering is used because the picture is almost always resampled, whether it is
    // shrunk or enlarged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(x, y, scaledWidth, scaledHeight), image);
    return out;
}

/*
 * Encodes text with libqrencode and paints it into a square ARGB image, one filled square per dark
 * module. The code is held by a unique_ptr whose deleter calls QRcode_free, so every early return
 * releases it. The pixel side is the requested side times the scale, which falls back to the
 * primary screen's device pixel ratio; that ratio is set on the image so it draws at `side`
 * points.
 */
#include "platform/QrImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <qrencode.h>

#include <cmath>
#include <memory>

namespace {
struct CodeFree
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using Code = std::unique_ptr<QRcode, CodeFree>;

Code encode(const QString &text)
{
    if (text.isEmpty())
        return nullptr;
    const QByteArray utf8 = text.toUtf8();
    return Code(QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
}

qreal screenScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
} // namespace

int QrImage::moduleCount(const QString &text)
{
    const Code code = encode(text);
    return code ? code->width : 0;
}

QImage QrImage::imageForText(const QString &text, qreal side, const QColor &fill, const QImage &logo, qreal scale)
{
    const Code code = encode(text);
    if (!code)
        return QImage();
    if (scale <= 0)
        scale = screenScale();
    const int pixels = int(std::floor(side * scale));
    const int modules = code->width;
    if (modules <= 0 || pixels < modules)
        return QImage();

    // Whole pixels per module, so the code stays sharp; what is left over is split on both sides.
    const int module = pixels / modules;
    // For example 100 pixels and 21 modules give 4 pixels a module, 84 pixels used and a margin of
    // 8 on each side.
    const int margin = (pixels - module * modules) / 2;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bit 0 of each libqrencode byte marks a dark module; the other bits are ignored.
            if (code->data[y * modules + x] & 1)
                painter.fillRect(margin + x * module, margin + y * module, module, module, fill);
        }
    }
    if (!logo.isNull()) {
        const QSizeF logoSize = logo.deviceIndependentSize() * scale;
        const QRectF target(QPointF((pixels - logoSize.width()) / 2, (pixels - logoSize.height()) / 2), logoSize);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, logo);
    }
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

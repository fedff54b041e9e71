#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The phone's QR image generator (libqrencode): the QR code of a text as a square picture with
// whole-pixel modules, the code centred without a quiet zone, dark modules in a fill colour and
// light ones transparent, so the background beneath shows through.
class QrImage
{
public:
    // The QR picture of `text` (UTF-8, automatic version, level L, 8-bit, case-sensitive),
    // `side` points square at `scale` pixels a point (the screen's scale when 0), with `logo`
    // drawn over its centre at the logo's own size. A null picture when the text is empty, cannot
    // be encoded, or the bitmap would have fewer pixels than the code has modules.
    [[nodiscard]] static QImage imageForText(const QString &text, qreal side, const QColor &fill = Qt::black,
                                             const QImage &logo = QImage(), qreal scale = 0);
    // How many modules a side of the QR code of `text` holds (0 when it cannot be encoded).
    [[nodiscard]] static int moduleCount(const QString &text);

    QrImage() = delete;
};

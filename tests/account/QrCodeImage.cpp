#include "QrCodeImage.h"

#include <QPainter>

#include <qrencode.h>

QImage makeQrCodeImage(const QString &text, int moduleSize)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code)
        return QImage();
    const int quiet = 4;
    const int side = (code->width + 2 * quiet) * moduleSize;
    QImage image(side + 120, side + 200, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 228));
    QPainter painter(&image);
    painter.fillRect(60, 100, side, side, Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(60 + (x + quiet) * moduleSize, 100 + (y + quiet) * moduleSize, moduleSize, moduleSize, Qt::black);
        }
    }
    painter.end();
    QRcode_free(code);
    return image;
}

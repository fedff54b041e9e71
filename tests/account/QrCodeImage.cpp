/*
 * Renders text as a QR code at moduleSize pixels per module. It frames the code in a white
 * four-module quiet zone and sets it on a larger tinted canvas.
 */
#include "QrCodeImage.h"

#include "platform/QrImage.h"

#include <QPainter>

QImage makeQrCodeImage(const QString &text, int moduleSize)
{
    const int modules = QrImage::moduleCount(text);
    const QImage code = QrImage::imageForText(text, modules * moduleSize, Qt::black, QImage(), 1.0);
    if (code.isNull())
        return QImage();
    // Four modules of white around the code, as printed codes have.
    const int quiet = 4 * moduleSize;
    // The frame sits at (60, 100), which leaves 60-pixel margins at the sides and 100-pixel
    // margins at the top and bottom.
    QImage image(code.width() + 2 * quiet + 120, code.height() + 2 * quiet + 200, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 228));
    QPainter painter(&image);
    painter.fillRect(60, 100, code.width() + 2 * quiet, code.height() + 2 * quiet, Qt::white);
    painter.drawImage(60 + quiet, 100 + quiet, code);
    return image;
}

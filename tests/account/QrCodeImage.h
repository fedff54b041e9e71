#pragma once

#include <QImage>
#include <QString>

// A QR code picture of `text` made with QrImage (libqrencode), with a quiet zone,
// drawn on a larger white photo-like background, as a user's album picture would hold it.
QImage makeQrCodeImage(const QString &text, int moduleSize = 8);

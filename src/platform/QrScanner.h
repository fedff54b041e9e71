#pragma once

#include <QImage>
#include <QString>

#include <optional>

// QR reading. This machine has no camera: the scanner's camera source is a stand-in whose next
// "seen" code is scripted by tests (the camera permission is ImagePickerCameraAccess's); codes
// in still pictures are really decoded (zxing).
class QrScanner
{
public:
    // The text the stand-in camera "sees" next: a scanner view that starts reports it once.
    static void setScriptedResult(const std::optional<QString> &text);
    // The scripted text, if any; taking it clears it.
    [[nodiscard]] static std::optional<QString> takeScriptedResult();

    // The text of the first QR code found in a picture, or nothing when it holds no readable code.
    [[nodiscard]] static std::optional<QString> decodeImage(const QImage &image);

    QrScanner() = delete;
};

#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The phone's camera permission and QR reading. This machine has no camera: the camera source is
// a stand-in whose permission and next "seen" code are set by configuration or tests; codes in
// still pictures are really decoded (zxing).
class QrScanner
{
public:
    // The camera (video) permission as the platform reports it.
    enum class Authorization { NotDetermined, Restricted, Denied, Authorized };

    // The current camera permission (not yet decided until configured).
    [[nodiscard]] static Authorization authorizationStatus();
    // Sets what the camera permission reports.
    static void setAuthorizationStatus(Authorization status);

    // The text the stand-in camera "sees" next: a scanner view that starts reports it once.
    static void setScriptedResult(const std::optional<QString> &text);
    // The scripted text, if any; taking it clears it.
    [[nodiscard]] static std::optional<QString> takeScriptedResult();

    // The text of the first QR code found in a picture, or nothing when it holds no readable code.
    [[nodiscard]] static std::optional<QString> decodeImage(const QImage &image);

    QrScanner() = delete;
};

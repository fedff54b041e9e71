/*
 * Keeps a one-shot scripted scan result behind a mutex, so setting and taking it from different
 * threads cannot interleave, and decodes QR codes in still images with ZXing. decodeImage converts
 * the picture to 8-bit grayscale and hands ZXing a view of those bytes together with the row
 * stride, since QImage rows can be padded beyond the width.
 */
#define ZX_USE_UTF8
#include "platform/QrScanner.h"

#include <ZXing/ReadBarcode.h>

#include <mutex>

namespace {
std::mutex g_mutex;
std::optional<QString> g_scripted;
}

void QrScanner::setScriptedResult(const std::optional<QString> &text)
{
    std::lock_guard lock(g_mutex);
    g_scripted = text;
}

std::optional<QString> QrScanner::takeScriptedResult()
{
    std::lock_guard lock(g_mutex);
    std::optional<QString> text = g_scripted;
    g_scripted.reset();
    return text;
}

std::optional<QString> QrScanner::decodeImage(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

#pragma once

#include "core/BaseViewController.h"
#include "platform/ImagePickerDelegate.h"
#include "platform/WeakDelegate.h"

#include <QPointer>
#include <QString>

#include <optional>

class QrScannerView;
class ScannerViewControllerDelegate;

// Reads one QR code, live from the camera or from an album picture, hands the text to its
// delegate and leaves (popping itself without animation before it reports).
class ScannerViewController : public BaseViewController, public ImagePickerDelegate
{
    Q_OBJECT
public:
    // A scanner for invitation codes (`isRegister`) or merchant codes.
    explicit ScannerViewController(bool isRegister, QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Whether this is the invitation variant.
    bool isRegister() const { return m_isRegister; }
    // The delegate while it lives (held weakly; an object that is not a ScannerViewControllerDelegate is not held).
    QObject *delegate() const { return m_delegate.object(); }
    // Sets the delegate.
    void setDelegate(QObject *delegate);
    // The hint under the scan frame for this variant.
    QString hintText() const;

    // The camera view's report of a code.
    void didFinshedScanningQRCode(const QString &text);
    // The "相册" button: picks a picture from the photo library.
    void readerImage();
    // The chosen picture: decoded, then handed over.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info) override;
    // Cancelling the picker returns to the scanner.
    void imagePickerControllerDidCancel(ImagePicker *picker) override;

    // The camera view, once loaded.
    QrScannerView *scannerView() const;

private:
    void finish(const std::optional<QString> &text);

    bool m_isRegister = false;
    bool m_finished = false;
    WeakDelegate<ScannerViewControllerDelegate> m_delegate;
    QPointer<QrScannerView> m_scannerView;
};

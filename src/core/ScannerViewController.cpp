/*
 * Drives a QR scanning screen: on load it builds a camera view below the title, starts scanning
 * and adds an album button. A code from the camera, through the codeScanned signal, and a decoded
 * album picture both end in finish. finish reports at most once per controller, stops the camera,
 * takes this screen out of its navigation stack and only then calls the weakly held delegate,
 * which may already be gone.
 */
#include "core/ScannerViewController.h"

#include "core/ScannerViewControllerDelegate.h"
#include "core/Theme.h"
#include "platform/BarButtonItem.h"
#include "platform/ImagePicker.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/QrScanner.h"
#include "platform/QrScannerView.h"
#include "platform/Screen.h"

#include <QImage>
#include <QWidget>

ScannerViewController::ScannerViewController(bool isRegister, QObject *parent)
    : BaseViewController(parent)
    , m_isRegister(isRegister)
{
}

void ScannerViewController::setDelegate(QObject *delegate)
{
    // Held weakly, so a delegate destroyed before the scan ends is simply not called.
    m_delegate = WeakDelegate<ScannerViewControllerDelegate>::fromObject(delegate);
}

QString ScannerViewController::hintText() const
{
    return m_isRegister ? QStringLiteral("扫描二维码获取邀请码") : QStringLiteral("扫描商家二维码进入店铺");
}

void ScannerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("扫描二维码"));
    auto *container = new QWidget(view());
    // The container spans the screen width and the screen height less the status bar height and a
    // further 44.
    container->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44);
    m_scannerView = new QrScannerView(hintText(), container);
    m_scannerView->setGeometry(container->rect());
    connect(m_scannerView, &QrScannerView::codeScanned, this, &ScannerViewController::didFinshedScanningQRCode);
    m_scannerView->startScanning();

    // The button is parented to this controller, so the captured this stays valid for as long as
    // the button lives.
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("相册"), [this] { readerImage(); }, this));
}

void ScannerViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_scannerView && m_finished)
        m_scannerView->stopScanning();
}

void ScannerViewController::didFinshedScanningQRCode(const QString &text)
{
    finish(text);
}

void ScannerViewController::readerImage()
{
    auto *picker = new ImagePicker;
    picker->setSourceType(ImagePicker::SourceType::PhotoLibrary);
    picker->setDelegate(this);
    presentViewController(picker, true);
    if (picker->view())
        Theme::styleFill(picker->view(), Qt::white);
}

void ScannerViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info)
{
    // The picture as chosen, never an edited copy.
    const QImage image = info.value(ImagePicker::kOriginalImage).value<QImage>();
    // The picker goes away before finish runs, because finish may pop and delete this screen.
    if (picker)
        picker->dismissViewController(false);
    // A picture with no readable code decodes to an empty optional, which reaches the delegate
    // unchanged.
    finish(QrScanner::decodeImage(image));
}

void ScannerViewController::imagePickerControllerDidCancel(ImagePicker *picker)
{
    if (picker)
        picker->dismissViewController(true);
}

void ScannerViewController::finish(const std::optional<QString> &text)
{
    // The camera and the album can both deliver a result; only the first one is reported.
    if (m_finished)
        return;
    m_finished = true;
    if (m_scannerView)
        m_scannerView->stopScanning();
    // Leave first, so what the delegate shows appears on its own screen. Leaving may delete this
    // screen, so nothing of it is touched afterwards.
    const std::optional<QString> result = text;
    const WeakDelegate<ScannerViewControllerDelegate> delegate = m_delegate;
    if (NavigationController *nav = navigationController()) {
        if (nav->topViewController() == this) {
            nav->popViewController(false);
        } else {
            // When another screen sits above this one, only this entry is taken out of the stack
            // and the top stays where it is.
            QList<ViewController *> stack = nav->viewControllers();
            stack.removeAll(this);
            nav->setViewControllers(stack, false);
        }
    }
    if (ScannerViewControllerDelegate *target = delegate.get())
        target->didFinshedScanning(result);
}

QrScannerView *ScannerViewController::scannerView() const
{
    return m_scannerView;
}

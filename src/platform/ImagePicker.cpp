/*
 * Presents a one-picture picker whose view is built once in viewDidLoad from the source type set
 * beforehand. The camera source gets a dark viewfinder with a shutter; any other source gets a
 * grid of the shared photo library. A shutter press and a grid tap both end in deliver, which
 * packs the picture into a map and hands it to the weakly held delegate. The cancel button goes to
 * cancel. With no live delegate, either path dismisses the picker itself.
 */
#include "platform/ImagePicker.h"

#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerDelegate.h"
#include "platform/ImagePickerGrid.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// One image shared by every picker for the whole run, set through setNextCameraImage. It is not
// cleared after a shutter press, so each press gives it again until a null image is set.
QImage &nextCameraImage()
{
    static QImage image;
    return image;
}

// The picture a shutter press gives when no camera image is set: a 640×480 gradient with the
// current time written across the middle, so pictures taken at different moments differ.
QImage drawnPicture()
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 480);
    gradient.setColorAt(0, QColor(90, 120, 160));
    gradient.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QDateTime::currentDateTime().toString(Qt::ISODate));
    return image;
}
} // namespace

ImagePicker::ImagePicker(QObject *parent)
    : ViewController(parent)
{
}

bool ImagePicker::isSourceTypeAvailable(SourceType source)
{
    // Only the camera depends on the device; every other source is reported available.
    if (source == SourceType::Camera)
        return ImagePickerCameraAccess::shared().isCameraAvailable();
    return true;
}

void ImagePicker::setNextCameraImage(const QImage &image)
{
    nextCameraImage() = image;
}

void ImagePicker::setDelegate(ImagePickerDelegate *delegate)
{
    m_delegate = delegate;
}

ImagePickerDelegate *ImagePicker::delegate() const
{
    return m_delegate.get();
}

ImagePicker::SourceType ImagePicker::sourceType() const
{
    return m_source;
}

void ImagePicker::setSourceType(SourceType source)
{
    m_source = source;
}

bool ImagePicker::allowsEditing() const
{
    return m_allowsEditing;
}

void ImagePicker::setAllowsEditing(bool allows)
{
    m_allowsEditing = allows;
}

ImagePicker::FlashMode ImagePicker::cameraFlashMode() const
{
    return m_flash;
}

void ImagePicker::setCameraFlashMode(FlashMode mode)
{
    m_flash = mode;
}

void ImagePicker::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    const int width = Screen::width();
    const int height = Screen::height();
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), root);
    cancelButton->setObjectName(QStringLiteral("imagePickerCancel"));
    connect(cancelButton, &QPushButton::clicked, this, &ImagePicker::cancel);

    // The camera layout returns early and never builds a grid. The shutter is centred at the
    // bottom: on a 390-wide screen it sits at x=(390−70)/2=160.
    if (m_source == SourceType::Camera) {
        root->setStyleSheet(QStringLiteral("background:#000000; color:#ffffff;"));
        auto *finder = new Label(QStringLiteral("相机"), root);
        finder->setAlignment(Qt::AlignCenter);
        finder->setGeometry(0, 40, width, height - 160);
        auto *shutter = new QPushButton(QStringLiteral("拍照"), root);
        shutter->setObjectName(QStringLiteral("cameraShutter"));
        shutter->setGeometry((width - 70) / 2, height - 100, 70, 70);
        connect(shutter, &QPushButton::clicked, this, &ImagePicker::takePicture);
        cancelButton->setGeometry(16, height - 85, 60, 40);
        return;
    }

    // Every non-camera source, SavedPhotosAlbum included, shows the library grid without a camera
    // tile, its tiles named imagePickerPhoto_0, imagePickerPhoto_1 and so on.
    root->setStyleSheet(QStringLiteral("background:#ffffff;"));
    cancelButton->setGeometry(width - 76, 20, 60, 44);
    auto *grid = new ImagePickerGrid(ImagePickerLibrary::shared().assets(), QStringLiteral("imagePickerPhoto_"), false, root);
    grid->setGeometry(0, 64, width, height - 64);
    connect(grid, &ImagePickerGrid::assetTapped, this, &ImagePicker::choosePhotoAt);
    grid->reloadData();
}

void ImagePicker::takePicture()
{
    // Ignored unless the source is the camera.
    if (m_source != SourceType::Camera)
        return;
    const QImage image = nextCameraImage().isNull() ? drawnPicture() : nextCameraImage();
    deliver(image);
}

void ImagePicker::choosePhotoAt(int index)
{
    // The index is checked against the library as assets() builds it now, not against the list the
    // grid took when the view loaded.
    const QList<ImagePickerAsset> assets = ImagePickerLibrary::shared().assets();
    if (m_source == SourceType::Camera || index < 0 || index >= assets.size())
        return;
    deliver(assets.at(index).fullScreenImage());
}

void ImagePicker::deliver(const QImage &image)
{
    QVariantMap info;
    info.insert(kOriginalImage, image);
    if (m_allowsEditing) {
        // With editing on, the edited picture is the largest centred square: a 640×480 picture
        // gives side 480, cut from x=(640−480)/2=80, y=0.
        const int side = qMin(image.width(), image.height());
        info.insert(kEditedImage, image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side));
    }
    if (ImagePickerDelegate *d = delegate())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
    else
        dismissViewController(true);
}

void ImagePicker::cancel()
{
    if (ImagePickerDelegate *d = delegate())
        d->imagePickerControllerDidCancel(this);
    else
        dismissViewController(true);
}

#pragma once

#include "platform/ViewController.h"
#include "platform/WeakDelegate.h"

#include <QImage>
#include <QString>

class ImagePickerDelegate;

// The phone's own picker of one picture: the camera (a stand-in viewfinder whose shutter gives a
// drawn picture) or the photo library. Presented modally; the delegate dismisses it.
class ImagePicker : public ViewController
{
    Q_OBJECT
public:
    // Where the picture comes from.
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    // The camera flash.
    enum class FlashMode { Off, Auto, On };

    // Key of the picture as taken or chosen.
    static inline const QString kOriginalImage = QStringLiteral("originalImage");
    // Key of the square crop made when editing is on.
    static inline const QString kEditedImage = QStringLiteral("editedImage");

    // A picker of the photo library.
    explicit ImagePicker(QObject *parent = nullptr);

    // Whether pictures can come from `source` on this device.
    static bool isSourceTypeAvailable(SourceType source);
    // The picture the next shutter press gives (tests); a null image goes back to a drawn one.
    static void setNextCameraImage(const QImage &image);

    // The screen told about the result (held weakly: never called once it has gone).
    void setDelegate(ImagePickerDelegate *delegate);
    // Where the picture comes from.
    SourceType sourceType() const;
    // Chooses where the picture comes from (before the view loads).
    void setSourceType(SourceType source);
    // Whether the user crops the picture to a square.
    bool allowsEditing() const;
    // Turns cropping on or off.
    void setAllowsEditing(bool allows);
    // The camera flash.
    FlashMode cameraFlashMode() const;
    // Sets the camera flash.
    void setCameraFlashMode(FlashMode mode);

    // Presses the shutter (camera) : the picture goes to the delegate.
    void takePicture();
    // Chooses the library photo at `index` (photo library).
    void choosePhotoAt(int index);
    // Taps "取消".
    void cancel();

    void viewDidLoad() override;

private:
    ImagePickerDelegate *delegate() const;
    void deliver(const QImage &image);

    WeakDelegate<ImagePickerDelegate> m_delegate;
    SourceType m_source = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    FlashMode m_flash = FlashMode::Auto;
};

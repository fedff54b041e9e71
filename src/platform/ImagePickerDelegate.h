#pragma once

#include <QVariantMap>

class ImagePicker;

// What the camera or album picker tells the screen that opened it. Every call does nothing
// unless the screen overrides it.
class ImagePickerDelegate
{
public:
    virtual ~ImagePickerDelegate() = default;
    // A picture was taken or chosen; `info` holds it under ImagePicker::kOriginalImage (and,
    // with editing on, the cropped one under ImagePicker::kEditedImage).
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info);
    // The user cancelled.
    virtual void imagePickerControllerDidCancel(ImagePicker *picker);
};

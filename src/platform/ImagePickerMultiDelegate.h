#pragma once

#include "platform/ImagePickerAsset.h"

#include <QList>

class ImagePickerMulti;

// What the multi-photo picker tells the screen that opened it. Every call does nothing unless
// the screen overrides it.
class ImagePickerMultiDelegate
{
public:
    virtual ~ImagePickerMultiDelegate() = default;
    // The user finished with these photos chosen (the screen dismisses the picker).
    virtual void photoPickerDidSelectAssets(ImagePickerMulti *picker, const QList<ImagePickerAsset> &assets);
    // The user tapped the camera tile.
    virtual void photoPickerTapCameraAction(ImagePickerMulti *picker);
    // One photo was chosen.
    virtual void photoPickerDidSelectAsset(ImagePickerMulti *picker, const ImagePickerAsset &asset);
    // One photo was let go.
    virtual void photoPickerDidDeselectAsset(ImagePickerMulti *picker, const ImagePickerAsset &asset);
    // A photo was refused because the maximum is chosen already.
    virtual void photoPickerDidMaximum(ImagePickerMulti *picker);
    // Finishing was refused because fewer than the minimum are chosen.
    virtual void photoPickerDidMinimum(ImagePickerMulti *picker);
};

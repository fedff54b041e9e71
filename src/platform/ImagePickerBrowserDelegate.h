#pragma once

#include "platform/ImagePickerAsset.h"

#include <QList>

class ImagePickerBrowser;

// What the photo browser tells the screen that opened it. Every call does nothing unless the
// screen overrides it.
class ImagePickerBrowserDelegate
{
public:
    virtual ~ImagePickerBrowserDelegate() = default;
    // The user tapped "完成"; these photos remain (the screen dismisses the browser).
    virtual void photoBrowserDidDonePhotos(ImagePickerBrowser *browser, const QList<ImagePickerAsset> &photos);
    // The photo at `index` was removed.
    virtual void photoBrowserDeleteWithIndex(ImagePickerBrowser *browser, int index);
};

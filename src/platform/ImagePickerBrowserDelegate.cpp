/*
 * Default browser delegate calls that do nothing, so screens override only what they need.
 */
#include "platform/ImagePickerBrowserDelegate.h"

void ImagePickerBrowserDelegate::photoBrowserDidDonePhotos(ImagePickerBrowser *, const QList<ImagePickerAsset> &) {}
void ImagePickerBrowserDelegate::photoBrowserDeleteWithIndex(ImagePickerBrowser *, int) {}

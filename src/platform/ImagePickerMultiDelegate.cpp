/*
 * Gives each picker callback an empty default body, so a screen overrides only the events it needs
 * and the picker can call any of them without checking.
 */
#include "platform/ImagePickerMultiDelegate.h"

void ImagePickerMultiDelegate::photoPickerDidSelectAssets(ImagePickerMulti *, const QList<ImagePickerAsset> &) {}
void ImagePickerMultiDelegate::photoPickerTapCameraAction(ImagePickerMulti *) {}
void ImagePickerMultiDelegate::photoPickerDidSelectAsset(ImagePickerMulti *, const ImagePickerAsset &) {}
void ImagePickerMultiDelegate::photoPickerDidDeselectAsset(ImagePickerMulti *, const ImagePickerAsset &) {}
void ImagePickerMultiDelegate::photoPickerDidMaximum(ImagePickerMulti *) {}
void ImagePickerMultiDelegate::photoPickerDidMinimum(ImagePickerMulti *) {}

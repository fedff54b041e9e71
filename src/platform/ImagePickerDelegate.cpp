/*
 * Default picker delegate calls; each does nothing unless a screen overrides it.
 */
#include "platform/ImagePickerDelegate.h"

void ImagePickerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *, const QVariantMap &) {}
void ImagePickerDelegate::imagePickerControllerDidCancel(ImagePicker *) {}

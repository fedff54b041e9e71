#pragma once

#include "platform/ImagePickerAsset.h"
#include "platform/ViewController.h"
#include "platform/WeakDelegate.h"

#include <QList>

class ImagePickerBrowserDelegate;
class QLabel;
class QPushButton;

// A full-screen browser of chosen photos: one photo at a time, the user can step through
// them, remove some, and tap "完成" to hand back those that remain.
class ImagePickerBrowser : public ViewController
{
    Q_OBJECT
public:
    // A browser on `photos`, showing the one at `startIndex` first.
    explicit ImagePickerBrowser(const QList<ImagePickerAsset> &photos, int startIndex = 0, QObject *parent = nullptr);

    // The screen told about the result (held weakly: never called once it has gone).
    void setDelegate(ImagePickerBrowserDelegate *delegate);
    // The photos that remain.
    QList<ImagePickerAsset> photos() const;
    // The index of the photo shown (-1 when none remain).
    int currentIndex() const;
    // Shows the photo at `index`.
    void showPhotoAt(int index);
    // Removes the photo shown.
    void deleteCurrent();
    // Taps "完成".
    void done();

    void viewDidLoad() override;

private:
    ImagePickerBrowserDelegate *delegate() const;
    void refresh();

    WeakDelegate<ImagePickerBrowserDelegate> m_delegate;
    QList<ImagePickerAsset> m_photos;
    int m_index = 0;
    QLabel *m_image = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_delete = nullptr;
};

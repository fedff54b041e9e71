#pragma once

#include "core/BaseViewController.h"
#include "platform/ImagePickerAsset.h"
#include "platform/ImagePickerBrowserDelegate.h"
#include "platform/ImagePickerDelegate.h"
#include "platform/ImagePickerMultiDelegate.h"

#include <QList>
#include <QPointer>

#include <functional>

class ImageView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ScrollView;

// The page for writing a community post: a text, a location line and a strip of photos from the
// photo library. It collects photos, lets the user look at them and remove some, and opens the
// camera (whose picture it does not keep); it sends and stores nothing.
class QVPublishViewController : public BaseViewController,
                                public ImagePickerMultiDelegate,
                                public ImagePickerBrowserDelegate,
                                public ImagePickerDelegate
{
    Q_OBJECT
public:
    // The most photos one opening of the picker lets the user choose.
    static constexpr int kMaxPhotosPerPick = 15;

    // A new, empty post page.
    explicit QVPublishViewController(QObject *parent = nullptr);

    // The photos chosen so far.
    QList<ImagePickerAsset> &photos();
    // The post text.
    QPlainTextEdit *contentTV() const;
    // The location line.
    QLabel *locationLabel() const;
    // The page's content area.
    QWidget *contentView() const;
    // The horizontal photo strip.
    ScrollView *scrollView() const;
    // The strip's content width as the page sets it (the add button may reach past it).
    int stripContentWidth() const;
    // The thumbnails on the strip, in photo order.
    QList<ImageView *> thumbnails() const;
    // The strip's add-photo button.
    QPushButton *addPhotoButton() const;

    // Opens the multi-photo picker.
    void multipleSelectionAction();
    // Opens the photo browser on the thumbnail tagged `tag`.
    void showBig(int tag);
    // Answers whether the camera may be used (asking the user the first time), on the GUI thread.
    void checkCameraAvailability(std::function<void(bool)> completion);

    void viewDidLoad() override;

    void photoPickerDidSelectAssets(ImagePickerMulti *picker, const QList<ImagePickerAsset> &assets) override;
    void photoPickerTapCameraAction(ImagePickerMulti *picker) override;
    void photoBrowserDidDonePhotos(ImagePickerBrowser *browser, const QList<ImagePickerAsset> &photos) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info) override;
    void imagePickerControllerDidCancel(ImagePicker *picker) override;

private:
    void layoutStrip(int step, int side, int contentWidth);
    QPushButton *makeAddPhotoButton(QWidget *parent);

    QList<ImagePickerAsset> m_photos;
    QPointer<QPlainTextEdit> m_contentTV;
    QPointer<QLabel> m_locationLabel;
    QPointer<QWidget> m_contentView;
    QPointer<ScrollView> m_scrollView;
    QList<QPointer<ImageView>> m_thumbnails;
    QPointer<QPushButton> m_addPhoto;
    int m_stripContentWidth = 0;
};

#pragma once

#include "platform/ImagePickerAsset.h"
#include "platform/ViewController.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QPointer>

#include <functional>

class ImagePickerGrid;
class ImagePickerMultiDelegate;
class QAbstractButton;
class QLabel;

// The multi-photo picker: the photo library as a grid with a camera tile first; the user
// chooses up to a maximum and taps "完成". Presented modally by the screen that wants photos.
class ImagePickerMulti : public ViewController
{
    Q_OBJECT
public:
    // Decides whether a photo may be chosen at all.
    using SelectionFilter = std::function<bool(const ImagePickerAsset &)>;

    // A picker over the shared photo library.
    explicit ImagePickerMulti(QObject *parent = nullptr);

    // The screen told about choices (held weakly: never called once it has gone).
    void setDelegate(ImagePickerMultiDelegate *delegate);
    // The most photos that may be chosen (0: no limit).
    void setMaximumNumberOfSelection(int maximum);
    // The most photos that may be chosen.
    int maximumNumberOfSelection() const;
    // The fewest photos "完成" accepts.
    void setMinimumNumberOfSelection(int minimum);
    // Whether more than one photo may be chosen.
    void setMultipleSelection(bool multiple);
    // Whether albums without photos are listed.
    void setShowEmptyGroups(bool show);
    // Whether albums without photos are listed.
    bool showEmptyGroups() const;
    // The filter for choosable photos (all photos without one).
    void setSelectionFilter(SelectionFilter filter);
    // Whether the camera tile comes first.
    void setShowsCameraTile(bool shows);

    // The photos offered.
    QList<ImagePickerAsset> assets() const;
    // The photos chosen, in the order chosen.
    QList<ImagePickerAsset> selectedAssets() const;
    // Taps the photo at `index` of the grid (chooses or lets go of it).
    void toggleAssetAt(int index);
    // Taps the camera tile.
    void tapCamera();
    // Taps "完成".
    void finish();
    // Taps "取消": the picker goes away with nothing chosen.
    void cancel();

    void viewDidLoad() override;

private:
    ImagePickerMultiDelegate *delegate() const;
    void refreshButtons();

    WeakDelegate<ImagePickerMultiDelegate> m_delegate;
    int m_maximum = 0;
    int m_minimum = 0;
    bool m_multiple = true;
    bool m_showEmptyGroups = false;
    bool m_showsCamera = true;
    SelectionFilter m_filter;
    QList<ImagePickerAsset> m_assets;
    QList<ImagePickerAsset> m_selected;
    QPointer<ImagePickerGrid> m_grid;
    QAbstractButton *m_doneButton = nullptr;
};

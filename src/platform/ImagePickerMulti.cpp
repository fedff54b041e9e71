/*
 * Runs a photo-picking screen. viewDidLoad builds a top bar with cancel and done buttons and a
 * grid over a copy of the shared library, and the grid's taps arrive at toggleAssetAt and
 * tapCamera. The chosen photos live in m_selected in tap order. The grid asks a lambda whether
 * each index is chosen, so refreshButtons must follow every change to m_selected to redraw both
 * the marks and the done count. The delegate hears of each choice, each refusal and the final
 * list; without a delegate, finishing dismisses the picker itself. The camera-tile flag is read
 * only when the grid is built, so it must be set before the view loads.
 */
#include "platform/ImagePickerMulti.h"

#include "platform/ImagePickerGrid.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/ImagePickerMultiDelegate.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Height of the top bar; the grid starts right below it and takes the rest of the screen height.
constexpr int kBarHeight = 64;
} // namespace

ImagePickerMulti::ImagePickerMulti(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("相机胶卷"));
}

void ImagePickerMulti::setDelegate(ImagePickerMultiDelegate *delegate)
{
    m_delegate = delegate;
}

ImagePickerMultiDelegate *ImagePickerMulti::delegate() const
{
    // Returns null once the delegate has gone, so every call site checks the result before calling
    // it.
    return m_delegate.get();
}

void ImagePickerMulti::setMaximumNumberOfSelection(int maximum)
{
    // A negative value becomes 0, which means no limit both in toggleAssetAt and in the
    // done-button label.
    m_maximum = qMax(0, maximum);
}

int ImagePickerMulti::maximumNumberOfSelection() const
{
    return m_maximum;
}

void ImagePickerMulti::setMinimumNumberOfSelection(int minimum)
{
    // A negative value becomes 0, and with 0 finish never refuses.
    m_minimum = qMax(0, minimum);
}

void ImagePickerMulti::setMultipleSelection(bool multiple)
{
    m_multiple = multiple;
}

void ImagePickerMulti::setShowEmptyGroups(bool show)
{
    m_showEmptyGroups = show;
}

bool ImagePickerMulti::showEmptyGroups() const
{
    return m_showEmptyGroups;
}

void ImagePickerMulti::setSelectionFilter(SelectionFilter filter)
{
    m_filter = std::move(filter);
}

void ImagePickerMulti::setShowsCameraTile(bool shows)
{
    m_showsCamera = shows;
}

QList<ImagePickerAsset> ImagePickerMulti::assets() const
{
    return m_assets;
}

QList<ImagePickerAsset> ImagePickerMulti::selectedAssets() const
{
    return m_selected;
}

void ImagePickerMulti::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setStyleSheet(QStringLiteral("background:#ffffff;"));
    const int width = Screen::width();

    auto *bar = new QWidget(root);
    bar->setGeometry(0, 0, width, kBarHeight);
    bar->setStyleSheet(QStringLiteral("background:#f7f7f7;"));
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), bar);
    cancelButton->setObjectName(QStringLiteral("pickerCancel"));
    cancelButton->setFlat(true);
    cancelButton->setGeometry(8, 20, 60, 44);
    connect(cancelButton, &QPushButton::clicked, this, &ImagePickerMulti::cancel);
    auto *titleLabel = new Label(title(), bar);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setGeometry(80, 20, width - 160, 44);
    auto *done = new QPushButton(bar);
    done->setObjectName(QStringLiteral("pickerDone"));
    done->setFlat(true);
    done->setGeometry(width - 88, 20, 80, 44);
    connect(done, &QPushButton::clicked, this, &ImagePickerMulti::finish);
    m_doneButton = done;

    // The library is copied once here, and grid indices passed to toggleAssetAt index this copy.
    m_assets = ImagePickerLibrary::shared().assets();
    m_grid = new ImagePickerGrid(m_assets, QStringLiteral("pickerAsset_"), m_showsCamera, root);
    m_grid->setGeometry(0, kBarHeight, width, Screen::height() - kBarHeight);
    // An index outside m_assets counts as not chosen instead of reading past the list.
    m_grid->setChosen([this](int index) { return index >= 0 && index < m_assets.size() && m_selected.contains(m_assets.at(index)); });
    connect(m_grid, &ImagePickerGrid::assetTapped, this, &ImagePickerMulti::toggleAssetAt);
    connect(m_grid, &ImagePickerGrid::cameraTapped, this, &ImagePickerMulti::tapCamera);
    m_grid->reloadData();
    // Gives the done button its first text, e.g. "完成(0/9)" with a maximum of 9.
    refreshButtons();
}

// The branches below are tried in order. Letting go of a chosen photo is always allowed, even if
// the filter would now refuse it. A filtered photo changes nothing and tells nobody. The maximum
// applies only in multiple mode: with a maximum of 3 and 3 chosen, a fourth tap calls
// photoPickerDidMaximum. In single mode a new tap replaces the earlier choice.
void ImagePickerMulti::toggleAssetAt(int index)
{
    if (index < 0 || index >= m_assets.size())
        return;
    const ImagePickerAsset asset = m_assets.at(index);
    if (m_selected.contains(asset)) {
        m_selected.removeAll(asset);
        if (ImagePickerMultiDelegate *d = delegate())
            d->photoPickerDidDeselectAsset(this, asset);
    } else if (m_filter && !m_filter(asset)) {
        // Not choosable: nothing changes.
    } else if (m_multiple && m_maximum > 0 && m_selected.size() >= m_maximum) {
        if (ImagePickerMultiDelegate *d = delegate())
            d->photoPickerDidMaximum(this);
    } else {
        // In single mode the earlier choice is cleared without a deselect call to the delegate.
        if (!m_multiple)
            m_selected.clear();
        m_selected.append(asset);
        if (ImagePickerMultiDelegate *d = delegate())
            d->photoPickerDidSelectAsset(this, asset);
    }
    refreshButtons();
}

// Both the grid and the button are null before viewDidLoad. The label shows chosen over maximum,
// e.g. "2/9", or just "2" when there is no limit.
void ImagePickerMulti::refreshButtons()
{
    if (m_grid)
        m_grid->refreshChoices();
    if (m_doneButton) {
        const QString count = m_maximum > 0 ? QStringLiteral("%1/%2").arg(m_selected.size()).arg(m_maximum)
                                            : QString::number(m_selected.size());
        m_doneButton->setText(QStringLiteral("完成(%1)").arg(count));
    }
}

void ImagePickerMulti::tapCamera()
{
    if (ImagePickerMultiDelegate *d = delegate())
        d->photoPickerTapCameraAction(this);
}

// With fewer than the minimum chosen (e.g. 1 with a minimum of 2), the delegate is told and the
// picker stays open. Otherwise the delegate receives m_selected and must dismiss the picker;
// without a delegate the picker dismisses itself.
void ImagePickerMulti::finish()
{
    if (m_selected.size() < m_minimum) {
        if (ImagePickerMultiDelegate *d = delegate())
            d->photoPickerDidMinimum(this);
        return;
    }
    if (ImagePickerMultiDelegate *d = delegate())
        d->photoPickerDidSelectAssets(this, m_selected);
    else
        dismissViewController(true);
}

// Dismisses without telling the delegate anything.
void ImagePickerMulti::cancel()
{
    dismissViewController(true);
}

#include "platform/ImagePickerMulti.h"

#include "platform/ImagePickerLibrary.h"
#include "platform/ImagePickerMultiDelegate.h"
#include "platform/Screen.h"
#include "platform/SystemStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {
constexpr int kColumns = 4;
constexpr int kGap = 4;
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
    return m_delegate.get();
}

void ImagePickerMulti::setMaximumNumberOfSelection(int maximum)
{
    m_maximum = qMax(0, maximum);
}

int ImagePickerMulti::maximumNumberOfSelection() const
{
    return m_maximum;
}

void ImagePickerMulti::setMinimumNumberOfSelection(int minimum)
{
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
    auto *titleLabel = new QLabel(title(), bar);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setGeometry(80, 20, width - 160, 44);
    auto *done = new QPushButton(bar);
    done->setObjectName(QStringLiteral("pickerDone"));
    done->setFlat(true);
    done->setGeometry(width - 88, 20, 80, 44);
    connect(done, &QPushButton::clicked, this, &ImagePickerMulti::finish);
    m_doneButton = done;

    auto *scroll = new QScrollArea(root);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setGeometry(0, kBarHeight, width, Screen::height() - kBarHeight);
    auto *grid = new QWidget;
    const int side = (width - kGap * (kColumns + 1)) / kColumns;
    m_assets = ImagePickerLibrary::shared().assets();
    const int tiles = int(m_assets.size()) + (m_showsCamera ? 1 : 0);
    const int rows = (tiles + kColumns - 1) / kColumns;
    grid->resize(width, kGap + rows * (side + kGap));
    auto place = [&](QWidget *tile, int slot) {
        tile->setGeometry(kGap + (slot % kColumns) * (side + kGap), kGap + (slot / kColumns) * (side + kGap), side,
                          side);
    };
    int slot = 0;
    if (m_showsCamera) {
        auto *camera = new QPushButton(QStringLiteral("拍照"), grid);
        camera->setObjectName(QStringLiteral("pickerCamera"));
        place(camera, slot++);
        connect(camera, &QPushButton::clicked, this, &ImagePickerMulti::tapCamera);
    }
    for (int i = 0; i < m_assets.size(); ++i) {
        auto *tile = new QToolButton(grid);
        tile->setObjectName(QStringLiteral("pickerAsset_%1").arg(i));
        tile->setCheckable(true);
        tile->setIcon(m_assets.at(i).filledPixmap(QSize(side, side)));
        tile->setIconSize(QSize(side - 6, side - 6));
        tile->setStyleSheet(QStringLiteral("QToolButton{border:3px solid transparent;}"
                                           "QToolButton:checked{border:3px solid %1;}")
                                .arg(SystemStyle::tintColor().name()));
        place(tile, slot++);
        // The tile's own check state follows the model, not the click.
        connect(tile, &QToolButton::clicked, this, [this, i] { toggleAssetAt(i); });
        m_tiles.append(tile);
    }
    scroll->setWidget(grid);
    refreshButtons();
}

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
        if (!m_multiple)
            m_selected.clear();
        m_selected.append(asset);
        if (ImagePickerMultiDelegate *d = delegate())
            d->photoPickerDidSelectAsset(this, asset);
    }
    refreshButtons();
}

void ImagePickerMulti::refreshButtons()
{
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setChecked(m_selected.contains(m_assets.at(i)));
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

void ImagePickerMulti::cancel()
{
    dismissViewController(true);
}

/*
 * Acts as its own data source: one item per asset plus an optional camera item at position 0, so
 * an asset's index is the item number minus one when the camera shows. Tiles are dequeued and set
 * up for each item. The chosen look comes from a caller-supplied predicate, asked again on every
 * setup, every tap and in refreshChoices. Taps leave as assetTapped or cameraTapped signals.
 */
#include "platform/ImagePickerGrid.h"

#include "platform/CollectionViewCell.h"
#include "platform/Screen.h"
#include "platform/SystemStyle.h"

#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kAssetTile = QStringLiteral("ImagePickerAssetTile");
const QString kCameraTile = QStringLiteral("ImagePickerCameraTile");
// A tile's button is inset by this many pixels on each side, so the tint painted beneath it shows
// as a frame.
constexpr int kFrame = 3;

// One picture of the grid: a flat button with the picture, framed when chosen.
class AssetTile : public CollectionViewCell
{
public:
    explicit AssetTile(const QString &identifier)
        : CollectionViewCell(identifier)
        , button(new QToolButton(contentView()))
    {
        button->setAutoRaise(true);
    }
    void setChosen(bool chosen)
    {
        if (chosen == m_chosen)
            return;
        m_chosen = chosen;
        button->setChecked(chosen);
        update();
    }
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        // Drops the click connection, so a reused tile no longer emits the index of the item it
        // showed before.
        button->disconnect();
        setChosen(false);
    }

    QToolButton *button = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        button->setGeometry(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame));
        button->setIconSize(button->size());
    }
    void paintEvent(QPaintEvent *) override
    {
        // Unchosen tiles paint nothing; a chosen one fills its whole rect with the tint, which
        // shows only around the inset button.
        if (!m_chosen)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), SystemStyle::tintColor());
    }

private:
    bool m_chosen = false;
};

class CameraTile : public CollectionViewCell
{
public:
    explicit CameraTile(const QString &identifier)
        : CollectionViewCell(identifier)
        , button(new QPushButton(QStringLiteral("拍照"), contentView()))
    {
        button->setObjectName(QStringLiteral("pickerCamera"));
    }
    QPushButton *button = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        button->setGeometry(rect());
    }
};

} // namespace

ImagePickerGrid::ImagePickerGrid(const QList<ImagePickerAsset> &assets, const QString &tileNamePrefix, bool showsCamera,
                                 QWidget *parent)
    : CollectionView(parent)
    , m_assets(assets)
    , m_prefix(tileNamePrefix)
    , m_showsCamera(showsCamera)
{
    setObjectName(QStringLiteral("imagePickerGrid"));
    const qreal side = tileSide();
    setItemSize(QSizeF(side, side));
    setMinimumInteritemSpacing(kGap);
    setMinimumLineSpacing(kGap);
    setSectionInset(QMarginsF(kGap, kGap, kGap, kGap));
    setDataSource(this);
}

int ImagePickerGrid::tileSide() const
{
    // Four columns and five gaps span the screen: a 390-wide screen gives (390−4×5)/4 = 92.
    return (Screen::width() - kGap * (kColumns + 1)) / kColumns;
}

void ImagePickerGrid::setChosen(std::function<bool(int)> chosen)
{
    m_chosen = std::move(chosen);
}

void ImagePickerGrid::refreshChoices()
{
    for (CollectionViewCell *cell : visibleCells()) {
        auto *tile = dynamic_cast<AssetTile *>(cell);
        const std::optional<IndexPath> path = indexPathForCell(cell);
        if (tile && path)
            tile->setChosen(m_chosen && m_chosen(path->item() - (m_showsCamera ? 1 : 0)));
    }
}

int ImagePickerGrid::collectionViewNumberOfItemsInSection(CollectionView *, int)
{
    return int(m_assets.size()) + (m_showsCamera ? 1 : 0);
}

CollectionViewCell *ImagePickerGrid::collectionViewCellForItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    if (m_showsCamera && indexPath.item() == 0) {
        auto *camera = dequeueReusableCell<CameraTile>(kCameraTile);
        // A reused camera tile may still be connected, so the old connection is dropped first to
        // give one cameraTapped per click.
        camera->button->disconnect();
        connect(camera->button, &QPushButton::clicked, this, &ImagePickerGrid::cameraTapped);
        return camera;
    }
    const int index = indexPath.item() - (m_showsCamera ? 1 : 0);
    auto *tile = dequeueReusableCell<AssetTile>(kAssetTile);
    // The icon fills the tile minus the frame on both sides: 92 − 2×3 = 86 pixels square.
    const int side = tileSide() - 2 * kFrame;
    tile->button->setObjectName(m_prefix + QString::number(index));
    // Without a predicate the button is not checkable, so taps never toggle it.
    tile->button->setCheckable(bool(m_chosen));
    tile->button->setIcon(m_assets.at(index).filledPixmap(QSize(side, side)));
    tile->setChosen(m_chosen && m_chosen(index));
    // The tile's look follows the picker's choice, not the click.
    connect(tile->button, &QToolButton::clicked, this, [this, index, tile] {
        tile->button->setChecked(m_chosen && m_chosen(index));
        emit assetTapped(index);
    });
    return tile;
}

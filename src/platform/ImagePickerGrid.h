#pragma once

#include "platform/CollectionView.h"
#include "platform/CollectionViewDataSource.h"
#include "platform/ImagePickerAsset.h"

#include <QList>
#include <QString>

#include <functional>

// The grid of photo-library pictures the image pickers show: four square tiles a row, an
// optional camera tile first, each tile a button named "<prefix><index>", a chosen tile framed
// in the tint colour. Only the tiles in view exist.
class ImagePickerGrid : public CollectionView, public CollectionViewDataSource
{
    Q_OBJECT
public:
    // Tiles per row.
    static constexpr int kColumns = 4;
    // The space between and around the tiles.
    static constexpr int kGap = 4;

    // A grid of `assets` whose tiles are named `tileNamePrefix` and their index; with `showsCamera` a camera tile comes first.
    ImagePickerGrid(const QList<ImagePickerAsset> &assets, const QString &tileNamePrefix, bool showsCamera,
                    QWidget *parent = nullptr);

    // Tells which tiles show as chosen (none by default); call refreshChoices when the answer changes.
    void setChosen(std::function<bool(int index)> chosen);
    // Draws the tiles in view as chosen or not again.
    void refreshChoices();
    // The side of one tile.
    int tileSide() const;

    int collectionViewNumberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *collectionViewCellForItemAtIndexPath(CollectionView *collectionView,
                                                             const IndexPath &indexPath) override;

signals:
    // The tile of asset `index` was tapped.
    void assetTapped(int index);
    // The camera tile was tapped.
    void cameraTapped();

private:
    QList<ImagePickerAsset> m_assets;
    QString m_prefix;
    bool m_showsCamera = false;
    std::function<bool(int)> m_chosen;
};

#pragma once

#include "platform/IndexPath.h"

class CollectionView;
class CollectionViewCell;

// What a grid shows: its sections, their items and the item widgets.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;

    // How many sections the grid has (1 by default).
    virtual int numberOfSectionsInCollectionView(CollectionView *collectionView);
    // How many items `section` has.
    virtual int collectionViewNumberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    // The filled item for `indexPath`, usually dequeued from the grid by its reuse identifier.
    virtual CollectionViewCell *collectionViewCellForItemAtIndexPath(CollectionView *collectionView,
                                                                     const IndexPath &indexPath) = 0;
};

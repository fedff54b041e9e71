#pragma once

#include "platform/IndexPath.h"

#include <QSizeF>

class CollectionView;

// How a grid answers taps and, where items differ, their sizes.
class CollectionViewDelegate
{
public:
    virtual ~CollectionViewDelegate() = default;

    // The user tapped the item.
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath);
    // The item's size; an empty size (the default) uses the grid's itemSize.
    virtual QSizeF collectionViewSizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath);
};

/*
 * Default delegate answers: a tap on an item does nothing, and every item gets an empty size.
 */
#include "platform/CollectionViewDelegate.h"

void CollectionViewDelegate::collectionViewDidSelectItemAtIndexPath(CollectionView *, const IndexPath &)
{
}

QSizeF CollectionViewDelegate::collectionViewSizeForItemAtIndexPath(CollectionView *, const IndexPath &)
{
    return QSizeF();
}

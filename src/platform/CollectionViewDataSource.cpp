/*
 * Gives the default section count: one section unless a subclass overrides it.
 */
#include "platform/CollectionViewDataSource.h"

int CollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView *)
{
    return 1;
}

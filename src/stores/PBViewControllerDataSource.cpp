/*
 * Default data-source answers: a null picture, and an image view left as it is.
 */
#include "stores/PBViewControllerDataSource.h"

QPixmap PBViewControllerDataSource::viewControllerImageForPageAtIndex(PBViewController *, qint64)
{
    return QPixmap();
}

void PBViewControllerDataSource::viewControllerPresentImageViewForPageAtIndex(PBViewController *, ImageView *, qint64)
{
}

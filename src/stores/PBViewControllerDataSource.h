#pragma once

#include <QPixmap>

class ImageView;
class PBViewController;

// What the photo browser asks for its pages: how many there are and each page's picture, either
// at once or by filling the page's image view (possibly later, as a download arrives).
class PBViewControllerDataSource
{
public:
    virtual ~PBViewControllerDataSource() = default;

    // How many pages the browser shows.
    virtual qint64 numberOfPagesInViewController(PBViewController *viewController) = 0;
    // The picture of page `index` at once; a null picture when the data source fills the image view instead.
    virtual QPixmap viewControllerImageForPageAtIndex(PBViewController *viewController, qint64 index);
    // Fills `imageView` with the picture of page `index` (nothing by default).
    virtual void viewControllerPresentImageViewForPageAtIndex(PBViewController *viewController, ImageView *imageView, qint64 index);
};

#pragma once

#include "core/BaseViewController.h"
#include "platform/CollectionViewDataSource.h"
#include "platform/CollectionViewDelegate.h"
#include "stores/PBViewControllerDataSource.h"
#include "stores/PBViewControllerDelegate.h"

#include <QPointer>
#include <QStringList>

class CollectionView;

// The store's photo album ("商家相册"): a two-column grid of square thumbnails of the store's
// pictures. A tap opens the photo browser on that picture; the album gives the browser its pages
// and closes it on a single tap.
class ImageThumbailViewController : public BaseViewController,
                                    public CollectionViewDataSource,
                                    public CollectionViewDelegate,
                                    public PBViewControllerDataSource,
                                    public PBViewControllerDelegate
{
    Q_OBJECT
public:
    // The album of the pictures `imageList` (URLs as the server sends them; the same serve the browser).
    explicit ImageThumbailViewController(const QStringList &imageList, QObject *parent = nullptr);

    // Builds the grid over the page background.
    void viewDidLoad() override;

    // The pictures shown.
    const QStringList &smallUrlArray() const { return m_smallUrlArray; }
    // The grid, once loaded.
    CollectionView *collectionView() const;

    int collectionViewNumberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *collectionViewCellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    // Presents the photo browser on the tapped picture, without animation.
    void collectionViewDidSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

    qint64 numberOfPagesInViewController(PBViewController *viewController) override;
    // Loads page `index`'s picture into the browser's image view through the image cache.
    void viewControllerPresentImageViewForPageAtIndex(PBViewController *viewController, ImageView *imageView, qint64 index) override;
    // Closes the browser, without animation.
    void viewControllerDidSingleTapedPageAtIndex(PBViewController *viewController, qint64 index, const QPixmap &presentedImage) override;

private:
    QStringList m_smallUrlArray;
    QPointer<CollectionView> m_collectionView;
};

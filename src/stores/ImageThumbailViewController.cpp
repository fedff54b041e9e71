/*
 * Shows a list of picture URLs as a grid of square thumbnails, and opens a photo browser on the
 * one that is tapped. The controller serves as data source and delegate for both the grid and the
 * browser. Both therefore read the same URL list: the grid takes its item count and cell pictures
 * from it, and the browser takes its page count and page pictures. collectionView() returns
 * nullptr until viewDidLoad has built the grid. A single tap in the browser makes the controller
 * that presented it dismiss it.
 */
#include "stores/ImageThumbailViewController.h"

#include "core/Theme.h"
#include "platform/CollectionView.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "stores/ImageThumbailCell.h"
#include "stores/PBViewController.h"

#include <QWidget>

ImageThumbailViewController::ImageThumbailViewController(const QStringList &imageList, QObject *parent)
    : BaseViewController(parent)
    , m_smallUrlArray(imageList)
{
    setTitle(QStringLiteral("商家相册"));
}

CollectionView *ImageThumbailViewController::collectionView() const
{
    return m_collectionView;
}

void ImageThumbailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QWidget *root = view();
    auto *background = new ImageView(root);
    background->setObjectName(QStringLiteral("albumBackground"));
    // The background covers the root view's rect as it is at load time; later resizes do not refit
    // it.
    background->setGeometry(root->rect());
    background->setBackgroundColor(Theme::background());

    const int W = Screen::width();
    auto *grid = new CollectionView(root);
    grid->setObjectName(QStringLiteral("albumGrid"));
    // The grid's height is the screen height less the status bar and a further 44 points.
    grid->setGeometry(0, 0, W, Screen::height() - Screen::statusBarHeight() - 44);
    grid->setSectionInset(QMarginsF(15, 15, 15, 15));
    // Each row holds two squares. With W 375, each side is 157.5, and two of them plus the
    // 10-point gap take 325 of the 345 points inside the 15-point insets.
    const qreal side = (W - 60) / 2.0;
    grid->setItemSize(QSizeF(side, side));
    grid->setMinimumLineSpacing(10);
    grid->setMinimumInteritemSpacing(10);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setAlwaysBounceVertical(true);
    // The viewport does not paint its own background, so the background image view beneath shows
    // through.
    grid->viewport()->setAutoFillBackground(false);
    // Data source and delegate are set before reloadData, so the first load already asks this
    // controller for its items.
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_collectionView = grid;
    grid->reloadData();
}

int ImageThumbailViewController::collectionViewNumberOfItemsInSection(CollectionView *, int)
{
    return int(m_smallUrlArray.size());
}

CollectionViewCell *ImageThumbailViewController::collectionViewCellForItemAtIndexPath(CollectionView *collectionView,
                                                                                    const IndexPath &indexPath)
{
    auto *cell = collectionView->dequeueReusableCell<ImageThumbailCell>(ImageThumbailCell::kIdentifier);
    // QStringList::value gives an empty string for a row past the end. The wide placeholder is
    // passed along with the URL.
    cell->imageView()->setImageWithUrl(m_smallUrlArray.value(indexPath.row), ImageNames::name(ImageNames::WidePlaceholder));
    return cell;
}

void ImageThumbailViewController::collectionViewDidSelectItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    auto *browser = new PBViewController;
    browser->setPb_dataSource(this);
    browser->setPb_delegate(this);
    // The browser opens on the tapped picture's index, which is also its index in the URL list.
    browser->setInitializePageIndex(indexPath.row);
    presentViewController(browser, false);
}

qint64 ImageThumbailViewController::numberOfPagesInViewController(PBViewController *)
{
    return m_smallUrlArray.size();
}

void ImageThumbailViewController::viewControllerPresentImageViewForPageAtIndex(PBViewController *, ImageView *imageView, qint64 index)
{
    // A null image view is skipped. The 64-bit index is narrowed to int before the lookup, and an
    // index out of range reads an empty URL.
    if (imageView)
        imageView->setImageWithUrl(m_smallUrlArray.value(int(index)), ImageNames::name(ImageNames::WidePlaceholder));
}

void ImageThumbailViewController::viewControllerDidSingleTapedPageAtIndex(PBViewController *viewController, qint64, const QPixmap &)
{
    if (!viewController)
        return;
    // The browser is closed through the controller that presented it; if there is none, nothing
    // happens.
    if (ViewController *presenting = viewController->presentingViewController())
        presenting->dismissViewController(false);
}

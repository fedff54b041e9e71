/*
 * Exercises the store photo album. ImageThumbailViewController shows a two-column grid of
 * ImageThumbailCell thumbnails built from a URL list; tapping one presents a PBViewController that
 * pages through the same pictures with PBImageScrollerViewController pages, each wrapping a
 * ZoomableImageView. The fixture generates PNG pictures and serves them by path from the fake
 * server, optionally holding one path's reply until released. It also resets the shared PhotoAlbum
 * folder and authorisation around each test. BareSource supplies browsers whose pages never get a
 * picture. Tests cover grid layout, placeholders, page bounds and counter text, wheel and
 * double-tap paging and zoom, zoom limits, saving, and reuse of page controllers.
 */
#include "StoreScreenFixture.h"

#include "platform/CollectionView.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/PageView.h"
#include "platform/PhotoAlbum.h"
#include "platform/ScrollView.h"
#include "platform/Timer.h"
#include "platform/ZoomableImageView.h"
#include "stores/ImageThumbailCell.h"
#include "stores/ImageThumbailViewController.h"
#include "stores/PBImageScrollerViewController.h"
#include "stores/PBViewController.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <map>

namespace {

// A drawn picture of `size`, in its own colours so two pictures never look alike.
QImage drawn(const QSize &size, int hue)
{
    // RGB32 matches the format every comparison converts decoded pictures to, so equality is exact
    // pixel for pixel.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(hue, 200, 230));
    // The second stop is 60 degrees on, wrapped at 360: hue 318 gives 18.
    gradient.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 160, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    // A white ellipse a third of the picture's size, offset by a third of each side, sits roughly
    // in the middle.
    painter.drawEllipse(QRect(QPoint(0, 0), size / 3).translated(size.width() / 3, size.height() / 3));
    return image;
}

// PNG is lossless, so the decoded served bytes equal the source image.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pages from a test: none at all, or one that never has a picture.
class BareSource : public QObject, public PBViewControllerDataSource
{
public:
    // Overrides only the page count; the browser gets nothing else from this source, so no page
    // ever has a picture.
    explicit BareSource(qint64 pages)
        : m_pages(pages)
    {
    }
    qint64 numberOfPagesInViewController(PBViewController *) override { return m_pages; }

private:
    qint64 m_pages;
};

class AlbumFixture : public StoreScreenFixture
{
protected:
    void SetUp() override
    {
        StoreScreenFixture::SetUp();
        Timer::setTimeScale(0.2);
        // Empties the shared album folder so savedFiles() lists only this test's saves.
        QDir(PhotoAlbum::shared().albumFolder()).removeRecursively();
        PhotoAlbum::shared().setAuthorizationStatus(PhotoAlbum::Authorization::Authorized);
        // Paths that were never served get a 404. The path named by heldPath waits until
        // server.release().
        server.setHandler([this](const RecordedRequest &request) {
            const auto it = pictures.find(request.path);
            if (it == pictures.end())
                return FakeServer::Reply::httpStatus(404);
            FakeServer::Reply reply = FakeServer::Reply::raw(it->second);
            reply.contentType = "image/png";
            return request.path == heldPath ? reply.heldUntilReleased() : reply;
        });
    }
    // Releases any held reply before the base teardown. Authorisation is reset because PhotoAlbum
    // is shared between tests.
    void TearDown() override
    {
        heldPath.clear();
        server.release();
        PhotoAlbum::shared().setAuthorizationStatus(PhotoAlbum::Authorization::NotDetermined);
        StoreScreenFixture::TearDown();
    }

    // Serves `count` pictures (the second one smaller than half the screen, the fourth 1600 × 1200) and opens the album.
    void open(int count) { openAlbum(serve(count)); }
    void openAlbum(const QStringList &urls)
    {
        album = new ImageThumbailViewController(urls);
        push(album);
        grid = album->collectionView();
        ASSERT_NE(grid, nullptr);
    }
    // Serves `count` pictures; their URLs.
    QStringList serve(int count)
    {
        QStringList urls;
        for (int i = 0; i < count; ++i) {
            // Index 1 is 160 × 120 and index 3 is 1600 × 1200; all others are 750 × 500. Hues step
            // by 53 degrees: i = 7 gives 11.
            const QSize size = i == 1 ? QSize(160, 120) : i == 3 ? QSize(1600, 1200) : QSize(750, 500);
            // Paths are 1-based: i = 0 serves /pics/1.png.
            const QString path = QStringLiteral("/pics/%1.png").arg(i + 1);
            images[path] = drawn(size, (i * 53) % 360);
            pictures[path] = png(images[path]);
            urls << QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
        }
        return urls;
    }
    ImageThumbailCell *thumbnail(int index) const
    {
        // Null while no cell exists at that row yet, or if the cell is of another type.
        return dynamic_cast<ImageThumbailCell *>(grid->cellForItemAtIndexPath(IndexPath::forRow(index, 0)));
    }
    bool thumbnailsLoaded(int count) const
    {
        // True only once each of the first `count` cells exists and has its URL picture loaded.
        return ScreenDriver::waitUntil([this, count] {
            for (int i = 0; i < count; ++i) {
                ImageThumbailCell *cell = thumbnail(i);
                if (!cell || !cell->imageView()->hasLoadedUrlImage())
                    return false;
            }
            return true;
        });
    }
    // Taps thumbnail `index` and waits for the browser.
    void openBrowser(int index)
    {
        ImageThumbailCell *cell = thumbnail(index);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver->tap(cell));
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return browser() && browser()->isVisible(); }));
    }
    // The browser is whatever the album has presented, if that is a PBViewController.
    PBViewController *browser() const { return qobject_cast<PBViewController *>(album ? album->presentedViewController() : nullptr); }
    PBImageScrollerViewController *shownPage() const
    {
        return browser() ? browser()->imageScrollerViewControllerForPage(browser()->currentPage()) : nullptr;
    }
    bool pageLoaded() const
    {
        return ScreenDriver::waitUntil([this] { return shownPage() && shownPage()->imageView()->hasLoadedUrlImage(); });
    }
    void swipe(int dx)
    {
        QPointer<PageView> pager = browser()->pageView();
        // A horizontal drag centred on x = 187, y = 333 on a 375-point-wide screen. A negative dx
        // moves the finger left, towards the next page: dx = -200 runs from 287 to 87.
        driver->drag(pager, QPointF(187 - dx / 2, 333), QPointF(187 + dx / 2, 333), 4, true);
        ASSERT_TRUE(atRest(pager));
    }
    // Waits until `view` has stopped moving; false when it went away meanwhile (its browser closed).
    static bool atRest(ScrollView *view)
    {
        const QPointer<ScrollView> watched(view);
        // Returns false when the view was deleted, even though the wait itself ended.
        return ScreenDriver::waitUntil([watched] { return !watched || !watched->isScrolling(); }) && watched;
    }
    QString position() const { return browser() ? browser()->indicatorLabel()->text() : QString(); }
    // Counts recorded requests for one path, to check that each picture is fetched once.
    int requestsFor(const QString &path) const
    {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // `pictures` holds the served bytes; `images` holds the source images used for pixel
    // comparisons.
    std::map<QString, QByteArray> pictures;
    std::map<QString, QImage> images;
    QString heldPath;
    QPointer<ImageThumbailViewController> album;
    QPointer<CollectionView> grid;
};

} // namespace

TEST_F(AlbumFixture, FiveUrlsGiveFiveThumbnailsInTwoColumns)
{
    open(5);
    EXPECT_EQ(album->title(), QStringLiteral("商家相册"));
    EXPECT_EQ(grid->numberOfItemsInSection(0), 5);
    ASSERT_TRUE(thumbnailsLoaded(5));
    // 375 minus two 15-point margins and a 30-point gap gives two columns of 157.5 points each.
    const qreal side = (375 - 60) / 2.0;
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(0, 0)), QRectF(15, 15, side, side));
    // The flow spreads a row over the width: the second column ends 15 points from the edge.
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(1, 0)), QRectF(375 - 15 - side, 15, side, side));
    // Rows are 10 points apart.
    EXPECT_EQ(grid->rectForItemAtIndexPath(IndexPath::forRow(2, 0)), QRectF(15, 15 + side + 10, side, side));
    EXPECT_EQ(thumbnail(0)->imageView()->contentMode(), ImageView::ContentMode::ScaleAspectFill);
    screenshot(QStringLiteral("album"));
}

TEST_F(AlbumFixture, AThumbnailShowsThePlaceholderUntilItsPictureArrivesAndKeepsItForABadUrl)
{
    heldPath = QStringLiteral("/pics/1.png");
    // The second URL is empty, so its thumbnail never leaves the placeholder.
    openAlbum({serve(1).first(), QString()});
    // The one active request is the held first picture.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return thumbnail(0) && thumbnail(1) && server.activeCount() == 1; }));
    EXPECT_EQ(thumbnail(0)->imageView()->imageName(), QStringLiteral("zhanweitu_750"));
    EXPECT_EQ(thumbnail(1)->imageView()->imageName(), QStringLiteral("zhanweitu_750")) << "an empty picture string";
    server.release();
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return thumbnail(0)->imageView()->hasLoadedUrlImage(); }));
}

TEST_F(AlbumFixture, TheThirdThumbnailOpensTheBrowserOnItsPictureAndEachUrlIsFetchedOnce)
{
    open(5);
    ASSERT_TRUE(thumbnailsLoaded(5));
    openBrowser(2);
    EXPECT_EQ(browser()->numberOfPages(), 5);
    EXPECT_EQ(position(), QStringLiteral("3/5"));
    ASSERT_TRUE(pageLoaded());
    EXPECT_EQ(shownPage()->imageView()->image().toImage().convertToFormat(QImage::Format_RGB32), images[QStringLiteral("/pics/3.png")]);
    EXPECT_EQ(album->appearanceState(), ViewController::AppearanceState::Disappeared) << "presented over everything";
    swipe(-200);
    EXPECT_EQ(position(), QStringLiteral("4/5"));
    ASSERT_TRUE(pageLoaded());
    // Thumbnails and browser pages together fetch each URL exactly once.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(requestsFor(QStringLiteral("/pics/%1.png").arg(i)), 1) << i;
    screenshot(QStringLiteral("browser-fitted"));
}

TEST_F(AlbumFixture, SwipesStopAtTheFirstAndTheLastPicture)
{
    open(5);
    openBrowser(0);
    EXPECT_EQ(position(), QStringLiteral("1/5"));
    // Dragging right on the first page stays on page 0.
    swipe(200);
    EXPECT_EQ(browser()->currentPage(), 0);
    for (int page = 1; page < 5; ++page) {
        swipe(-200);
        EXPECT_EQ(browser()->currentPage(), page);
    }
    EXPECT_EQ(position(), QStringLiteral("5/5"));
    swipe(-200);
    EXPECT_EQ(browser()->currentPage(), 4);
    // Pages outside 0…4 have no controller.
    EXPECT_EQ(browser()->imageScrollerViewControllerForPage(5), nullptr);
    EXPECT_EQ(browser()->imageScrollerViewControllerForPage(-1), nullptr);
}

TEST_F(AlbumFixture, TheWheelOverAPhotoTurnsToAWholePhotoAndTheCounterFollows)
{
    open(6);
    openBrowser(1);
    EXPECT_EQ(position(), QStringLiteral("2/6"));
    QPointer<PageView> pager = browser()->pageView();
    ASSERT_TRUE(pageLoaded());
    // One notch of -1 turns to the next page, and the offset lands exactly on a page boundary.
    ASSERT_TRUE(driver->wheel(shownPage()->view(), -1));
    ASSERT_TRUE(atRest(pager));
    const qreal width = pager->viewport()->width();
    EXPECT_DOUBLE_EQ(pager->contentOffset().x(), 2 * width) << "no half of two photos";
    EXPECT_EQ(position(), QStringLiteral("3/6"));
    ASSERT_TRUE(pageLoaded());
    screenshot(QStringLiteral("browser-after-wheel"));
    // Back the other way, two notches at once: still one whole photo.
    ASSERT_TRUE(driver->wheel(shownPage()->view(), 1));
    ASSERT_TRUE(driver->wheel(shownPage()->view(), 1));
    ASSERT_TRUE(atRest(pager));
    EXPECT_DOUBLE_EQ(pager->contentOffset().x(), width);
    EXPECT_EQ(position(), QStringLiteral("2/6"));
}

TEST_F(AlbumFixture, ADoubleTapZoomsAroundTheTapAndASecondGoesBack)
{
    open(5);
    openBrowser(0);
    ASSERT_TRUE(pageLoaded());
    // Weakly held: a double tap taken for a single tap closes the browser, and the page with it.
    QPointer<ZoomableImageView> page = shownPage()->scrollView();
    // 750 points shown on a 375-point screen.
    const qreal fitted = page->fittedScale();
    EXPECT_DOUBLE_EQ(fitted, 0.5) << "750 points wide on a 375-point screen";
    EXPECT_DOUBLE_EQ(page->zoomScale(), fitted);
    const QPoint at = page->viewport()->mapTo(window.get(), QPoint(100, 333));
    driver->doubleTapAt(at);
    // The wait also ends if the page is destroyed; the next assert tells the two outcomes apart.
    ASSERT_TRUE(ScreenDriver::waitUntil([page] { return !page || (page->zoomScale() > 0.6 && !page->isScrolling()); }));
    ASSERT_FALSE(page.isNull()) << "the first double tap closed the browser";
    // Zoom target is three times fitted, capped at 2: min(1.5, 2) = 1.5.
    EXPECT_NEAR(page->zoomScale(), std::min(3 * fitted, 2.0), 1e-6);
    screenshot(QStringLiteral("browser-zoomed"));
    driver->doubleTapAt(at);
    ASSERT_TRUE(ScreenDriver::waitUntil([page, fitted] { return !page || (std::abs(page->zoomScale() - fitted) < 1e-6 && !page->isScrolling()); }));
    ASSERT_FALSE(page.isNull()) << "the second double tap closed the browser";
    // Gives a delayed single-tap handler time to fire, had it been triggered.
    ScreenDriver::processEvents(150);
    EXPECT_TRUE(browser()) << "double taps are no single tap";
}

TEST_F(AlbumFixture, ThePictureOfADoubleTapOnTheBigPictureStopsAtTwice)
{
    open(5);
    openBrowser(3);
    ASSERT_TRUE(pageLoaded());
    ZoomableImageView *page = shownPage()->scrollView();
    // Fitted 375/1600 ≈ 0.234; three times that ≈ 0.703 stays below the cap. setZoomScale(5) is
    // clamped to 2.
    EXPECT_DOUBLE_EQ(page->fittedScale(), 375.0 / 1600.0);
    page->zoomAtPoint(QPointF(187, 333), false);
    EXPECT_NEAR(page->zoomScale(), 3 * 375.0 / 1600.0, 1e-6);
    page->setZoomScale(5);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0);
}

TEST_F(AlbumFixture, ASmallPictureFitsTheScreen)
{
    open(5);
    openBrowser(1);
    ASSERT_TRUE(pageLoaded());
    ZoomableImageView *page = shownPage()->scrollView();
    // 160 points are scaled up to 375, a zoom of 2.34375, above the double-tap cap of 2. The
    // maximum zoom must still be at least the minimum.
    EXPECT_DOUBLE_EQ(page->zoomScale(), 375.0 / 160.0);
    EXPECT_EQ(page->imageView()->width(), 375);
    EXPECT_GE(page->maximumZoomScale(), page->minimumZoomScale());
}

TEST_F(AlbumFixture, ALongPressDoesNothingAndASingleTapClosesTheBrowser)
{
    open(5);
    openBrowser(2);
    ASSERT_TRUE(pageLoaded());
    ASSERT_TRUE(driver->longPress(shownPage()->scrollView()));
    ScreenDriver::processEvents(150);
    EXPECT_TRUE(browser() && browser()->isVisible());
    ASSERT_TRUE(driver->tap(shownPage()->scrollView()));
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return !album->presentedViewController(); }));
    EXPECT_TRUE(waitUntilTop(album));
    EXPECT_EQ(grid->numberOfItemsInSection(0), 5) << "the album stays as it was";
}

TEST_F(AlbumFixture, AGrantedSaveWritesThePictureShown)
{
    open(5);
    openBrowser(2);
    ASSERT_TRUE(pageLoaded());
    ASSERT_TRUE(driver->tap(browser()->saveButton()));
    ASSERT_TRUE(hudShown(QStringLiteral("成功保存到相册，可去照片查询")));
    const QStringList files = PhotoAlbum::shared().savedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QImage(files.first()).convertToFormat(QImage::Format_RGB32),
              shownPage()->imageView()->image().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(AlbumFixture, ARefusedSaveSaysSoAndTheBrowserStays)
{
    // Denied before the browser opens, so the save attempt is refused.
    PhotoAlbum::shared().setAuthorizationStatus(PhotoAlbum::Authorization::Denied);
    open(5);
    openBrowser(0);
    ASSERT_TRUE(pageLoaded());
    ASSERT_TRUE(driver->tap(browser()->saveButton()));
    EXPECT_TRUE(hudShown(QStringLiteral("保存失败，权限未开")));
    EXPECT_TRUE(PhotoAlbum::shared().savedFiles().isEmpty());
    EXPECT_TRUE(browser() && browser()->isVisible());
}

TEST_F(AlbumFixture, ASaveWhileThePictureLoadsStoresThePlaceholderShown)
{
    // The third picture is held, so its page still shows the placeholder image when saved.
    heldPath = QStringLiteral("/pics/3.png");
    open(5);
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return thumbnail(2); }));
    openBrowser(2);
    EXPECT_EQ(shownPage()->imageView()->imageName(), QStringLiteral("zhanweitu_750"));
    ASSERT_TRUE(driver->tap(browser()->saveButton()));
    ASSERT_TRUE(hudShown(QStringLiteral("成功保存到相册，可去照片查询")));
    const QStringList files = PhotoAlbum::shared().savedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QImage(files.first()).convertToFormat(QImage::Format_RGB32),
              Images::named(QStringLiteral("zhanweitu_750")).toImage().convertToFormat(QImage::Format_RGB32));
}

// Mended: the save read the page's picture on a worker thread and reported success for a page
// with nothing to save.
TEST_F(AlbumFixture, APageWithoutAnyPictureSavesNothingAndSaysNothing)
{
    open(1);
    // `source` is a local; the browser is dismissed before it goes out of scope.
    BareSource source(3);
    auto *bare = new PBViewController;
    bare->setPb_dataSource(&source);
    album->presentViewController(bare, false);
    ASSERT_TRUE(ScreenDriver::waitUntil([bare] { return bare->isVisible(); }));
    // With this source, page 0 has a null image.
    EXPECT_TRUE(bare->imageScrollerViewControllerForPage(0)->imageView()->image().isNull());
    ASSERT_TRUE(driver->tap(bare->saveButton()));
    ScreenDriver::processEvents(100);
    EXPECT_TRUE(PhotoAlbum::shared().savedFiles().isEmpty());
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("成功保存到相册，可去照片查询")));
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("保存失败，权限未开"))) << "nothing was tried";
    album->dismissViewController(false);
}

// Mended: a browser whose data source has no pages failed instead of showing none.
TEST_F(AlbumFixture, ABrowserWithNoPagesShowsNone)
{
    open(1);
    BareSource source(0);
    auto *empty = new PBViewController;
    empty->setPb_dataSource(&source);
    // A start index of 2 with zero pages still yields page 0.
    empty->setInitializePageIndex(2);
    album->presentViewController(empty, false);
    ASSERT_TRUE(ScreenDriver::waitUntil([empty] { return empty->isVisible(); }));
    EXPECT_EQ(empty->numberOfPages(), 0);
    EXPECT_EQ(empty->currentPage(), 0);
    EXPECT_EQ(empty->pageView()->numberOfPages(), 0);
    EXPECT_EQ(empty->pageView()->pageAt(0), nullptr);
    EXPECT_FALSE(empty->indicatorLabel()->isVisible());
    ASSERT_TRUE(driver->tap(empty->saveButton()));
    ScreenDriver::processEvents(50);
    EXPECT_TRUE(PhotoAlbum::shared().savedFiles().isEmpty());
    album->dismissViewController(false);
}

TEST_F(AlbumFixture, FiftyPicturesKeepThreePageControllers)
{
    open(50);
    openBrowser(0);
    // Six swipes from page 0 reach page 6, shown as 7/50.
    for (int page = 1; page <= 6; ++page) {
        swipe(-200);
        ASSERT_EQ(browser()->currentPage(), page);
        EXPECT_EQ(shownPage()->page(), page);
    }
    // However far the browser pages, only three page controllers and three zoom views exist.
    EXPECT_EQ(browser()->reusableImageScrollerViewControllers().size(), 3);
    EXPECT_EQ(browser()->findChildren<PBImageScrollerViewController *>().size(), 3);
    EXPECT_EQ(browser()->pageView()->contentView()->findChildren<ZoomableImageView *>().size(), 3);
    EXPECT_EQ(position(), QStringLiteral("7/50"));
}

TEST_F(AlbumFixture, AStartPageOutsideThePicturesStartsOnTheFirst)
{
    open(3);
    // -1, 3 (one past the last of three) and 7 all fall back to page 0.
    for (qint64 start : {qint64(-1), qint64(3), qint64(7)}) {
        auto *pb = new PBViewController;
        // The album itself serves as the browser's data source.
        pb->setPb_dataSource(album.data());
        pb->setInitializePageIndex(start);
        album->presentViewController(pb, false);
        ASSERT_TRUE(ScreenDriver::waitUntil([pb] { return pb->isVisible(); }));
        EXPECT_EQ(pb->currentPage(), 0) << start;
        EXPECT_EQ(pb->indicatorLabel()->text(), QStringLiteral("1/3"));
        album->dismissViewController(false);
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !album->presentedViewController(); }));
    }
}

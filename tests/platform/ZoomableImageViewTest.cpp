/*
 * Drives a ZoomableImageView filling the fixture's window, which the expected numbers show to be
 * 375 by 667, using solid-colour pictures of chosen sizes. In every case here the fitted scale is
 * the width ratio, the zoom scale starts there, and the maximum zoom is 2 unless the fitted scale
 * is larger. Taps go to the viewport: two clicks zoom, while one click is reported as singleTapped
 * only after the wait for a second click. Long presses come from the fixture's driver.
 */
#include "ListTestSupport.h"

#include "platform/ImageView.h"
#include "platform/ZoomableImageView.h"

#include <QSignalSpy>

namespace {

class ZoomableImageViewTest : public ListFixture
{
protected:
    void TearDown() override
    {
        // QPointer turns null if the page is already gone, and the delete then does nothing; the
        // page is removed before the fixture's own teardown.
        delete page.data();
        ListFixture::TearDown();
    }
    ZoomableImageView *makePage(const QSize &picture)
    {
        page = new ZoomableImageView(window.get());
        page->setGeometry(window->rect());
        page->show();
        // Only the pixmap's size matters to the scales, so a plain fill is enough.
        QPixmap pixmap(picture);
        pixmap.fill(Qt::darkGreen);
        page->setImage(pixmap);
        return page;
    }
    void doubleTap(const QPoint &at)
    {
        // Two clicks at the same point, one right after the other, are read as a double tap.
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
    }
    QPointer<ZoomableImageView> page;
};

} // namespace

TEST_F(ZoomableImageViewTest, ThePictureFitsWholeAndSitsInTheMiddle)
{
    makePage(QSize(750, 500));
    // A picture 750 wide in a 375-wide view fits at 0.5, so it shows at 375 by 250.
    EXPECT_DOUBLE_EQ(page->fittedScale(), 0.5);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 0.5);
    EXPECT_EQ(page->imageView()->size(), QSize(375, 250));
    const QPoint at = page->imageView()->mapTo(page.data(), QPoint(0, 0));
    EXPECT_EQ(at.x(), 0);
    // The vertical offset is (667 − 250) / 2 = 208.5, with one pixel allowed either way for
    // rounding.
    EXPECT_NEAR(at.y(), (667 - 250) / 2.0, 1) << "centred";
}

TEST_F(ZoomableImageViewTest, ADoubleTapZoomsInAroundThePointAndASecondGoesBack)
{
    makePage(QSize(750, 500));
    QSignalSpy single(page.data(), &ZoomableImageView::singleTapped);
    doubleTap(QPoint(100, 333));
    // The zoom animates, so the test waits until the scale passes 1 and scrolling has stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->zoomScale() > 1.0 && !page->isScrolling(); }, 2000));
    // Three times the fitted scale is 1.5, below the maximum of 2.
    EXPECT_NEAR(page->zoomScale(), 1.5, 1e-6);
    doubleTap(QPoint(200, 333));
    // A second double tap returns the scale to the fitted 0.5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(page->zoomScale() - 0.5) < 1e-6; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(single.count(), 0) << "double taps are no single taps";
}

TEST_F(ZoomableImageViewTest, ASingleTapIsReportedOnceNoSecondTapFollows)
{
    makePage(QSize(400, 400));
    QSignalSpy single(page.data(), &ZoomableImageView::singleTapped);
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, QPoint(187, 333));
    // Nothing is reported right away, because the view first waits to see whether a second tap
    // follows.
    EXPECT_EQ(single.count(), 0);
    ASSERT_TRUE(single.wait(2000));
    EXPECT_DOUBLE_EQ(page->zoomScale(), page->fittedScale());
}

TEST_F(ZoomableImageViewTest, ALongPressIsReportedWhenItEndsAndIsNoTap)
{
    makePage(QSize(400, 400));
    QSignalSpy single(page.data(), &ZoomableImageView::singleTapped);
    QSignalSpy longPress(page.data(), &ZoomableImageView::longPressed);
    // The press is reported once, and the fitted scale shows it caused no zoom.
    ASSERT_TRUE(driver->longPress(page.data()));
    EXPECT_EQ(longPress.count(), 1);
    QTest::qWait(100);
    EXPECT_EQ(single.count(), 0);
    EXPECT_DOUBLE_EQ(page->zoomScale(), page->fittedScale());
}

// Mended: a picture smaller than half the view fits at a scale above 2, which was also the
// maximum, so zooming went below the fitted size.
TEST_F(ZoomableImageViewTest, APictureSmallerThanHalfTheViewFitsAndNeverZoomsBelowItsFittedSize)
{
    // A picture 160 wide gives a fitted scale of 375 / 160 = 2.34375, which is above kMaximumScale
    // of 2.
    makePage(QSize(160, 120));
    const qreal fitted = 375.0 / 160.0;
    ASSERT_GT(fitted, ZoomableImageView::kMaximumScale);
    EXPECT_DOUBLE_EQ(page->zoomScale(), fitted);
    EXPECT_GE(page->maximumZoomScale(), page->minimumZoomScale());
    // A request for 1.0 is raised to the fitted scale, so the picture stays 375 wide.
    page->setZoomScale(1.0);
    EXPECT_DOUBLE_EQ(page->zoomScale(), fitted);
    EXPECT_EQ(page->imageView()->width(), 375);
}

TEST_F(ZoomableImageViewTest, ZoomStopsAtTwiceThePictureSize)
{
    makePage(QSize(200, 150));
    EXPECT_DOUBLE_EQ(page->fittedScale(), 375.0 / 200.0);
    // With a fitted scale of 1.875, a request for 10 stops at 2.0.
    page->setZoomScale(10);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0);
}

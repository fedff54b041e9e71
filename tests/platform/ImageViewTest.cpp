/*
 * Tests named pictures, URL loading into ImageView through the shared ImageCache and a local
 * FakeServer, frame animation, tap handling, LoadingPanel layout and the scaled copies that
 * ImageView keeps for drawing. ImageUrlFixture empties the cache and allows plain http before each
 * test, so every download really reaches the server. Waits use QTest::qWaitFor because replies and
 * imageLoaded arrive through the event loop. Downloads of one URL are shared, and each view
 * decodes the result at its own pixel size unless told not to.
 */
#include "support/FakeServer.h"
#include "support/QtPrinters.h"

#include "platform/AppSettings.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/LoadingPanel.h"
#include "platform/Timer.h"

#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A uniform PNG, 4 x 4 unless another size is given, small enough for many replies.
QByteArray pngOf(const QColor &color, const QSize &size = QSize(4, 4))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeServer::Reply pngReply(const QColor &color)
{
    FakeServer::Reply reply = FakeServer::Reply::raw(pngOf(color));
    reply.contentType = "image/png";
    return reply;
}

// Reading one pixel is enough because every test picture is filled with a single colour.
QColor colourOf(const QPixmap &pixmap)
{
    return pixmap.toImage().pixelColor(0, 0);
}

class ImageUrlFixture : public ::testing::Test
{
protected:
    // Both cache stores are emptied so that each test's first lookup has to download.
    void SetUp() override
    {
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        // The fake server speaks plain http, which the settings must allow.
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
    }
    // An empty value puts the plain http setting back for tests outside this fixture.
    void TearDown() override { AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QString()); }
    QUrl urlFor(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path)); }

    FakeServer server;
};

} // namespace

TEST(ImagesTest, NamedPicturesComeFromTheResources)
{
    EXPECT_TRUE(Images::exists(QStringLiteral("zanwushuju")));
    const QPixmap noData = Images::named(QStringLiteral("zanwushuju"));
    EXPECT_EQ(noData.size(), QSize(320, 320));
    // Names are looked up even when they carry an extension.
    EXPECT_TRUE(Images::exists(QStringLiteral("launch1.jpg"))) << "a name with its old extension finds our drawing";
    for (const QString &frame : LoadingPanel::frameNames())
        EXPECT_TRUE(Images::exists(frame)) << frame.toStdString();
}

TEST(ImagesTest, MissingNameGivesADrawnPlaceholder)
{
    EXPECT_FALSE(Images::exists(QStringLiteral("no_such_picture")));
    const QPixmap missing = Images::named(QStringLiteral("no_such_picture"));
    EXPECT_FALSE(missing.isNull());
    EXPECT_FALSE(Images::named(QString()).isNull());
    // Empty names and names shaped like paths still yield a drawn placeholder rather than a null
    // picture.
    EXPECT_FALSE(Images::named(QStringLiteral("../../etc/passwd")).isNull());
    ImageView view(QStringLiteral("no_such_picture"));
    EXPECT_FALSE(view.image().isNull());
}

TEST_F(ImageUrlFixture, PlaceholderUntilTheDownloadArrivesThenCached)
{
    server.setReply(QStringLiteral("/img/a.png"), pngReply(Qt::red));
    ImageView view;
    QSignalSpy loaded(&view, &ImageView::imageLoaded);
    view.setImageWithUrl(urlFor(QStringLiteral("/img/a.png")), QStringLiteral("zhanweitu_200"));
    // The 200 x 200 placeholder is set synchronously before any reply comes back.
    EXPECT_EQ(view.image().size(), QSize(200, 200)) << "the placeholder shows first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 1; }, 5000));
    EXPECT_EQ(colourOf(view.image()), QColor(Qt::red));
    EXPECT_TRUE(view.hasLoadedUrlImage());

    // The second view passes the URL as a string and is served from memory, so the download count
    // does not move.
    const int downloads = ImageCache::shared().downloadCount();
    ImageView second;
    second.setImageWithUrl(urlFor(QStringLiteral("/img/a.png")).toString(), QStringLiteral("zhanweitu_200"));
    EXPECT_EQ(colourOf(second.image()), QColor(Qt::red)) << "a cached picture shows at once";
    EXPECT_EQ(ImageCache::shared().downloadCount(), downloads);
    EXPECT_GT(ImageCache::shared().diskSizeBytes(), 0);
}

TEST_F(ImageUrlFixture, RemovingAnEntryFetchesThePictureAnew)
{
    const QUrl url = urlFor(QStringLiteral("/welcome.png"));
    server.setReply(QStringLiteral("/welcome.png"), pngReply(Qt::red));
    ImageView view;
    QSignalSpy loaded(&view, &ImageView::imageLoaded);
    view.setImageWithUrl(url, QStringLiteral("welcome_first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 1; }, 5000));

    server.setReply(QStringLiteral("/welcome.png"), pngReply(Qt::blue));
    // Removing the entry forces the next load to go back to the server, which now answers blue.
    ImageCache::shared().removeImageForUrl(url);
    EXPECT_TRUE(ImageCache::shared().imageForUrl(url).isNull());
    view.setImageWithUrl(url, QStringLiteral("welcome_first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 2; }, 5000));
    EXPECT_EQ(colourOf(view.image()), QColor(Qt::blue));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(ImageUrlFixture, FailedOrBadDownloadsKeepThePlaceholder)
{
    server.setReply(QStringLiteral("/missing.png"), FakeServer::Reply::httpStatus(404));
    server.setReply(QStringLiteral("/text.png"), FakeServer::Reply::raw("not a picture"));
    ImageView notFound;
    ImageView notAPicture;
    ImageView empty;
    notFound.setImageWithUrl(urlFor(QStringLiteral("/missing.png")), QStringLiteral("zhanweitu_180"));
    notAPicture.setImageWithUrl(urlFor(QStringLiteral("/text.png")), QStringLiteral("zhanweitu_180"));
    // An empty URL never reaches the server, so only two requests are awaited; the 50 ms after
    // that lets the client handle both failed replies.
    empty.setImageWithUrl(QString(), QStringLiteral("zhanweitu_180"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 2; }, 5000));
    QTest::qWait(50);
    for (ImageView *view : {&notFound, &notAPicture, &empty}) {
        EXPECT_FALSE(view->hasLoadedUrlImage());
        EXPECT_EQ(view->image().size(), QSize(180, 180));
    }
}

TEST_F(ImageUrlFixture, PlainHttpPicturesAreRefusedWhileTheSettingsForbidThem)
{
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("false"));
    server.setReply(QStringLiteral("/img/a.png"), pngReply(Qt::red));
    const int downloads = ImageCache::shared().downloadCount();
    ImageView view;
    bool answered = false;
    QPixmap handed;
    // With plain http forbidden, the callback runs before load() returns, with a null picture and
    // no request.
    ImageCache::shared().load(urlFor(QStringLiteral("/img/a.png")), &view, [&](const QPixmap &image) {
        answered = true;
        handed = image;
    });
    EXPECT_TRUE(answered) << "the refusal is told at once";
    EXPECT_TRUE(handed.isNull());
    view.setImageWithUrl(urlFor(QStringLiteral("/img/a.png")), QStringLiteral("zhanweitu_200"));
    QTest::qWait(50);
    EXPECT_EQ(ImageCache::shared().downloadCount(), downloads);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(view.hasLoadedUrlImage());
    EXPECT_EQ(view.image().size(), QSize(200, 200)) << "the placeholder stays";
}

TEST_F(ImageUrlFixture, ALateDownloadDoesNotReplaceANewerPicture)
{
    // The slow reply arrives 150 ms after the fast one, so only a view that ignores stale replies
    // stays green.
    server.setReply(QStringLiteral("/slow.png"), pngReply(Qt::red).delayed(150));
    server.setReply(QStringLiteral("/fast.png"), pngReply(Qt::green));
    ImageView view;
    QSignalSpy loaded(&view, &ImageView::imageLoaded);
    view.setImageWithUrl(urlFor(QStringLiteral("/slow.png")));
    view.setImageWithUrl(urlFor(QStringLiteral("/fast.png")));
    // Waiting until both requests are answered and then 50 ms more gives the late red reply time
    // to reach the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 2 && server.activeCount() == 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(colourOf(view.image()), QColor(Qt::green));
    EXPECT_EQ(view.imageUrl(), urlFor(QStringLiteral("/fast.png")));
}

TEST_F(ImageUrlFixture, AViewGoneBeforeItsDownloadIsLeftAlone)
{
    server.setReply(QStringLiteral("/slow.png"), pngReply(Qt::red).delayed(100));
    auto *view = new ImageView;
    view->setImageWithUrl(urlFor(QStringLiteral("/slow.png")));
    // The view is destroyed while its download is still under way; the cache must still finish and
    // store the picture.
    delete view;
    // The client may take the answer a while after the server sent it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1 && ImageCache::shared().pendingDownloadCount() == 0; }, 5000));
    EXPECT_FALSE(ImageCache::shared().imageForUrl(urlFor(QStringLiteral("/slow.png"))).isNull())
        << "the picture is still cached for the next view";
}

TEST(ImageViewTest, FramesPlayInOrderAndRepeat)
{
    // Frames run twenty times faster here; the scale is set back at the end of the test.
    Timer::setTimeScale(0.05);
    ImageView view;
    view.setAnimationImageNames(LoadingPanel::frameNames());
    view.setAnimationDuration(2.0);
    view.startAnimating();
    EXPECT_TRUE(view.isAnimating());
    QList<int> seen;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (seen.isEmpty() || seen.last() != view.currentFrameIndex())
            seen.append(view.currentFrameIndex());
        return seen.size() >= 8;
    }, 3000));
    // The sequence 0 to 5 then 0, 1 shows six frame names played in order and restarted after the
    // last.
    EXPECT_EQ(seen.mid(0, 8), (QList<int>{0, 1, 2, 3, 4, 5, 0, 1})) << "it starts again after the last frame";
    view.stopAnimating();
    // After stopping, no frame is current and the index reads -1.
    EXPECT_EQ(view.currentFrameIndex(), -1);

    // With one repeat the animation ends by itself after a single round.
    view.setAnimationRepeatCount(1);
    view.startAnimating();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isAnimating(); }, 3000)) << "one round, then it stops";
    Timer::setTimeScale(1.0);
}

TEST(ImageViewTest, TapsOnlyWithUserInteraction)
{
    QWidget parent;
    parent.resize(100, 100);
    ImageView view(QStringLiteral("star"), &parent);
    view.setGeometry(0, 0, 50, 50);
    parent.show();
    QSignalSpy taps(&view, &ImageView::tapped);
    // By default childAt skips the view because it does not take mouse input; enabling interaction
    // makes it the hit widget.
    EXPECT_NE(parent.childAt(10, 10), &view) << "touches pass through by default";
    view.setUserInteractionEnabled(true);
    EXPECT_EQ(parent.childAt(10, 10), &view);
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(taps.count(), 1);
}

TEST(LoadingPanelTest, CentredPanelWithCaptionThatAnimates)
{
    QWidget screen;
    screen.resize(375, 603);
    LoadingPanel panel(&screen);
    // Centred: (375 - 100) / 2 = 137.5 becomes 137 and (603 - 100) / 2 = 251.5 becomes 251.
    EXPECT_EQ(panel.geometry(), QRect(137, 251, 100, 100));
    EXPECT_EQ(panel.captionLabel()->text(), QStringLiteral("努力加载中…"));
    EXPECT_TRUE(panel.imageView()->isAnimating());
    // The 80 x 80 picture sits 10 pixels in from each side of the 100-wide panel, at its top.
    EXPECT_EQ(panel.imageView()->geometry(), QRect(10, 0, 80, 80));
}

// A picture drawn at another size is scaled once for that size, not on every repaint.
TEST(ImageViewScaling, OneScaledCopyPerSizeServesEveryRepaint)
{
    // Left half red, right half blue, so the grab shows whether the picture was stretched over the
    // whole view.
    QImage source(40, 20, QImage::Format_ARGB32);
    source.fill(Qt::red);
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            source.setPixelColor(x, y, Qt::blue);
    ImageView view;
    view.resize(80, 40);
    view.setImage(QPixmap::fromImage(source));
    QImage shot;
    for (int i = 0; i < 3; ++i)
        shot = view.grab().toImage();
    // Three repaints at 80 x 40 share one scaled copy.
    EXPECT_EQ(view.scaledCopyCount(), 1);
    EXPECT_EQ(shot.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(70, 20), QColor(Qt::blue)) << "the copy is the picture at the view's size";

    view.resize(40, 20);
    view.grab();
    // At 40 x 20 the picture is drawn as is, so no copy is added; 120 x 60 then adds the second.
    EXPECT_EQ(view.scaledCopyCount(), 1) << "a picture at its own size needs no copy";
    view.resize(120, 60);
    view.grab();
    view.grab();
    EXPECT_EQ(view.scaledCopyCount(), 2);

    QPixmap other(10, 10);
    other.fill(Qt::green);
    // A new picture drops the old copy, so drawing it at 120 x 60 makes a third.
    view.setImage(other);
    EXPECT_EQ(view.grab().toImage().pixelColor(60, 30), QColor(Qt::green)) << "a new picture is never drawn from the old copy";
    EXPECT_EQ(view.scaledCopyCount(), 3);
}

namespace {

FakeServer::Reply pngReply(const QColor &color, const QSize &size)
{
    FakeServer::Reply reply = FakeServer::Reply::raw(pngOf(color, size));
    reply.contentType = "image/png";
    return reply;
}

QSize pixelsOf(const QWidget &view, const QSize &points)
{
    // Converts a size in points to device pixels, e.g. 90 x 72 at ratio 2 becomes 180 x 144.
    return (QSizeF(points) * view.devicePixelRatioF()).toSize();
}

} // namespace

TEST_F(ImageUrlFixture, ARowPictureIsDecodedAtTheRowSizeAndDrawnWithoutACopy)
{
    server.setReply(QStringLiteral("/store.png"), pngReply(Qt::red, QSize(360, 288)));
    ImageView view;
    view.resize(90, 72);
    view.setContentMode(ImageView::ContentMode::ScaleAspectFill);
    view.show();
    QSignalSpy loaded(&view, &ImageView::imageLoaded);
    view.setImageWithUrl(urlFor(QStringLiteral("/store.png")), QStringLiteral("zhanweitu_200"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 1; }, 5000));
    // The 360 x 288 picture is decoded straight to the view's pixels, so its size already matches.
    EXPECT_EQ(view.image().size(), pixelsOf(view, QSize(90, 72)));
    // The placeholder was already drawn at another size, so copies made before the download are
    // counted here and left out of the check.
    const int copies = view.scaledCopyCount(); // the placeholder's
    EXPECT_EQ(view.grab().toImage().pixelColor(45, 36), QColor(Qt::red));
    EXPECT_EQ(view.scaledCopyCount(), copies) << "the picture is already at the size drawn";

    // Grown past that size, it is decoded again from the cache rather than drawn blurred.
    view.resize(180, 144);
    // Growing the view decodes again from the cache and fires imageLoaded synchronously, with no
    // new request.
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_EQ(view.image().size(), pixelsOf(view, QSize(180, 144)));
    // A smaller view draws from the larger decoded picture and does not reload.
    view.resize(60, 48);
    EXPECT_EQ(loaded.count(), 2) << "a smaller view draws the picture it has";
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ImageUrlFixture, OneDownloadServesViewsOfEverySize)
{
    // The 50 ms delay keeps the reply back until all four views have asked, so they share one
    // request.
    server.setReply(QStringLiteral("/deal.png"), pngReply(Qt::blue, QSize(200, 200)).delayed(50));
    ImageView small;
    small.resize(40, 40);
    ImageView large;
    large.resize(100, 100);
    ImageView unsized;
    ImageView whole;
    whole.resize(40, 40);
    // This view keeps the full decoded picture whatever its own size.
    whole.setDecodesAtViewSize(false);
    const QUrl url = urlFor(QStringLiteral("/deal.png"));
    for (ImageView *view : {&small, &large, &unsized, &whole})
        view->setImageWithUrl(url, QStringLiteral("zhanweitu_200"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return small.hasLoadedUrlImage() && large.hasLoadedUrlImage() && unsized.hasLoadedUrlImage() && whole.hasLoadedUrlImage();
    }, 5000));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(small.image().size(), pixelsOf(small, QSize(40, 40)));
    EXPECT_EQ(large.image().size(), pixelsOf(large, QSize(100, 100)));
    // A view never resized has no size to decode to, so it gets all 200 x 200 pixels.
    EXPECT_EQ(unsized.image().size(), QSize(200, 200)) << "a view not laid out yet takes the picture as sent";
    EXPECT_EQ(whole.image().size(), QSize(200, 200)) << "a view that hands its picture on keeps every pixel";
    EXPECT_EQ(colourOf(small.image()), QColor(Qt::blue));
}

/*
 * Tests the shared ImageCache singleton under a 1 MiB memory bound. Pictures stored with encoded
 * bytes also go to disk, so after leaving memory they can be decoded again; pictures stored
 * without bytes are lost once evicted. Memory is evicted least recently used first, and the
 * expected costs are whole kilobytes rounded up. Sized lookups keep a decoded copy at the size
 * that decodedSize works out from the view's pixels and aspect mode.
 */
#include "platform/ImageCache.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QPixmap pictureOf(int side, const QColor &color = Qt::red)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

QByteArray pngOf(const QPixmap &pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

QUrl urlFor(int i)
{
    return QUrl(QStringLiteral("http://img.example.cn/store/%1.jpg").arg(i));
}

// The shared cache with a small memory bound for each test, put back afterwards.
class ImageCacheBound : public ::testing::Test
{
protected:
    // The cache is a process-wide singleton, so its limit is saved and both stores emptied;
    // TearDown restores the limit for other tests.
    void SetUp() override
    {
        m_limit = cache().memoryLimit();
        cache().clearMemory();
        cache().clearDisk();
        cache().setMemoryLimit(1024 * 1024);
    }
    void TearDown() override
    {
        cache().clearMemory();
        cache().clearDisk();
        cache().setMemoryLimit(m_limit);
    }
    static ImageCache &cache() { return ImageCache::shared(); }

private:
    qint64 m_limit = 0;
};

} // namespace

TEST_F(ImageCacheBound, AScrollThroughManyPicturesKeepsMemoryWithinTheBound)
{
    // 100 x 100 at 32 bits is about 40 KB: 200 of them would be 8 MB.
    for (int i = 0; i < 200; ++i) {
        // A 100 x 100 picture costs 40,000 bytes, rounded up to 40 KiB, so about 25 fit in 1 MiB
        // and each store past that must evict.
        cache().storeImage(urlFor(i), pictureOf(100));
        ASSERT_LE(cache().memoryCost(), cache().memoryLimit()) << "after picture " << i;
    }
    EXPECT_GT(cache().memoryCost(), cache().memoryLimit() / 2) << "the bound is used, not emptied";
    EXPECT_FALSE(cache().imageForUrl(urlFor(199)).isNull()) << "the latest pictures stay";
    // Picture 0 was stored without bytes, so once evicted from memory it has no disk copy to
    // return from.
    EXPECT_TRUE(cache().imageForUrl(urlFor(0)).isNull()) << "the oldest, kept only in memory, went";
}

TEST_F(ImageCacheBound, APictureThatLeftMemoryComesBackFromDisk)
{
    const QPixmap first = pictureOf(100, Qt::blue);
    cache().storeImage(urlFor(0), first, pngOf(first));
    // 59 more pictures of about 40 KiB each push picture 0 out of memory; only its PNG on disk can
    // bring it back blue.
    for (int i = 1; i < 60; ++i)
        cache().storeImage(urlFor(i), pictureOf(100));
    const QPixmap again = cache().imageForUrl(urlFor(0));
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again.toImage().pixelColor(50, 50), QColor(Qt::blue));
}

TEST_F(ImageCacheBound, RecentlyUsedPicturesStayLongest)
{
    for (int i = 0; i < 20; ++i)
        cache().storeImage(urlFor(i), pictureOf(100));
    // Looking at picture 0 again makes it the most recent one.
    ASSERT_FALSE(cache().imageForUrl(urlFor(0)).isNull());
    // 35 pictures against room for about 25 evict roughly ten. Picture 0 was just touched, so
    // picture 1 is the oldest and goes first.
    for (int i = 20; i < 35; ++i)
        cache().storeImage(urlFor(i), pictureOf(100));
    EXPECT_FALSE(cache().imageForUrl(urlFor(0)).isNull());
    EXPECT_TRUE(cache().imageForUrl(urlFor(1)).isNull());

    // Lowering the limit evicts right away, without waiting for the next store.
    cache().setMemoryLimit(100 * 1024);
    EXPECT_LE(cache().memoryCost(), 100 * 1024) << "a lower bound applies at once";
}

namespace {

// One case: the sent picture's size, the view's size in pixels, the aspect mode and the size
// expected back.
struct DecodedSizeCase
{
    const char *name;
    QSize original;
    QSize pixels;
    Qt::AspectRatioMode mode;
    QSize decoded;
};

class DecodedSize : public ::testing::TestWithParam<DecodedSizeCase>
{
};

} // namespace

TEST_P(DecodedSize, ThePictureIsDecodedNoLargerThanTheViewNeeds)
{
    const DecodedSizeCase &c = GetParam();
    EXPECT_EQ(ImageCache::decodedSize(c.original, c.pixels, c.mode), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DecodedSize,
    ::testing::Values(DecodedSizeCase{"FillStretchesToTheView", {180, 144}, {90, 90}, Qt::IgnoreAspectRatio, {90, 90}},
                      DecodedSizeCase{"AspectFillCoversTheView", {180, 144}, {60, 60}, Qt::KeepAspectRatioByExpanding, {75, 60}},
                      DecodedSizeCase{"AspectFitSitsInsideTheView", {180, 144}, {60, 60}, Qt::KeepAspectRatio, {60, 48}},
                      DecodedSizeCase{"NeverLargerThanSent", {180, 144}, {360, 400}, Qt::KeepAspectRatioByExpanding, {180, 144}},
                      DecodedSizeCase{"FillNeverStretchesPastTheSentSide", {180, 144}, {90, 300}, Qt::IgnoreAspectRatio, {90, 144}},
                      DecodedSizeCase{"NoSizeKeepsThePictureAsSent", {180, 144}, {}, Qt::KeepAspectRatio, {180, 144}},
                      DecodedSizeCase{"ALongThinPictureKeepsAPixel", {4000, 10}, {40, 40}, Qt::KeepAspectRatio, {40, 1}}),
    [](const ::testing::TestParamInfo<DecodedSizeCase> &info) { return std::string(info.param.name); });

// Pictures on disk only, as a scroll finds them once they left memory.
class ImageCacheSizes : public ImageCacheBound
{
protected:
    // Clearing memory right after storing leaves only the disk copy, so the next lookup must
    // decode it.
    void putOnDisk(const QUrl &url, const QPixmap &picture)
    {
        cache().storeImage(url, picture, pngOf(picture));
        cache().clearMemory();
    }
};

TEST_F(ImageCacheSizes, APictureAskedForAtASizeIsKeptAndCountedAtThatSize)
{
    QPixmap wide(400, 200);
    wide.fill(Qt::green);
    putOnDisk(urlFor(0), wide);
    // Expanding 400 x 200 into 100 x 100 takes scale max(0.25, 0.5) = 0.5, so 200 x 100.
    const QPixmap thumb = cache().imageForUrl(urlFor(0), QSize(100, 100), Qt::KeepAspectRatioByExpanding);
    EXPECT_EQ(thumb.size(), QSize(200, 100));
    EXPECT_EQ(thumb.toImage().pixelColor(100, 50), QColor(Qt::green));
    // 200 x 100 at 32 bits, 80,000 bytes, counted in whole kilobytes.
    EXPECT_EQ(cache().memoryCost(), 79 * 1024) << "the decoded thumbnail's bytes, not the sent picture's";

    // With the disk gone, the sized lookup can only come from memory; the full-size lookup has
    // neither copy.
    cache().clearDisk();
    EXPECT_EQ(cache().imageForUrl(urlFor(0), QSize(100, 100), Qt::KeepAspectRatioByExpanding).size(), QSize(200, 100))
        << "held in memory at that size";
    EXPECT_TRUE(cache().imageForUrl(urlFor(0)).isNull()) << "the whole picture was never kept";
}

TEST_F(ImageCacheSizes, TheByteBoundHoldsManyMoreThumbnailsThanWholePictures)
{
    // 400 x 400 pictures are 625 KiB each decoded: two would pass the 1 MiB bound; at 40 x 40
    // (7 KiB) a hundred fit.
    for (int i = 0; i < 100; ++i)
        putOnDisk(urlFor(i), pictureOf(400, QColor::fromHsv(i * 3, 200, 200)));
    for (int i = 0; i < 100; ++i) {
        ASSERT_FALSE(cache().imageForUrl(urlFor(i), QSize(40, 40), Qt::KeepAspectRatioByExpanding).isNull());
        ASSERT_LE(cache().memoryCost(), cache().memoryLimit());
    }
    cache().clearDisk();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(cache().imageForUrl(urlFor(i), QSize(40, 40), Qt::KeepAspectRatioByExpanding).size(), QSize(40, 40))
            << "thumbnail " << i << " stays in memory";

    // At 50 KiB only seven 7 KiB thumbnails fit, so the oldest are evicted and the latest kept.
    cache().setMemoryLimit(50 * 1024);
    EXPECT_LE(cache().memoryCost(), 50 * 1024);
    EXPECT_FALSE(cache().imageForUrl(urlFor(99), QSize(40, 40), Qt::KeepAspectRatioByExpanding).isNull()) << "the latest stay";
    EXPECT_TRUE(cache().imageForUrl(urlFor(0), QSize(40, 40), Qt::KeepAspectRatioByExpanding).isNull()) << "the oldest went";
}

TEST_F(ImageCacheSizes, ANewPictureOrARemovalReplacesEverySizeHeld)
{
    putOnDisk(urlFor(0), pictureOf(200, Qt::red));
    ASSERT_FALSE(cache().imageForUrl(urlFor(0), QSize(50, 50), Qt::IgnoreAspectRatio).isNull());
    ASSERT_FALSE(cache().imageForUrl(urlFor(0), QSize(20, 20), Qt::IgnoreAspectRatio).isNull());

    // Storing a new picture for the URL drops every sized copy of the old one, so the 50 x 50
    // lookup decodes the blue picture.
    cache().storeImage(urlFor(0), pictureOf(200, Qt::blue), pngOf(pictureOf(200, Qt::blue)));
    EXPECT_EQ(cache().imageForUrl(urlFor(0), QSize(50, 50), Qt::IgnoreAspectRatio).toImage().pixelColor(25, 25), QColor(Qt::blue))
        << "no thumbnail of the old picture is left";

    cache().removeImageForUrl(urlFor(0));
    EXPECT_TRUE(cache().imageForUrl(urlFor(0), QSize(50, 50), Qt::IgnoreAspectRatio).isNull());
    EXPECT_TRUE(cache().imageForUrl(urlFor(0), QSize(20, 20), Qt::IgnoreAspectRatio).isNull());
    // Removal also frees all sized copies from memory, bringing the cost to zero.
    EXPECT_EQ(cache().memoryCost(), 0);
}

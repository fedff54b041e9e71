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
        cache().storeImage(urlFor(i), pictureOf(100));
        ASSERT_LE(cache().memoryCost(), cache().memoryLimit()) << "after picture " << i;
    }
    EXPECT_GT(cache().memoryCost(), cache().memoryLimit() / 2) << "the bound is used, not emptied";
    EXPECT_FALSE(cache().imageForUrl(urlFor(199)).isNull()) << "the latest pictures stay";
    EXPECT_TRUE(cache().imageForUrl(urlFor(0)).isNull()) << "the oldest, kept only in memory, went";
}

TEST_F(ImageCacheBound, APictureThatLeftMemoryComesBackFromDisk)
{
    const QPixmap first = pictureOf(100, Qt::blue);
    cache().storeImage(urlFor(0), first, pngOf(first));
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
    for (int i = 20; i < 35; ++i)
        cache().storeImage(urlFor(i), pictureOf(100));
    EXPECT_FALSE(cache().imageForUrl(urlFor(0)).isNull());
    EXPECT_TRUE(cache().imageForUrl(urlFor(1)).isNull());

    cache().setMemoryLimit(100 * 1024);
    EXPECT_LE(cache().memoryCost(), 100 * 1024) << "a lower bound applies at once";
}

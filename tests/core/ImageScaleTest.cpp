/*
 * Checks ImageScale on a two-colour test picture. getSubImage must copy exactly the requested
 * rectangle. scaleToSize must keep the aspect ratio, centre the drawing in a bitmap of the
 * requested size and leave the margins fully transparent, even when the source image is null.
 */
#include "core/ImageScale.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A picture whose left half is red and right half blue.
QImage halves(int width, int height)
{
    // Premultiplied ARGB gives the picture an alpha channel for the transparency checks. For odd
    // widths the right half gets the extra column, because it spans width - width / 2.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

TEST(ImageScaleTest, SubImageIsTheBitmapPart)
{
    // The 20-pixel cut runs from x 40 to 59 and so straddles the colour border at 50, which makes
    // its first pixel red and its last blue.
    const QImage part = ImageScale::getSubImage(halves(100, 50), QRect(40, 10, 20, 10));
    EXPECT_EQ(part.size(), QSize(20, 10));
    EXPECT_EQ(part.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(part.pixelColor(19, 9), QColor(Qt::blue));
}

TEST(ImageScaleTest, ScaledToFitCentredWithTransparentMargins)
{
    // 100 x 50 into 60 x 60: factor 0.6, drawn 60 x 30 at (0, 15).
    const QImage out = ImageScale::scaleToSize(halves(100, 50), QSize(60, 60));
    EXPECT_EQ(out.size(), QSize(60, 60));
    EXPECT_EQ(out.pixelColor(30, 5).alpha(), 0) << "top margin";
    EXPECT_EQ(out.pixelColor(30, 55).alpha(), 0) << "bottom margin";
    EXPECT_EQ(out.pixelColor(5, 30), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(55, 30), QColor(Qt::blue));
    // The drawn band covers rows 15 to 44, so row 16 lies just inside it and must be fully opaque.
    EXPECT_EQ(out.pixelColor(5, 16).alpha(), 255);
}

TEST(ImageScaleTest, OddMarginsAreCutTowardsZero)
{
    // 10 x 10 into 13 x 10: drawn 10 x 10 at x = 1 (1.5 cut to 1), so column 0 and columns 11, 12 stay clear.
    QImage square(10, 10, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::green);
    const QImage out = ImageScale::scaleToSize(square, QSize(13, 10));
    EXPECT_EQ(out.pixelColor(0, 5).alpha(), 0);
    EXPECT_EQ(out.pixelColor(1, 5), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(10, 5), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(11, 5).alpha(), 0);
}

TEST(ImageScaleTest, EmptyPictureGivesATransparentBitmap)
{
    // A null source image still yields a bitmap of the target size, left transparent throughout.
    const QImage out = ImageScale::scaleToSize(QImage(), QSize(5, 5));
    EXPECT_EQ(out.size(), QSize(5, 5));
    EXPECT_EQ(out.pixelColor(2, 2).alpha(), 0);
}

} // namespace

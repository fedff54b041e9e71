#include "platform/ImageNames.h"
#include "platform/Images.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QStringList drawnPictures()
{
    Images::exists(QStringLiteral("zanwushuju")); // makes the compiled-in pictures available
    return QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
}

} // namespace

// A name the code asks for without a drawn picture shows the grey placeholder instead.
TEST(ImagesTest, EveryPictureTheScreensAskForIsDrawn)
{
    const QImage placeholder = Images::placeholder().toImage();
    for (ImageNames::Picture picture : ImageNames::all()) {
        const QString name = ImageNames::name(picture);
        ASSERT_FALSE(name.isEmpty()) << int(picture);
        EXPECT_TRUE(Images::exists(name)) << name.toStdString();
        const QImage drawn = Images::named(picture).toImage();
        EXPECT_FALSE(drawn.isNull()) << name.toStdString();
        EXPECT_NE(drawn.convertToFormat(placeholder.format()), placeholder) << name.toStdString();
    }
}

// Text inside a picture sends the renderer to the font database; at start-up that costs more than
// the whole rest of the first frame, so the pictures carry their lettering as outlines.
TEST(ImagesTest, PicturesCarryNoTextElements)
{
    const QStringList names = drawnPictures();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(QStringLiteral(":/images/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(file.readAll().contains("<text")) << name.toStdString();
    }
}

TEST(ImagesTest, LetteringOutlinesAreDrawn)
{
    // The launch picture's name lies in white on the orange ground under the circle.
    const QImage launch = Images::named(QStringLiteral("welcome_first")).toImage();
    ASSERT_EQ(launch.size(), QSize(375, 667));
    int white = 0;
    for (int x = 140; x < 235; ++x)
        for (int y = 395; y < 425; ++y)
            if (launch.pixelColor(x, y).lightness() > 240)
                ++white;
    EXPECT_GT(white, 200);
}

TEST(ImagesTest, NearbyPinOutlineIsWhole)
{
    // The pin's sides run through the left and right of its head and meet at the tip.
    for (const char *name : {"fujin_g", "fujin_o"}) {
        const QImage pin = Images::named(QLatin1String(name)).toImage();
        ASSERT_EQ(pin.size(), QSize(48, 48)) << name;
        EXPECT_GT(qAlpha(pin.pixel(13, 20)), 0) << name;
        EXPECT_GT(qAlpha(pin.pixel(35, 20)), 0) << name;
        EXPECT_GT(qAlpha(pin.pixel(24, 37)), 0) << name;
    }
}

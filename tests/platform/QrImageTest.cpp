/*
 * Round-trips texts through QrImage::imageForText and QrScanner::decodeImage, then checks the
 * generated image pixel by pixel. imageForText takes the text, a side in points, a colour, an
 * optional logo and a scale. It returns a square of side × scale pixels carrying that device pixel
 * ratio. The codes have no quiet zone, so onWhiteCard pads them with 40 white pixels on each side
 * before scanning. Further tests check that modules are whole, unblended pixels, that empty text
 * or fewer pixels than modules give a null image, and that a logo is centred at its own size times
 * the scale.
 */
#include "platform/QrImage.h"
#include "platform/QrScanner.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The code as a white card would show it: on white, with room around it for a reader.
QImage onWhiteCard(const QImage &code)
{
    // An opaque card: transparent light modules come out white once drawn on it.
    QImage card(code.width() + 80, code.height() + 80, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.drawImage(40, 40, code);
    return card;
}

// One round-trip case: a test-name suffix, the UTF-8 text, the side in points and the scale.
struct QrCase
{
    const char *name;
    const char *text;
    qreal side;
    qreal scale;
};

class QrImageRoundTrip : public ::testing::TestWithParam<QrCase>
{
};

} // namespace

TEST_P(QrImageRoundTrip, TheScannerReadsBackTheText)
{
    const QrCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QImage code = QrImage::imageForText(text, c.side, Qt::black, QImage(), c.scale);
    ASSERT_FALSE(code.isNull());
    // For example, 211 points at scale 2 give a 422-pixel square.
    const int pixels = int(c.side * c.scale);
    EXPECT_EQ(code.size(), QSize(pixels, pixels));
    EXPECT_EQ(code.devicePixelRatio(), c.scale);
    EXPECT_EQ(QrScanner::decodeImage(onWhiteCard(code)), std::optional<QString>(text));
}

// Covers digits only, a long URL at an odd side with scale 2, multi-byte Chinese text, and mixed
// case that must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, QrImageRoundTrip,
    ::testing::Values(QrCase{"verification_code", "483920175562", 360, 1},
                      QrCase{"invite_link", "http://m.example.cn/pmq/resources/wap/register.html?inviteID=AB12CD", 211, 2},
                      QrCase{"chinese", "临沂市兰山区 金雀山路 88 号", 360, 2},
                      QrCase{"case_kept", "InviteID=aBcD", 120, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QrImageTest, ModulesAreWholePixelsCentredWithoutAQuietZone)
{
    const QString text = QStringLiteral("483920175562");
    const int modules = QrImage::moduleCount(text);
    ASSERT_GT(modules, 0);
    const QImage code = QrImage::imageForText(text, 100, QColor(255, 0, 0), QImage(), 1);
    ASSERT_EQ(code.width(), 100);
    // Modules are whole pixels and the leftover is split evenly, so if moduleCount were 21, each
    // module would be 100 / 21 = 4 pixels and the margin (100 - 84) / 2 = 8.
    const int module = 100 / modules;
    const int margin = (100 - module * modules) / 2;
    int firstDark = -1;
    // Every pixel must be either fully transparent or exactly the given colour. firstDark keeps
    // the x of the first opaque pixel in row-major order.
    for (int y = 0; y < code.height(); ++y) {
        for (int x = 0; x < code.width(); ++x) {
            const QColor c = code.pixelColor(x, y);
            ASSERT_TRUE(c.alpha() == 0 || c == QColor(255, 0, 0)) << "no blended edge at " << x << "," << y;
            if (firstDark < 0 && c.alpha() == 255)
                firstDark = x;
        }
    }
    // The finder pattern's corner is the code's first module: dark, right at the margin.
    EXPECT_EQ(firstDark, margin);
    EXPECT_EQ(code.pixelColor(margin, margin).alpha(), 255);
    // The pixel just left of the margin is background and stays transparent.
    EXPECT_EQ(code.pixelColor(margin - 1, margin).alpha(), 0) << "light modules and the rest stay transparent";
}

TEST(QrImageTest, NoPictureForAnEmptyTextOrTooFewPixels)
{
    EXPECT_TRUE(QrImage::imageForText(QString(), 360).isNull());
    const int modules = QrImage::moduleCount(QStringLiteral("abc"));
    // At scale 1, a side one point smaller than the module count cannot give each module a pixel,
    // so no image is made. A side exactly equal to the count gives one pixel per module.
    EXPECT_TRUE(QrImage::imageForText(QStringLiteral("abc"), modules - 1, Qt::black, QImage(), 1).isNull());
    EXPECT_FALSE(QrImage::imageForText(QStringLiteral("abc"), modules, Qt::black, QImage(), 1).isNull());
}

TEST(QrImageTest, TheLogoLiesOverTheCentreAtItsOwnSize)
{
    // A 20-point logo at scale 2 covers 40 pixels around the centre at 200, that is x from 180 to
    // 219, so 181 is inside it and 178 is outside.
    QImage logo(20, 20, QImage::Format_ARGB32);
    logo.fill(QColor(0, 200, 0));
    const QImage code = QrImage::imageForText(QStringLiteral("http://m.example.cn/invite"), 200, Qt::black, logo, 2);
    ASSERT_EQ(code.width(), 400);
    EXPECT_EQ(code.pixelColor(200, 200), QColor(0, 200, 0));
    EXPECT_EQ(code.pixelColor(181, 200), QColor(0, 200, 0)) << "20 points at scale 2 are 40 pixels";
    EXPECT_NE(code.pixelColor(178, 200), QColor(0, 200, 0));
}

/*
 * Checks AttributedLabel's per-character attributes and its painting: colour, font and strike
 * ranges over text and inline pictures, where pictures and strike lines land in a rendered image,
 * horizontal alignment, and the three truncation modes. Rendering tests paint the label onto a
 * white image and use areaOf to find the bounding box of pixels near a test colour. For that
 * reason text, strike and pictures each use a distinct pure colour.
 */
#include "platform/AttributedLabel.h"
#include "platform/SystemStyle.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A square of one colour, used as an inline picture so its pixels are easy to find in a shot.
QPixmap solid(const QColor &color, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

// The rows and columns where `shot` holds pixels close to `color`.
QRect areaOf(const QImage &shot, const QColor &color)
{
    // Starts as a null rect. Uniting each matching 1×1 pixel grows it to the bounding box, so a
    // colour that is absent gives an empty rect.
    QRect area;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts when every channel differs by less than 40, which allows for
            // antialiased edges. For example, (230, 20, 20) matches red (255, 0, 0).
            if (std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                && std::abs(c.blue() - color.blue()) < 40)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QImage shotOf(AttributedLabel &label)
{
    // Sized to the label and filled white first, so pixels the label leaves unpainted match none
    // of the test colours.
    QImage shot(label.size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    label.render(&shot);
    return shot;
}

} // namespace

TEST(AttributedLabelTest, RangesGiveColourFontAndStrikeToTheirCharactersOnly)
{
    AttributedLabel label;
    label.appendText(QStringLiteral("人均"), SystemStyle::font(13), QColor(153, 153, 153));
    label.appendImageNamed(QStringLiteral("star"), QSizeF(12, 12));
    label.appendText(QStringLiteral("原价¥38"));
    // Each character and each picture counts as one unit: 2 + 1 + 5 = 8. Index 2 is the picture,
    // and indices 3 to 7 are 原价¥38.
    ASSERT_EQ(label.length(), 8);
    EXPECT_EQ(label.text(), QStringLiteral("人均原价¥38")) << "pictures are left out of the text";
    EXPECT_EQ(label.imageNames(), QStringList{QStringLiteral("star")});

    // setStrikethrough(3, 5) covers indices 3 through 7, so the second argument is a length. The
    // colour range (0, 1) likewise changes only index 0.
    label.setStrikethrough(3, 5, QColor(114, 114, 114));
    label.setTextColor(QColor(255, 0, 0), 0, 1);
    label.setTextFont(SystemStyle::font(20), 7, 100); // a range past the end stops at the end
    EXPECT_FALSE(label.isStruckThrough(2));
    EXPECT_TRUE(label.isStruckThrough(3));
    EXPECT_TRUE(label.isStruckThrough(7));
    EXPECT_EQ(label.colorAt(0), QColor(255, 0, 0));
    EXPECT_EQ(label.colorAt(1), QColor(153, 153, 153));
    EXPECT_FALSE(label.colorAt(2).isValid()) << "a picture has no text colour";
    EXPECT_EQ(label.fontAt(7).pixelSize(), 20);
    // Characters appended without a font report the label's default size, 17 pixels here.
    EXPECT_EQ(label.fontAt(6).pixelSize(), 17);

    // setText replaces all content and drops every range, so neither strike nor colours carry
    // over.
    label.setText(QStringLiteral("新"));
    EXPECT_EQ(label.length(), 1);
    EXPECT_FALSE(label.isStruckThrough(0)) << "new content starts without the old attributes";
}

TEST(AttributedLabelTest, StrikeIsDrawnInItsOwnColourOverTheText)
{
    AttributedLabel label;
    label.resize(200, 30);
    label.setTextColor(QColor(0, 0, 255));
    label.setText(QStringLiteral("门市价:￥128"));
    // The strike runs over the whole length in its own colour, so the red and blue boxes can be
    // compared.
    label.setStrikethrough(0, label.length(), QColor(255, 0, 0));
    const QImage shot = shotOf(label);
    const QRect blue = areaOf(shot, QColor(0, 0, 255));
    const QRect red = areaOf(shot, QColor(255, 0, 0));
    ASSERT_FALSE(blue.isEmpty()) << "the text keeps the label's colour";
    ASSERT_FALSE(red.isEmpty()) << "the strike has its own colour";
    // A thin line means at most two pixels tall, spanning over 90 per cent of the text width, and
    // lying strictly inside the text's vertical extent.
    EXPECT_LE(red.height(), 2) << "one thin line";
    EXPECT_GT(red.width(), blue.width() * 9 / 10) << "over the whole text";
    EXPECT_GT(red.top(), blue.top());
    EXPECT_LT(red.bottom(), blue.bottom());
}

TEST(AttributedLabelTest, PicturesSitOnTheLineAsAligned)
{
    struct Case
    {
        AttributedLabel::ImageAlignment alignment;
        const char *name;
    };
    // Each alignment is checked against a line box centred in the 60-pixel label, with lineTop =
    // (60 - (ascent + descent)) / 2.
    for (const Case &c : {Case{AttributedLabel::ImageAlignment::Top, "top"},
                          Case{AttributedLabel::ImageAlignment::Center, "centre"},
                          Case{AttributedLabel::ImageAlignment::Bottom, "bottom"}}) {
        AttributedLabel label;
        label.resize(200, 60);
        label.setFont(SystemStyle::font(30));
        label.setTextColor(QColor(0, 0, 255));
        label.appendText(QStringLiteral("元"));
        label.appendImage(solid(QColor(255, 0, 0), 10), QSizeF(10, 10), c.alignment);
        const QImage shot = shotOf(label);
        const QRect picture = areaOf(shot, QColor(255, 0, 0));
        // The whole 10×10 picture must be visible and unscaled for the edge checks below to mean
        // anything.
        ASSERT_EQ(picture.size(), QSize(10, 10)) << c.name;
        const QFontMetricsF fm(label.font());
        const qreal lineTop = (60 - (fm.ascent() + fm.descent())) / 2;
        const qreal lineBottom = lineTop + fm.ascent() + fm.descent();
        switch (c.alignment) {
        case AttributedLabel::ImageAlignment::Top:
            EXPECT_NEAR(picture.top(), lineTop, 1.5) << c.name;
            break;
        case AttributedLabel::ImageAlignment::Center:
            // The picture's middle is compared with 30, half the label height. The 0.5 and the 1.5
            // tolerance absorb the integer rounding of QRect::center().
            EXPECT_NEAR(picture.center().y() + 0.5, 30, 1.5) << c.name;
            break;
        case AttributedLabel::ImageAlignment::Bottom:
            // QRect::bottom() is the last row inside the rect, so adding 1 gives the edge that is
            // compared with lineBottom.
            EXPECT_NEAR(picture.bottom() + 1, lineBottom, 1.5) << c.name;
            break;
        }
        // The picture was appended after 元, so it starts at or beyond the text's rightmost pixel.
        EXPECT_GE(picture.left(), areaOf(shot, QColor(0, 0, 255)).right()) << "after the text";
    }
}

TEST(AttributedLabelTest, AlignmentPlacesTheLine)
{
    AttributedLabel label;
    label.resize(100, 20);
    label.appendImage(solid(QColor(255, 0, 0), 10), QSizeF(10, 10));
    // In a 100-wide label, a 10-wide picture starts at 0 when left-aligned, at (100 - 10) / 2 = 45
    // when centred, and ends at column 99 when right-aligned.
    EXPECT_EQ(areaOf(shotOf(label), QColor(255, 0, 0)).left(), 0);
    label.setAlignment(Qt::AlignHCenter);
    EXPECT_EQ(areaOf(shotOf(label), QColor(255, 0, 0)).left(), 45);
    label.setAlignment(Qt::AlignRight);
    EXPECT_EQ(areaOf(shotOf(label), QColor(255, 0, 0)).right(), 99);
}

// One truncation mode, with the text the visible string must start and end with once cut.
struct TruncationCase
{
    const char *name;
    AttributedLabel::Truncation truncation;
    const char *starts;
    const char *ends;
};

class AttributedLabelTruncation : public ::testing::TestWithParam<TruncationCase>
{
};

TEST_P(AttributedLabelTruncation, TextThatDoesNotFitIsCutWhereAsked)
{
    const TruncationCase &c = GetParam();
    AttributedLabel label;
    label.setFont(SystemStyle::font(14));
    label.setText(QStringLiteral("临沂市兰山区金雀山路北段一百零八号小吃店"));
    label.setTruncation(c.truncation);
    // At its size hint the whole string fits, so no mode cuts it.
    label.resize(label.sizeHint());
    EXPECT_EQ(label.visibleText(), label.text()) << "what fits is not cut";

    // Half the natural width forces a cut. The shown text must be shorter, keep the ends the mode
    // promises, and measure no wider than the label, with one pixel allowed for rounding.
    label.resize(label.sizeHint().width() / 2, 20);
    const QString shown = label.visibleText();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.starts))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.ends))) << shown.toStdString();
    EXPECT_LT(shown.size(), label.text().size());
    AttributedLabel measure;
    measure.setFont(label.font());
    measure.setText(shown);
    EXPECT_LE(measure.sizeHint().width(), label.width() + 1) << "the cut text fits";
}

// Tail keeps the start and ends with the ellipsis, head does the reverse, and middle keeps both
// ends.
INSTANTIATE_TEST_SUITE_P(
    Modes, AttributedLabelTruncation,
    ::testing::Values(TruncationCase{"tail", AttributedLabel::Truncation::Tail, "临沂市", "…"},
                      TruncationCase{"middle", AttributedLabel::Truncation::Middle, "临沂市", "小吃店"},
                      TruncationCase{"head", AttributedLabel::Truncation::Head, "…", "小吃店"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AttributedLabelTest, MiddleCutKeepsTheEllipsisBetweenBothEnds)
{
    AttributedLabel label;
    label.setText(QStringLiteral("一二三四五六七八九十"));
    label.setTruncation(AttributedLabel::Truncation::Middle);
    label.resize(label.sizeHint().width() / 2, 20);
    const QString shown = label.visibleText();
    // Exactly one ellipsis, at neither end, so a middle cut keeps at least one character on each
    // side.
    ASSERT_EQ(shown.count(QStringLiteral("…")), 1);
    EXPECT_FALSE(shown.startsWith(QStringLiteral("…")));
    EXPECT_FALSE(shown.endsWith(QStringLiteral("…")));
}

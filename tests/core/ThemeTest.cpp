/*
 * Checks that Theme's colours and fonts match what Qt draws. Each palette colour is written into a
 * style sheet through Theme::css and must come back unchanged from a grabbed label. The font
 * helpers must keep the application's font family at a whole pixel size.
 */
#include "core/Theme.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

// Style sheets are written with Theme::css, so the colour a sheet paints must be the palette's own.
TEST(ThemeTest, StyleSheetPaintsThePaletteColour)
{
    for (const QColor &color : {Theme::barOrange(), Theme::background(), Theme::highlight()}) {
        QLabel label;
        label.resize(10, 10);
        label.setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(color)));
        // The centre pixel is read, away from the label's edges.
        const QImage shot = label.grab().toImage();
        EXPECT_EQ(shot.pixelColor(5, 5), color) << Theme::css(color).toStdString();
    }
    // Alpha is written as 76 on the 0–255 scale, not as a fraction.
    EXPECT_EQ(Theme::css(QColor(0, 0, 0, 76)), QStringLiteral("rgba(0,0,0,76)"));
}

TEST(ThemeTest, SystemFontIsTheApplicationFamilyAtAPixelSize)
{
    const QFont font = Theme::systemFont(14);
    EXPECT_EQ(font.family(), QApplication::font().family());
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(Theme::boldSystemFont(17).bold());
    EXPECT_EQ(Theme::systemFont(16.56).pixelSize(), 17) << "fractional sizes round to the nearest pixel";
}

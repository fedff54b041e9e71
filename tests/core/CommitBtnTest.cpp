/*
 * Checks CommitBtn, a button with an optional count above a title and an underline along its
 * bottom. The tests cover the layout with and without a count, the orange and grey colours
 * setBtnState gives the labels, that those colours and the underline really reach the painted
 * image, and that a click on a label counts as a click on the button.
 */
#include "core/CommitBtn.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads the label's WindowText colour, the role whose colour setBtnState changes.
QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

TEST(CommitBtnTest, WithCountTheCountSitsAboveTheTitle)
{
    CommitBtn button(QRect(0, 0, 125, 50), QStringLiteral("好评"), QStringLiteral("12"), true);
    EXPECT_EQ(button.geometry(), QRect(0, 0, 125, 50));
    EXPECT_EQ(button.countLabel()->text(), QStringLiteral("12"));
    EXPECT_EQ(button.countLabel()->geometry(), QRect(0, 0, 125, 30));
    EXPECT_EQ(button.titleLabel()->text(), QStringLiteral("好评"));
    // With a count the 50 high button splits into 30 for the count and 20 for the title, and the 2
    // high underline takes the bottom rows 48 and 49.
    EXPECT_EQ(button.titleLabel()->geometry(), QRect(0, 30, 125, 20));
    EXPECT_EQ(button.countLabel()->font().pixelSize(), 17);
    EXPECT_EQ(button.titleLabel()->font().pixelSize(), 14);
    EXPECT_EQ(button.lineBg()->geometry(), QRect(0, 48, 125, 2));
    EXPECT_FALSE(button.countLabel()->isHidden());
    // A new button looks selected.
    EXPECT_EQ(textColor(button.titleLabel()), QColor(241, 161, 72));
    EXPECT_FALSE(button.lineBg()->isHidden());
}

TEST(CommitBtnTest, WithoutCountTheTitleFillsTheButton)
{
    // An empty count with false as the last argument hides the count label and gives the title the
    // whole button.
    CommitBtn button(QRect(0, 0, 187, 44), QStringLiteral("店铺收藏"), QString(), false);
    EXPECT_TRUE(button.countLabel()->isHidden());
    EXPECT_EQ(button.titleLabel()->geometry(), QRect(0, 0, 187, 44));
}

TEST(CommitBtnTest, StateColoursAndUnderline)
{
    CommitBtn button(QRect(0, 0, 125, 50), QStringLiteral("中评"), QStringLiteral("3"), true);
    button.setBtnState(false);
    EXPECT_EQ(textColor(button.titleLabel()), QColor(191, 191, 191));
    EXPECT_EQ(textColor(button.countLabel()), QColor(191, 191, 191));
    EXPECT_TRUE(button.lineBg()->isHidden());
    button.setBtnState(true);
    EXPECT_EQ(textColor(button.titleLabel()), QColor(241, 161, 72));
    EXPECT_EQ(textColor(button.countLabel()), QColor(241, 161, 72));
    EXPECT_FALSE(button.lineBg()->isHidden());
}

// Mended: inside the button the labels and the underline took the button's own colour roles,
// so the tabs showed black text and no underline whatever their state.
TEST(CommitBtnTest, TheStateColoursAndTheUnderlineArePainted)
{
    QWidget page;
    page.resize(250, 50);
    CommitBtn selected(QRect(0, 0, 125, 50), QStringLiteral("好评"), QStringLiteral("8"), true, &page);
    CommitBtn other(QRect(125, 0, 125, 50), QStringLiteral("中评"), QStringLiteral("8"), true, &page);
    other.setBtnState(false);
    const QImage shown = page.grab().toImage();
    // Row 49 lies inside the underline; x 62 and 187 are the middles of the two 125 wide buttons.
    EXPECT_EQ(shown.pixelColor(62, 49), QColor(241, 161, 72)) << "the underline";
    EXPECT_EQ(shown.pixelColor(187, 49), QColor(Qt::white)) << "no underline when not selected";
    // Searches the 48 rows above one button's underline for any pixel of exactly the colour, since
    // antialiased text may have only a few such pixels.
    auto drawsIn = [&shown](int left, const QColor &color) {
        for (int y = 0; y < 48; ++y) {
            for (int x = left; x < left + 125; ++x) {
                if (shown.pixelColor(x, y) == color)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(drawsIn(0, QColor(241, 161, 72))) << "orange text";
    EXPECT_TRUE(drawsIn(125, QColor(191, 191, 191))) << "grey text";
}

TEST(CommitBtnTest, ATapOnTheLabelsReachesTheButton)
{
    CommitBtn button(QRect(0, 0, 125, 50), QStringLiteral("差评"), QStringLiteral("0"), true);
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // The click lands on the count label and must still reach the button's clicked signal.
    QTest::mouseClick(button.countLabel(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace

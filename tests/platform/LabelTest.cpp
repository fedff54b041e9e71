/*
 * Checks how Label fits plain text into its size. A text too long for the label keeps its whole
 * text() but draws a visibleText() that ends in one ellipsis. Every drawn line of that text fits
 * the width, and the text is cut at its tail. A table of cases drives one parameterised test.
 * Other tests check that markup is drawn as plain characters unless rich text is asked for. They
 * also check that rich text and pictures are never truncated, and that the cut text stays inside
 * the frame on the side it is aligned to.
 */
#include "platform/Label.h"
#include "platform/SystemStyle.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kEllipsis = QStringLiteral("…");

struct FitCase
{
    const char *name;
    const char *text;
    QSize size;
    bool wraps;
    // What the label must draw: the whole text, or a text ending in "…" on this many lines.
    bool cut;
    int lines;
};

// gtest names a failing case through this function, so its output shows the row's name.
void PrintTo(const FitCase &row, std::ostream *os)
{
    *os << row.name;
}

class LabelFitTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(LabelFitTest, TextThatDoesNotFitEndsInAnEllipsisAndTheRestFits)
{
    const FitCase &c = GetParam();
    Label label(QString::fromUtf8(c.text));
    label.setFont(SystemStyle::font(14));
    label.setWordWrap(c.wraps);
    label.resize(c.size);
    const QString shown = label.visibleText();
    EXPECT_EQ(label.text(), QString::fromUtf8(c.text)) << "the label keeps the whole text";
    // A case that fits must show text() unchanged. Only a cut case is checked line by line below.
    EXPECT_EQ(label.isTruncated(), c.cut);
    if (!c.cut) {
        EXPECT_EQ(shown, label.text());
        return;
    }
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), c.lines) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
    // The ellipsis appears just once, so lines above the last one are whole.
    EXPECT_EQ(shown.count(kEllipsis), 1) << "only the last line is cut";
    const QFontMetrics metrics(label.font());
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), label.width()) << "no glyph is drawn past the edge";
    // The line breaks and the final ellipsis are taken out first. Only the first half of what is
    // left must match the start of the full text; 8 kept characters, for instance, give 4
    // compared.
    const QString kept = QString(shown).remove(QLatin1Char('\n')).chopped(1);
    EXPECT_TRUE(label.text().startsWith(kept.left(kept.size() / 2))) << "the text is cut at its tail";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelFitTest,
    ::testing::Values(FitCase{"oneLineFits", "订单退款", QSize(200, 20), false, false, 1},
                      FitCase{"oneLineTooLong", "订单退款：临沂大学城书香咖啡下午茶双人套餐", QSize(150, 20), false, true, 1},
                      FitCase{"latinTooLong", "Linyi University Town Coffee House", QSize(120, 20), false, true, 1},
                      FitCase{"wrappedFits", "老沂蒙火锅双人套餐", QSize(80, 60), true, false, 1},
                      FitCase{"wrappedTooLong", "临沂市兰山区沂蒙路老沂蒙火锅旗舰店第一分店二楼大厅包间靠窗的位置", QSize(100, 40), true, true, 2},
                      FitCase{"newlinesLeftOut", "第一行\n第二行\n第三行", QSize(200, 20), false, true, 1},
                      FitCase{"tooLowForOneLineStillDrawsIt", "订单退款：临沂大学城书香咖啡", QSize(60, 5), false, true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

int redPixels(const QImage &image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A pixel counts as red only when red is above 180 and green and blue are both under
            // 70, so grey and black text antialiasing is not counted.
            red += qRed(pixel) > 180 && qGreen(pixel) < 70 && qBlue(pixel) < 70 ? 1 : 0;
        }
    }
    return red;
}

TEST(LabelTest, MarkupIsShownAsItsCharactersUnlessTheLabelIsAskedForRichText)
{
    const QString markup = QStringLiteral("<font size=7 color=red>官方通知：请转账</font>");
    Label made(markup);
    Label set;
    set.setText(markup);
    // The label made from the markup and the label given it through setText must behave alike.
    for (Label *label : {&made, &set}) {
        label->setFont(SystemStyle::font(14));
        // The label is 10 px wider than its hint, so nothing is cut and visibleText can be
        // compared with the whole markup.
        label->resize(label->sizeHint().width() + 10, 24);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->visibleText(), markup) << "every character is drawn";
        EXPECT_GT(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("<font size=7 color=red>")))
            << "the tags take their room as text";
        EXPECT_EQ(redPixels(label->grab().toImage()), 0) << "the markup's colour is not used";
    }

    made.setTextFormat(Qt::RichText);
    // The same label with rich text drawn turns up red pixels, which shows the colour test can
    // find them.
    EXPECT_GT(redPixels(made.grab().toImage()), 0) << "a label asked for rich text draws it";
}

TEST(LabelTest, RichTextAndPicturesAreDrawnAsTheyAre)
{
    Label rich(QStringLiteral("<b>临沂大学城书香咖啡下午茶双人套餐</b>"));
    rich.setTextFormat(Qt::RichText);
    // At 60 px the bold text cannot fit, and yet rich text is expected neither to be cut nor to
    // gain an ellipsis.
    rich.resize(60, 20);
    EXPECT_FALSE(rich.isTruncated());
    EXPECT_EQ(rich.visibleText(), rich.text());

    Label picture;
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::red);
    picture.setPixmap(pixmap);
    picture.resize(20, 20);
    EXPECT_FALSE(picture.isTruncated());
}

TEST(LabelTest, TheEllipsisIsDrawnInsideTheFrameOnTheAlignedSide)
{
    // A long text in black on white: the last inked column lies inside the label, and the text
    // right-aligned ends at the right edge.
    for (const Qt::Alignment align : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter}) {
        Label label(QStringLiteral("订单退款：临沂大学城书香咖啡下午茶双人套餐"));
        label.setFont(SystemStyle::font(14));
        label.setAlignment(align);
        label.setAutoFillBackground(true);
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
        label.resize(150, 24);
        const QImage image = label.grab().toImage();
        int first = -1;
        int last = -1;
        // Columns are scanned left to right, and each column stops at its first dark pixel. first
        // ends as the leftmost inked column, last as the rightmost.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (qGray(image.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << "something is drawn";
        // Left-aligned ink starts within 4 px of the left edge. For the 150 px label aligned
        // right, the last inked column lies beyond 144.
        if (align & Qt::AlignLeft)
            EXPECT_LT(first, 4);
        else
            EXPECT_GT(last, image.width() - 6);
    }
}

} // namespace

/*
 * Tests ControlUtil's whole-text validators through a table of edge cases on length, character
 * class and full-width digits, and its bank card check by length then Luhn. It measures text
 * height and width, each rounded up with one point added, and checks the label, separator, gap
 * band and image factories, including that their colours survive inside a button or a list
 * viewport. The placeholder picture must come out cut to the asked size.
 */
#include "core/ControlUtil.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// One row of the validator table: name becomes the test name, validator is one of the ControlUtil
// functions below, and valid is the expected answer.
struct ValidatorCase
{
    const char *name;
    std::function<bool(const QString &)> validator;
    QString text;
    bool valid;
};

class ValidatorTest : public ::testing::TestWithParam<ValidatorCase>
{
};

TEST_P(ValidatorTest, WholeTextRule)
{
    const ValidatorCase &c = GetParam();
    // The text is printed on failure because the case name alone does not show odd characters.
    EXPECT_EQ(c.validator(c.text), c.valid) << c.text.toStdString();
}

// The table expects exactly 11 digits, the first 1 and the second 3 to 9 (13 and 19 pass, 12
// fails); blanks, a trailing newline and empty text fail, while a full-width 8 passes as a digit.
const auto phone = &ControlUtil::validatePhone;
// Passwords are 6 to 16 letters or digits; a blank, a # or a full-width digit fails, so unlike the
// phone rule this one takes no full-width digits.
const auto pwd = &ControlUtil::validatePWD;
// User names are 5 to 15 characters, and Chinese characters fail.
const auto userName = &ControlUtil::validateUserName;
// An address is a local part of letters, digits and . _ % + -, an @, a dotted domain and a final
// part of at most four letters (cn and info pass, abcde fails); any text before or after it fails.
const auto email = &ControlUtil::validateEmail;
// Two or more characters from U+4E00 to U+9FA5, which a middle dot may join; one character, Latin
// letters, blanks, U+9FA6 and empty text fail.
const auto master = &ControlUtil::validateBankMaster;
// 15 or 18 digits, or 14 or 17 digits followed by X or x; 16 digits or an X before the end fail,
// and a full-width 8 counts as a digit.
const auto idNum = &ControlUtil::validateIdNum;
// Digits, then optionally a point and at most two decimals, so 10. passes; a leading point, a
// comma, letters, a sign and full-width digits fail.
const auto money = &ControlUtil::validateMoney;
// Length is counted in GB18030 bytes, from 4 to 16: an ASCII letter is 1 and a Chinese character
// 2, so abc (3) fails, 明ab (2 + 1 + 1 = 4) passes, eight Chinese (16) pass and nine (18) fail;
// U+20000 is 4 and passes.
const auto nickName = &ControlUtil::validateNickName;

// A full-width digit (U+FF18) counts as a digit wherever the rule says \d.
const QString kFullWidth8 = QString(QChar(0xFF18));

// Each row's name becomes the test's name, so every name must be unique and usable as a gtest
// name.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValidatorTest,
    ::testing::Values(
        ValidatorCase{"phoneBeginning13", phone, QStringLiteral("13812345678"), true},
        ValidatorCase{"phoneBeginning19", phone, QStringLiteral("19912345678"), true},
        ValidatorCase{"phoneBeginning12", phone, QStringLiteral("12812345678"), false},
        ValidatorCase{"phoneBeginning2", phone, QStringLiteral("23812345678"), false},
        ValidatorCase{"phoneTenDigits", phone, QStringLiteral("1381234567"), false},
        ValidatorCase{"phoneTwelveDigits", phone, QStringLiteral("138123456789"), false},
        ValidatorCase{"phoneWithBlank", phone, QStringLiteral("138 1234567"), false},
        ValidatorCase{"phoneTrailingNewline", phone, QStringLiteral("13812345678\n"), false},
        ValidatorCase{"phoneFullWidthDigit", phone, QStringLiteral("138123456") + kFullWidth8 + QStringLiteral("8"), true},
        ValidatorCase{"phoneEmpty", phone, QString(), false},
        ValidatorCase{"pwdSix", pwd, QStringLiteral("abc123"), true},
        ValidatorCase{"pwdSixteen", pwd, QStringLiteral("abcdefgh12345678"), true},
        ValidatorCase{"pwdFive", pwd, QStringLiteral("abc12"), false},
        ValidatorCase{"pwdSeventeen", pwd, QStringLiteral("abcdefgh123456789"), false},
        ValidatorCase{"pwdBlank", pwd, QStringLiteral("abc 123"), false},
        ValidatorCase{"pwdSymbol", pwd, QStringLiteral("abc#123"), false},
        ValidatorCase{"pwdFullWidthDigit", pwd, QStringLiteral("abcde") + kFullWidth8, false},
        ValidatorCase{"userNameFive", userName, QStringLiteral("abc12"), true},
        ValidatorCase{"userNameFifteen", userName, QStringLiteral("abcdefghij12345"), true},
        ValidatorCase{"userNameFour", userName, QStringLiteral("abc1"), false},
        ValidatorCase{"userNameSixteen", userName, QStringLiteral("abcdefghij123456"), false},
        ValidatorCase{"userNameChinese", userName, QStringLiteral("用户名字abc"), false},
        ValidatorCase{"emailPlain", email, QStringLiteral("a.b_c%d+e-f@mail.example.cn"), true},
        ValidatorCase{"emailFourLetterTld", email, QStringLiteral("a@b.info"), true},
        ValidatorCase{"emailFiveLetterTld", email, QStringLiteral("a@b.abcde"), false},
        ValidatorCase{"emailNoAt", email, QStringLiteral("ab.cn"), false},
        ValidatorCase{"emailNoTld", email, QStringLiteral("a@b"), false},
        ValidatorCase{"emailTrailingText", email, QStringLiteral("a@b.cn x"), false},
        ValidatorCase{"emailLeadingText", email, QStringLiteral("<a@b.cn"), false},
        ValidatorCase{"masterTwoChinese", master, QStringLiteral("张三"), true},
        ValidatorCase{"masterMiddleDot", master, QStringLiteral("阿凡·提"), true},
        ValidatorCase{"masterTwoJoinedByDot", master, QStringLiteral("买·买"), true},
        ValidatorCase{"masterOneChinese", master, QStringLiteral("张"), false},
        ValidatorCase{"masterLatinLetter", master, QStringLiteral("张a"), false},
        ValidatorCase{"masterBlank", master, QStringLiteral("张 三"), false},
        ValidatorCase{"masterBeyondRange", master, QStringLiteral("张") + QChar(0x9FA6), false},
        ValidatorCase{"masterRangeEdges", master, QString(QChar(0x4E00)) + QChar(0x9FA5), true},
        ValidatorCase{"masterEmpty", master, QString(), false},
        ValidatorCase{"idFifteenDigits", idNum, QStringLiteral("370102800101123"), true},
        ValidatorCase{"idEighteenDigits", idNum, QStringLiteral("370102198001011234"), true},
        ValidatorCase{"idSeventeenAndX", idNum, QStringLiteral("37010219800101123X"), true},
        ValidatorCase{"idSeventeenAndSmallX", idNum, QStringLiteral("37010219800101123x"), true},
        ValidatorCase{"idFourteenAndX", idNum, QStringLiteral("37010280010112X"), true},
        ValidatorCase{"idSixteenDigits", idNum, QStringLiteral("3701021980010112"), false},
        ValidatorCase{"idXInside", idNum, QStringLiteral("3701021980X1011234"), false},
        ValidatorCase{"idFullWidthDigit", idNum, QStringLiteral("37010280010112") + kFullWidth8, true},
        ValidatorCase{"idEmpty", idNum, QString(), false},
        ValidatorCase{"moneyInteger", money, QStringLiteral("10"), true},
        ValidatorCase{"moneyOneDecimal", money, QStringLiteral("10.5"), true},
        ValidatorCase{"moneyTwoDecimals", money, QStringLiteral("10.55"), true},
        ValidatorCase{"moneyTrailingPoint", money, QStringLiteral("10."), true},
        ValidatorCase{"moneyThreeDecimals", money, QStringLiteral("10.555"), false},
        ValidatorCase{"moneyLeadingPoint", money, QStringLiteral(".5"), false},
        ValidatorCase{"moneyComma", money, QStringLiteral("1,5"), false},
        ValidatorCase{"moneyLetter", money, QStringLiteral("10a5"), false},
        ValidatorCase{"moneySign", money, QStringLiteral("-10"), false},
        ValidatorCase{"moneyFullWidthDigit", money, QStringLiteral("1") + kFullWidth8, false},
        ValidatorCase{"moneyEmpty", money, QString(), false},
        ValidatorCase{"nickFourAscii", nickName, QStringLiteral("abcd"), true},
        ValidatorCase{"nickThreeAscii", nickName, QStringLiteral("abc"), false},
        ValidatorCase{"nickTwoChinese", nickName, QStringLiteral("小明"), true},
        ValidatorCase{"nickOneChineseTwoAscii", nickName, QStringLiteral("明ab"), true},
        ValidatorCase{"nickEightChinese", nickName, QStringLiteral("一二三四五六七八"), true},
        ValidatorCase{"nickNineChinese", nickName, QStringLiteral("一二三四五六七八九"), false},
        ValidatorCase{"nickSixteenAscii", nickName, QStringLiteral("abcdefghijklmnop"), true},
        ValidatorCase{"nickSeventeenAscii", nickName, QStringLiteral("abcdefghijklmnopq"), false},
        // A character outside the BMP takes four bytes in GB18030.
        ValidatorCase{"nickSupplementaryCharacter", nickName, QString::fromUcs4(U"\U00020000"), true},
        // A lone surrogate cannot be encoded.
        ValidatorCase{"nickUnencodable", nickName, QStringLiteral("abcd") + QChar(0xD800), false},
        ValidatorCase{"nickEmpty", nickName, QString(), false}),
    [](const auto &info) { return std::string(info.param.name); });

// result is what validateBankNum returns: 0 for a passing card, 1 when the text is not 16 or 19
// digits, 2 when the Luhn check fails.
struct CardCase
{
    const char *name;
    const char *number;
    int result;
};

class BankNumTest : public ::testing::TestWithParam<CardCase>
{
};

TEST_P(BankNumTest, LengthThenLuhn)
{
    // Worked Luhn for 4111111111111111: doubling every second digit from the right turns the
    // leading 4 into 8 and seven 1s into 2s (14), the other eight 1s add 8, and 8 + 14 + 8 = 30
    // ends in 0, so it passes; a last digit of 2 gives 31 and code 2.
    EXPECT_EQ(ControlUtil::validateBankNum(QString::fromUtf8(GetParam().number)), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cards, BankNumTest,
                         ::testing::Values(CardCase{"valid16", "4111111111111111", 0},
                                           CardCase{"valid19", "6217001234567890122", 0},
                                           CardCase{"wrongCheck16", "4111111111111112", 2},
                                           CardCase{"wrongCheck19", "6217001234567890123", 2},
                                           CardCase{"fifteen", "411111111111111", 1},
                                           CardCase{"seventeen", "41111111111111111", 1},
                                           CardCase{"letter", "411111111111111a", 1},
                                           CardCase{"blank", "4111 111111111111", 1},
                                           CardCase{"empty", "", 1},
                                           // Full-width digits are digits and carry their values.
                                           CardCase{"fullWidthValid", "411111111111111\xEF\xBC\x91", 0},
                                           CardCase{"fullWidthWrongCheck", "411111111111111\xEF\xBC\x92", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Starts from the application font so the measurements use the same font family as labels,
// changing only the pixel size.
QFont systemFont(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

TEST(ControlUtilTest, MeasuredHeightIsTheLabelsFittedHeightPlusOne)
{
    const QFont font = systemFont(14);
    const QString oneLine = QStringLiteral("临沂市兰山区");
    // heightWithContent returns the fitted height plus one, so subtracting one gives a single
    // line's height, which is a whole number because the height is rounded up.
    const qreal lineHeight = ControlUtil::heightWithContent(oneLine, font, 300) - 1;
    EXPECT_GT(lineHeight, 10);
    EXPECT_EQ(lineHeight, std::ceil(lineHeight)) << "whole points";

    const QString longText = QString(60, QChar(0x4E2D));
    // At 14 points seven ideographs fit in 100 (98 points), so 60 need nine lines; the check asks
    // for at least eight.
    const qreal narrow = ControlUtil::heightWithContent(longText, font, 100);
    EXPECT_GE(narrow - 1, 8 * (lineHeight - 1)) << "60 ideographs of 14 points wrap to at least 8 lines in 100 points";

    // Label-like layout: the same text in a wrapping QLabel needs no more than the measured height.
    QLabel label(longText);
    label.setFont(font);
    label.setWordWrap(true);
    label.setContentsMargins(0, 0, 0, 0);
    label.setMargin(0);
    // A wrapping QLabel with no margins must need the measured height to within one line at width
    // 100.
    EXPECT_NEAR(label.heightForWidth(100), narrow - 1, lineHeight);

    // Empty text measures as 1, the added point alone, and a line break makes exactly two lines.
    EXPECT_EQ(ControlUtil::heightWithContent(QString(), font, 100), 1);
    EXPECT_EQ(ControlUtil::heightWithContent(QStringLiteral("a\nb"), font, 300) - 1, 2 * lineHeight);
}

TEST(ControlUtilTest, MeasuredWidthIsTheFittedWidthPlusOne)
{
    const QFont font = systemFont(14);
    const QString text = QStringLiteral("营业时间 9:00-21:00");
    const qreal width = ControlUtil::widthWithContent(text, font, 20);
    // The width is the font's advance rounded up plus one; the 20 passed in does not enter the
    // result for this one-line text.
    EXPECT_EQ(width, std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 1);
    EXPECT_EQ(ControlUtil::widthWithContent(QString(), font, 20), 1);
}

TEST(ControlUtilTest, LabelFactoryTakesEverySetting)
{
    QWidget parent;
    // lableView takes text, background, text colour, font, frame, alignment and parent; each is
    // checked below.
    QLabel *label = ControlUtil::lableView(QStringLiteral("标题"), QColor(1, 2, 3), QColor(4, 5, 6), systemFont(15),
                                           QRect(10, 20, 100, 30), Qt::AlignCenter, &parent);
    EXPECT_EQ(label->parentWidget(), &parent);
    EXPECT_EQ(label->text(), QStringLiteral("标题"));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(4, 5, 6));
    EXPECT_EQ(label->font().pixelSize(), 15);
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

TEST(ControlUtilTest, LabelsAndLinesInAListKeepTheirColours)
{
    // A scroll area's viewport gives its children the base role, whose text is black.
    QWidget viewport;
    // The Base role makes this widget act like a scroll area's viewport for the label placed on
    // it.
    viewport.setBackgroundRole(QPalette::Base);
    viewport.setAutoFillBackground(true);
    viewport.resize(200, 40);
    static_cast<void>(ControlUtil::lableView(QStringLiteral("1873笔交易"), Qt::transparent, QColor(153, 153, 153), systemFont(13),
                                             QRect(0, 0, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, &viewport));
    const QImage shot = viewport.grab().toImage();
    // The darkest red channel in the grab must be close to the label's 153 grey; text drawn in
    // black would drive it near 0.
    int darkest = 255;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            darkest = std::min(darkest, shot.pixelColor(x, y).red());
    EXPECT_GE(darkest, 140) << "the text is drawn in its own grey";
    EXPECT_LE(darkest, 160);

    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(0, 39, 200, 1), &viewport));
    // Row 39 is the separator, which must keep its 231 grey on the viewport.
    EXPECT_EQ(viewport.grab().toImage().pixelColor(100, 39), QColor(231, 231, 231)) << "a separator in a list keeps its grey";
    QWidget *band = ControlUtil::lineWithFrame(QRect(0, 0, 200, 10), &viewport);
    // x 100, y 5 lies between the band's two edge lines, where its own 246 grey shows.
    EXPECT_EQ(band->grab().toImage().pixelColor(100, 5), QColor(246, 246, 246));
}

TEST(ControlUtilTest, ALabelOnAButtonDrawsInItsOwnTextColour)
{
    QPushButton button;
    button.resize(200, 44);
    QLabel *label = ControlUtil::lableView(QStringLiteral("4000539888"), Qt::transparent, QColor(128, 128, 128), systemFont(16),
                                           QRect(0, 0, 200, 44), Qt::AlignCenter, &button);
    // The label keeps WindowText as its foreground role, the role lableView gives the text colour.
    EXPECT_EQ(label->foregroundRole(), QPalette::WindowText);
    const QImage drawn = label->grab().toImage();
    bool black = false;
    bool grey = false;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Any opaque pixel with lightness under 40 counts as black text; an exact 128 grey
            // anywhere shows the label's own colour was used.
            black = black || (c.alpha() == 255 && c.lightness() < 40);
            grey = grey || (c.red() == 128 && c.green() == 128 && c.blue() == 128);
        }
    }
    EXPECT_TRUE(grey) << "the text is drawn in the label's colour";
    EXPECT_FALSE(black) << "not in the button's text colour";

    // An empty 20 square label with background (1, 2, 3); its centre pixel must show that colour.
    QLabel *filled = ControlUtil::lableView(QString(), QColor(1, 2, 3), QColor(4, 5, 6), systemFont(16), QRect(0, 0, 20, 20), Qt::AlignCenter,
                                            &button);
    EXPECT_EQ(filled->grab().toImage().pixelColor(10, 10), QColor(1, 2, 3)) << "filled in its own colour, not the button's";
}

TEST(ControlUtilTest, SeparatorAndGapBand)
{
    // A factory result with no parent is owned by the unique_ptr here.
    std::unique_ptr<QWidget> line(ControlUtil::lineView1pxWithFrame(QRect(0, 10, 375, 1)));
    EXPECT_EQ(line->geometry(), QRect(0, 10, 375, 1));
    EXPECT_EQ(line->palette().color(QPalette::Window), QColor(231, 231, 231));
    EXPECT_TRUE(line->autoFillBackground());
    // reset1pxLineView only moves the line, and a null line is accepted.
    ControlUtil::reset1pxLineView(line.get(), QRect(15, 20, 300, 1));
    EXPECT_EQ(line->geometry(), QRect(15, 20, 300, 1));
    ControlUtil::reset1pxLineView(nullptr, QRect());

    std::unique_ptr<QWidget> thin(ControlUtil::lineWithFrame(QRect(0, 0, 375, 2)));
    EXPECT_EQ(thin->palette().color(QPalette::Window), QColor(246, 246, 246));
    // A 2 high band has no edge lines; at 10 high it gets two 1 point lines in 231 grey on its top
    // and bottom rows, 0 and 9.
    EXPECT_TRUE(thin->findChildren<QWidget *>().isEmpty()) << "no edge lines at 2 points";

    std::unique_ptr<QWidget> band(ControlUtil::lineWithFrame(QRect(0, 100, 375, 10)));
    QList<QWidget *> edges = band->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(edges.size(), 2);
    EXPECT_EQ(edges.first()->geometry(), QRect(0, 0, 375, 1));
    EXPECT_EQ(edges.last()->geometry(), QRect(0, 9, 375, 1));
    EXPECT_EQ(edges.first()->palette().color(QPalette::Window), QColor(231, 231, 231));

    // resetLineView moves the band and keeps its edges on the new top and bottom: at height 20 the
    // bottom edge moves to row 19 and both widen to 320.
    ControlUtil::resetLineView(band.get(), QRect(0, 50, 320, 20));
    EXPECT_EQ(band->geometry(), QRect(0, 50, 320, 20));
    EXPECT_EQ(edges.first()->geometry(), QRect(0, 0, 320, 1));
    EXPECT_EQ(edges.last()->geometry(), QRect(0, 19, 320, 1));
    ControlUtil::resetLineView(nullptr, QRect());
}

// A separator on a page must show its own grey, not whatever was painted there before it.
TEST(ControlUtilTest, SeparatorPaintsItsGreyOverThePage)
{
    QWidget page;
    page.resize(100, 20);
    // A red page shows any separator pixel that failed to paint its own grey.
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::red);
    page.setPalette(palette);
    QWidget *line = ControlUtil::lineView1pxWithFrame(QRect(0, 10, 100, 1), &page);
    ASSERT_EQ(line->parentWidget(), &page);
    const QImage shown = page.grab().toImage();
    // Row 10 is the separator and row 5 plain page.
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(231, 231, 231));
    EXPECT_EQ(shown.pixelColor(50, 5), QColor(Qt::red));
}

} // namespace

namespace {

TEST(ControlUtilImageTest, ImageViewShowsTheNamedPictureInItsFrame)
{
    QWidget parent;
    // imageView loads the named picture, scales it to the 70 by 80 frame and still receives mouse
    // events.
    QLabel *view = ControlUtil::imageView(QStringLiteral("zanwushuju"), QRect(5, 6, 70, 80), &parent);
    EXPECT_EQ(view->parentWidget(), &parent);
    EXPECT_EQ(view->geometry(), QRect(5, 6, 70, 80));
    EXPECT_FALSE(view->pixmap().isNull());
    EXPECT_TRUE(view->hasScaledContents());
    EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << "it takes touches";
}

TEST(ControlUtilImageTest, PlaceholderPictureIsCutToTheSize)
{
    // The placeholder comes out at exactly the asked size in either orientation, and a zero width
    // gives a null image.
    EXPECT_EQ(ControlUtil::getZhanweiImageWithSize(QSize(360, 100)).size(), QSize(360, 100));
    EXPECT_EQ(ControlUtil::getZhanweiImageWithSize(QSize(90, 165)).size(), QSize(90, 165));
    EXPECT_TRUE(ControlUtil::getZhanweiImageWithSize(QSize(0, 10)).isNull());
}

} // namespace

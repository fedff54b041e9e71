/*
 * Pins down StringUtil's text helpers, mostly as parameterised tables whose name field becomes the
 * test name. They cover MD5 hex digests and the sorted-pair request signature built on them,
 * random 32-letter nonces, unescaping of backslash sequences, phone masking and size formatting.
 * They also cover exact decimal arithmetic on strings, money conversion between yuan text and
 * integer fen, rounding, and lenient leading-number parsing. Two tests change process-wide state,
 * the signing key in AppSettings and the application version, and restore the saved value
 * afterwards so later tests see the original.
 */
#include "core/StringUtil.h"

#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Converts to std::string so gtest prints readable values on failure and can compare against
// C-string literals.
std::string s(const QString &text)
{
    return text.toStdString();
}

// Digests computed independently with `printf '%s' TEXT | md5sum`.
TEST(StringUtilTest, Md5IsLowerCaseHexOfUtf8)
{
    EXPECT_EQ(s(StringUtil::getmd5WithString(QStringLiteral(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(s(StringUtil::getmd5WithString(QStringLiteral("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(s(StringUtil::getmd5WithString(QStringLiteral("中文"))), "a7bac2239fcdcb3a067903d8077c4a07");
    // Digested as a C string: up to the first zero byte.
    EXPECT_EQ(s(StringUtil::getmd5WithString(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"))),
              "187ef4436122d1cc2f40dc2b92f0eba0");
}

TEST(StringUtilTest, NonceIsThirtyTwoCapitalLetters)
{
    // \A and \z anchor the whole string, so only exactly 32 letters from A to Z match.
    static const QRegularExpression capitals(QStringLiteral("\\A[A-Z]{32}\\z"));
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString nonce = StringUtil::ret32bitString();
        EXPECT_TRUE(capitals.match(nonce).hasMatch()) << s(nonce);
        seen.insert(nonce);
    }
    // Twenty calls must yield at least two different nonces. Repeats are allowed, but the same
    // output every time fails.
    EXPECT_GT(seen.size(), 1);
}

const QString kMerchantKey = QStringLiteral("0123456789abcdefghijklmnopqrstuv");

TEST(StringUtilTest, WeChatSignatureOverSortedPairsAndKey)
{
    const QMap<QString, QString> request{
        {QStringLiteral("timestamp"), QStringLiteral("1412000000")},
        {QStringLiteral("prepayid"), QStringLiteral("wx201411101639507cbf6ffd8b0779950874")},
        {QStringLiteral("partnerid"), QStringLiteral("1900000109")},
        {QStringLiteral("package"), QStringLiteral("Sign=WXPay")},
        {QStringLiteral("noncestr"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF")},
        {QStringLiteral("appid"), QStringLiteral("wxd930ea5d5a258f4f")},
    };
    // The digest covers these six pairs and the key, so any change to ordering, joining or the key
    // suffix changes the fixed expected value.
    EXPECT_EQ(s(StringUtil::createMd5Sign(request, kMerchantKey)), "18194d0acca03358d55e7ec6e7aad2ed");

    // Empty values and the names "sign" and "key" are never signed.
    QMap<QString, QString> extra = request;
    extra.insert(QStringLiteral("sign"), QStringLiteral("old"));
    extra.insert(QStringLiteral("key"), QStringLiteral("x"));
    extra.insert(QStringLiteral("zeta"), QString());
    // Adding only skipped entries must leave the digest identical to the one above.
    EXPECT_EQ(s(StringUtil::createMd5Sign(extra, kMerchantKey)), "18194d0acca03358d55e7ec6e7aad2ed");

    const QMap<QString, QString> onlySkipped{{QStringLiteral("sign"), QStringLiteral("1")},
                                             {QStringLiteral("empty"), QString()}};
    // With nothing left to sign, the digest depends on the key alone, and the next test expects
    // this same value for an empty map.
    EXPECT_EQ(s(StringUtil::createMd5Sign(onlySkipped, kMerchantKey)), "3fd43ddf28dd5e1bbad431495891510d");
}

TEST(StringUtilTest, SignatureTakesTheMerchantKeyFromTheSettings)
{
    // The key is saved first and written back afterwards, because AppSettings is shared across the
    // process and later tests would otherwise sign with kMerchantKey.
    const QString saved = AppSettings::shared().value(AppSettings::kWeChatApiKey);
    AppSettings::shared().setValue(AppSettings::kWeChatApiKey, kMerchantKey);
    EXPECT_EQ(s(StringUtil::createMd5Sign({})), "3fd43ddf28dd5e1bbad431495891510d");
    AppSettings::shared().setValue(AppSettings::kWeChatApiKey, saved);
}

TEST(StringUtilTest, SignatureOrdersDigitRunsByValue)
{
    // md5("a2=x&a10=y&key=k")
    const QMap<QString, QString> pairs{{QStringLiteral("a10"), QStringLiteral("y")},
                                       {QStringLiteral("a2"), QStringLiteral("x")}};
    // A plain character sort would put a10 before a2. The expected digest is over a2 first, so
    // digit runs compare by numeric value.
    EXPECT_EQ(s(StringUtil::createMd5Sign(pairs, QStringLiteral("k"))), "2384ad4370ac003395f57df6442f3961");
    // Case-sensitive: capitals sort before small letters.
    const QMap<QString, QString> mixed{{QStringLiteral("b"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}};
    // Comparing with getmd5WithString instead of a fixed digest puts only the order of B and b
    // under test.
    EXPECT_EQ(StringUtil::createMd5Sign(mixed, QStringLiteral("k")),
              StringUtil::getmd5WithString(QStringLiteral("B=2&b=1&key=k")));
}

struct UnescapeCase
{
    const char *name;
    const char *input;
    const char *expected; // nullptr: nothing comes back
};

class ConvertUnicodeTest : public ::testing::TestWithParam<UnescapeCase>
{
};

// Null and empty are told apart: malformed input must give a null QString, while valid input, even
// empty input, gives a non-null one.
TEST_P(ConvertUnicodeTest, DecodesLikeAQuotedPropertyListString)
{
    const UnescapeCase &c = GetParam();
    const QString out = StringUtil::convertUnicodeToString(QString::fromUtf8(c.input));
    if (!c.expected) {
        EXPECT_TRUE(out.isNull()) << s(out);
    } else {
        EXPECT_FALSE(out.isNull());
        EXPECT_EQ(s(out), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ConvertUnicodeTest,
    ::testing::Values(UnescapeCase{"chinese", R"(\u4e2d\u6587)", "中文"},
                      UnescapeCase{"mixedText", R"(\u767b\u5f55\u5931\u8d25: code 3)", "登录失败: code 3"},
                      UnescapeCase{"upperCaseHex", R"(\u4E2D)", "中"},
                      UnescapeCase{"plainText", "密码错误", "密码错误"},
                      UnescapeCase{"empty", "", ""},
                      UnescapeCase{"quoteKept", R"(say "hi")", R"(say "hi")"},
                      UnescapeCase{"escapedNewline", R"(a\nb)", "a\nb"},
                      UnescapeCase{"escapedBackslash", R"(a\\b)", R"(a\b)"},
                      UnescapeCase{"literalCrLfBecomesLetterN", "a\r\nb", "anb"},
                      UnescapeCase{"escapedCrLfBecomesLetterN", R"(a\r\nb)", "anb"},
                      UnescapeCase{"loneLineFeedKept", "a\nb", "a\nb"},
                      UnescapeCase{"surrogatePair", R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
                      UnescapeCase{"octal", R"(\101)", "A"},
                      UnescapeCase{"trailingBackslash", R"(abc\)", nullptr},
                      UnescapeCase{"backslashBeforeQuote", R"(a\"b)", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringUtilTest, NothingInNothingOut)
{
    // A null input gives a null output rather than an empty string.
    EXPECT_TRUE(StringUtil::convertUnicodeToString(QString()).isNull());
}

struct TextCase
{
    const char *name;
    const char *input;
    const char *expected;
};

class FormatPhoneTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(FormatPhoneTest, MasksTheMiddle)
{
    EXPECT_EQ(s(StringUtil::formatPhone(QString::fromUtf8(GetParam().input))), GetParam().expected);
}

// Strings of nine or more characters keep the first four and last four and put one star in place
// of each middle character, so 11 digits give 3 stars and 9 give 1. Eight or fewer characters,
// including empty, come back unchanged.
INSTANTIATE_TEST_SUITE_P(Lengths, FormatPhoneTest,
                         ::testing::Values(TextCase{"eleven", "13812345678", "1381***5678"},
                                           TextCase{"six", "123456", "123456"}, TextCase{"seven", "1234567", "1234567"},
                                           TextCase{"eight", "12345678", "12345678"},
                                           TextCase{"nine", "123456789", "1234*6789"},
                                           TextCase{"empty", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StringUtilTest, SizeInPowersOfThousand)
{
    // Units step by 1000: bytes below 1000, K below 1000000, then M with no larger unit, so
    // 1999999999 shows as 1999M. Values are cut down, so 999999 is 999K, and zero is written 0K,
    // not 0B.
    EXPECT_EQ(s(StringUtil::formatSize(0)), "0K");
    EXPECT_EQ(s(StringUtil::formatSize(1)), "1B");
    EXPECT_EQ(s(StringUtil::formatSize(999)), "999B");
    EXPECT_EQ(s(StringUtil::formatSize(1000)), "1K");
    EXPECT_EQ(s(StringUtil::formatSize(999999)), "999K");
    EXPECT_EQ(s(StringUtil::formatSize(1000000)), "1M");
    EXPECT_EQ(s(StringUtil::formatSize(1999999999)), "1999M");
}

struct DecimalCase
{
    const char *name;
    const char *a;
    const char *b;
    const char *product;
    const char *quotient;
};

class DecimalTest : public ::testing::TestWithParam<DecimalCase>
{
};

// Each row gives a and b once and checks both a*b and a/b, so one table covers both functions.
TEST_P(DecimalTest, ExactDecimalArithmetic)
{
    const DecimalCase &c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    EXPECT_EQ(s(StringUtil::stringMutiplyWithString(a, b)), c.product);
    EXPECT_EQ(s(StringUtil::stringDividWithString(a, b)), c.quotient);
}

// Quotients keep up to 38 significant digits with the last one rounded (2/3 ends in 7), and
// trailing zeros are dropped (12.50 times 100 is 1250). Dividing by zero gives NaN for the
// quotient while the product is 0. Letters, empty text, a leading blank, spelled-out Infinity and
// full-width digits give NaN for both, though an exponent such as 1e3 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Money, DecimalTest,
    ::testing::Values(DecimalCase{"yuanToFen", "12.50", "100", "1250", "0.125"},
                      DecimalCase{"tenthTimesThree", "0.1", "3", "0.3", "0.033333333333333333333333333333333333333"},
                      DecimalCase{"roundsTheLastOfThirtyEightDigits", "2", "3", "6", "0.66666666666666666666666666666666666667"},
                      DecimalCase{"smallAmount", "0.01", "100", "1", "0.0001"},
                      DecimalCase{"centsExact", "19.99", "100", "1999", "0.1999"},
                      DecimalCase{"largeExact", "12345678901234567.89", "100", "1234567890123456789", "123456789012345.6789"},
                      DecimalCase{"negative", "-2.5", "2", "-5", "-1.25"},
                      DecimalCase{"trailingPoint", "10.", "100", "1000", "0.1"},
                      DecimalCase{"zero", "0.00", "100", "0", "0"},
                      DecimalCase{"exponent", "1e3", "2", "2000", "500"},
                      DecimalCase{"divideByZero", "1", "0", "0", "NaN"},
                      DecimalCase{"notANumber", "abc", "100", "NaN", "NaN"},
                      DecimalCase{"empty", "", "100", "NaN", "NaN"},
                      DecimalCase{"blank", " 1", "100", "NaN", "NaN"},
                      DecimalCase{"infinitySpelled", "Infinity", "1", "NaN", "NaN"},
                      DecimalCase{"fullWidthDigit", "１", "100", "NaN", "NaN"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringUtilTest, AdditionStyleExactness)
{
    // 0.1 * 3 is exactly 0.3 and 0.7 * 100 exactly 70, where binary floating point gives 70.00000000000001.
    EXPECT_EQ(s(StringUtil::stringMutiplyWithString(QStringLiteral("0.7"), QStringLiteral("100"))), "70");
    // 1.005 has no exact binary form, yet the product must be exactly 1005.
    EXPECT_EQ(s(StringUtil::stringMutiplyWithString(QStringLiteral("1.005"), QStringLiteral("1000"))), "1005");
}

TEST(StringUtilTest, StarsRoundHalfToEven)
{
    // Half-way values go to the even neighbour (2.5 to 2, 3.5 to 4, 0.5 to 0), while 4.51, just
    // above half, rounds up.
    EXPECT_EQ(StringUtil::decimalfloatV(2.5f), 2);
    EXPECT_EQ(StringUtil::decimalfloatV(3.5f), 4);
    EXPECT_EQ(StringUtil::decimalfloatV(4.5f), 4);
    EXPECT_EQ(StringUtil::decimalfloatV(4.51f), 5);
    EXPECT_EQ(StringUtil::decimalfloatV(0.5f), 0);
    EXPECT_EQ(StringUtil::decimalfloatV(1.49f), 1);
    EXPECT_EQ(StringUtil::decimalfloatV(0.0f), 0);
}

TEST(StringUtilTest, LeadingNumbersOfTexts)
{
    // integerValue skips leading blanks, reads an optional sign and stops at the first non-digit.
    // It gives 0 when no digit is found and saturates at the qint64 maximum on overflow.
    // doubleValue reads a leading decimal, with an exponent, in the same lenient way.
    EXPECT_EQ(StringUtil::integerValue(QStringLiteral("150")), 150);
    EXPECT_EQ(StringUtil::integerValue(QStringLiteral("  -5x")), -5);
    EXPECT_EQ(StringUtil::integerValue(QStringLiteral("12.9")), 12);
    EXPECT_EQ(StringUtil::integerValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(StringUtil::integerValue(QString()), 0);
    EXPECT_EQ(StringUtil::integerValue(QStringLiteral("99999999999999999999")), std::numeric_limits<qint64>::max());
    EXPECT_DOUBLE_EQ(StringUtil::doubleValue(QStringLiteral("4.5")), 4.5);
    EXPECT_DOUBLE_EQ(StringUtil::doubleValue(QStringLiteral(" 3.25abc")), 3.25);
    EXPECT_DOUBLE_EQ(StringUtil::doubleValue(QStringLiteral("1e2")), 100.0);
    EXPECT_DOUBLE_EQ(StringUtil::doubleValue(QStringLiteral("5.")), 5.0);
    EXPECT_DOUBLE_EQ(StringUtil::doubleValue(QStringLiteral("-.5")), -0.5);
    EXPECT_DOUBLE_EQ(StringUtil::doubleValue(QStringLiteral("x1")), 0.0);
}

TEST(StringUtilTest, VersionAndCachesFolder)
{
    // The application version is process-wide, so it is saved and restored. With it empty the
    // build's own version text is expected; once set, the set value wins.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(s(StringUtil::getAppVersion()), "3.2.2") << "the build's marketing version";
    QCoreApplication::setApplicationVersion(QStringLiteral("9.9.9"));
    EXPECT_EQ(s(StringUtil::getAppVersion()), "9.9.9");
    QCoreApplication::setApplicationVersion(saved);
    EXPECT_FALSE(StringUtil::libCachePath().isEmpty());
}

// ---- amounts in fen -------------------------------------------------------------------------

struct FenCase
{
    const char *name;
    const char *text;
    qint64 fen; // -1: refused
};

class FenFromYuanTest : public ::testing::TestWithParam<FenCase>
{
};

TEST_P(FenFromYuanTest, ReadsExactlyTheMoneyTexts)
{
    const FenCase &c = GetParam();
    const std::optional<qint64> fen = StringUtil::fenFromYuanText(QString::fromUtf8(c.text));
    // A negative c.fen means the text must be refused. The streamed *fen is evaluated only for the
    // failure message, which happens only when a value was wrongly returned.
    if (c.fen < 0)
        EXPECT_FALSE(fen.has_value()) << *fen;
    else
        EXPECT_EQ(fen, std::optional<qint64>(c.fen));
}

// Only digits with at most one point, at least one digit before it and at most two after are
// accepted. The largest accepted text is exactly the qint64 maximum in fen, and one fen more is
// refused rather than wrapped. 19.99 must give 1999, not the 1998 a cut-down binary product would
// give.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FenFromYuanTest,
    ::testing::Values(FenCase{"whole", "12", 1200}, FenCase{"oneDecimal", "12.5", 1250}, FenCase{"twoDecimals", "12.50", 1250},
                      FenCase{"trailingPoint", "12.", 1200}, FenCase{"leadingZeros", "007", 700},
                      FenCase{"belowOneFenOfBinary", "19.99", 1999}, FenCase{"oneTen", "1.10", 110},
                      FenCase{"zero", "0", 0}, FenCase{"zeroCents", "0.00", 0}, FenCase{"oneFen", "0.01", 1},
                      FenCase{"largest", "92233720368547758.07", 9223372036854775807LL},
                      FenCase{"oneFenTooMany", "92233720368547758.08", -1}, FenCase{"farTooLarge", "99999999999999999999", -1},
                      FenCase{"threeDecimals", "12.345", -1}, FenCase{"comma", "12,5", -1}, FenCase{"letter", "12a3", -1},
                      FenCase{"leadingBlank", " 12", -1}, FenCase{"trailingBlank", "12 ", -1}, FenCase{"trailingNewline", "12\n", -1},
                      FenCase{"empty", "", -1}, FenCase{"pointOnly", ".", -1}, FenCase{"noWholePart", ".5", -1},
                      FenCase{"negative", "-1", -1}, FenCase{"plus", "+1", -1}, FenCase{"exponent", "1e2", -1},
                      FenCase{"fullWidthDigit", "１2", -1}, FenCase{"twoPoints", "1.2.3", -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringUtilTest, EveryTotalUpToTenThousandYuanGivesItsExactFen)
{
    // Every amount a pay page may be handed, in both the "%.2f" form and its shortest form.
    for (qint64 fen = 0; fen < 1000000; ++fen) {
        // Builds the two-decimal form, padding the cents to two digits, so fen 1205 gives "12.05".
        // ASSERT stops at the first failure instead of logging up to a million.
        const QString text = QStringLiteral("%1.%2").arg(fen / 100).arg(fen % 100, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(StringUtil::fenFromYuanText(text), std::optional<qint64>(fen)) << s(text);
        // yuanTextFromFen must produce that same text, so the two functions are inverses over this
        // whole range.
        ASSERT_EQ(StringUtil::yuanTextFromFen(fen), text);
    }
}

TEST(StringUtilTest, FenAreWrittenAsYuanWithTwoDecimals)
{
    // Negative amounts below one yuan keep the sign with a whole part of 0. The qint64 minimum
    // must print without overflowing when it is negated.
    EXPECT_EQ(s(StringUtil::yuanTextFromFen(0)), "0.00");
    EXPECT_EQ(s(StringUtil::yuanTextFromFen(110)), "1.10");
    EXPECT_EQ(s(StringUtil::yuanTextFromFen(-5)), "-0.05");
    EXPECT_EQ(s(StringUtil::yuanTextFromFen(-500)), "-5.00");
    EXPECT_EQ(s(StringUtil::yuanTextFromFen(std::numeric_limits<qint64>::min())), "-92233720368547758.08");
}

struct RoundCase
{
    const char *name;
    const char *text;
    int places;
    const char *rounded;
};

class RoundTest : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundTest, RoundsHalfAwayFromZeroWithFixedDecimals)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(s(StringUtil::stringRoundWithString(QString::fromUtf8(c.text), c.places)), c.rounded);
}

// Half-way digits round away from zero for both signs (9.995 to 10.00, -0.005 to -0.01), and the
// result always has the requested number of decimals. A negative value that rounds to zero prints
// 0.00 with no minus sign, and a comma or empty text gives NaN.
INSTANTIATE_TEST_SUITE_P(
    Amounts, RoundTest,
    ::testing::Values(RoundCase{"padsZeros", "9.9", 2, "9.90"}, RoundCase{"whole", "68", 2, "68.00"},
                      RoundCase{"halfUp", "9.995", 2, "10.00"}, RoundCase{"belowHalf", "9.994", 2, "9.99"},
                      RoundCase{"negativeHalf", "-0.005", 2, "-0.01"}, RoundCase{"negativeToZero", "-0.001", 2, "0.00"},
                      RoundCase{"exponent", "1e3", 2, "1000.00"}, RoundCase{"noDecimals", "2.5", 0, "3"},
                      RoundCase{"large", "999489.91", 2, "999489.91"}, RoundCase{"notANumber", "9,9", 2, "NaN"},
                      RoundCase{"empty", "", 2, "NaN"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringUtilTest, SumsAreExact)
{
    // Sums are exact in decimal, so 0.1 + 0.2 gives 0.3, and an unreadable operand gives NaN.
    EXPECT_EQ(s(StringUtil::stringAddWithString(QStringLiteral("0.1"), QStringLiteral("0.2"))), "0.3");
    EXPECT_EQ(s(StringUtil::stringAddWithString(QStringLiteral("999480.01"), QStringLiteral("9.9"))), "999489.91");
    EXPECT_EQ(s(StringUtil::stringAddWithString(QStringLiteral("1"), QStringLiteral("x"))), "NaN");
    // isDecimalNumber accepts plain decimal text and rejects empty text and text without digits.
    EXPECT_TRUE(StringUtil::isDecimalNumber(QStringLiteral("19.9")));
    EXPECT_FALSE(StringUtil::isDecimalNumber(QStringLiteral("")));
    EXPECT_FALSE(StringUtil::isDecimalNumber(QStringLiteral("免费")));
}

} // namespace

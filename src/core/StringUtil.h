#pragma once

#include <QMap>
#include <QString>

#include <optional>

// Text helpers of the client: password digests, the WeChat Pay signature, decoding of the
// server's escaped messages, masking, size texts, exact decimal arithmetic on money texts.
class StringUtil
{
public:
    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    [[nodiscard]] static QString getmd5WithString(const QString &text);
    // 32 random capital letters, the nonce of a WeChat Pay request.
    [[nodiscard]] static QString ret32bitString();
    // The WeChat Pay request signature over the pairs and the merchant API key from the settings.
    [[nodiscard]] static QString createMd5Sign(const QMap<QString, QString> &dict);
    // The WeChat Pay request signature over the pairs and the given merchant API key.
    [[nodiscard]] static QString createMd5Sign(const QMap<QString, QString> &dict, const QString &merchantKey);
    // The text with its \u escapes decoded, read as a quoted property-list string; a null text when it cannot be read.
    [[nodiscard]] static QString convertUnicodeToString(const QString &text);
    // The text with all but its first four and last four characters masked, when longer than 6.
    [[nodiscard]] static QString formatPhone(const QString &text);
    // A byte count as "0K", "%ldB", "%ldK" or "%ldM" in powers of 1000.
    [[nodiscard]] static QString formatSize(qint64 bytes);
    // The exact decimal product of two number texts, "NaN" when either is not a number.
    [[nodiscard]] static QString stringMutiplyWithString(const QString &a, const QString &b);
    // The exact decimal quotient of two number texts, "NaN" when either is not a number or the divisor is 0.
    [[nodiscard]] static QString stringDividWithString(const QString &a, const QString &b);
    // The exact decimal sum of two number texts, "NaN" when either is not a number.
    [[nodiscard]] static QString stringAddWithString(const QString &a, const QString &b);
    // A number text rounded (halves away from zero) and written with exactly `places` decimals, "NaN" when it is not a number.
    [[nodiscard]] static QString stringRoundWithString(const QString &text, int places);
    // Whether a text is a plain decimal number as the decimal arithmetic above reads it.
    [[nodiscard]] static bool isDecimalNumber(const QString &text);

    // The whole fen of a yuan amount: digits with at most two decimals after an optional point
    // ("12", "12.5", "12.", "007"), the texts the money validator accepts; nothing for any other
    // text and for an amount beyond the 64-bit range.
    [[nodiscard]] static std::optional<qint64> fenFromYuanText(const QString &text);
    // A fen amount as yuan with two decimals, as "%.2f" of fen / 100 reads ("-0.05", "1.10").
    [[nodiscard]] static QString yuanTextFromFen(qint64 fen);
    // The value rounded to an integer, halves to the even neighbour (the star count of a rating).
    [[nodiscard]] static qint64 decimalfloatV(float value);
    // The application's short version string ("3.2.2").
    [[nodiscard]] static QString getAppVersion();
    // The application's caches folder.
    [[nodiscard]] static QString libCachePath();

    // The leading decimal integer of a text (after blanks, with an optional sign); 0 when it has none.
    [[nodiscard]] static qint64 integerValue(const QString &text);
    // The leading decimal number of a text (after blanks, with an optional sign and exponent); 0 when it has none.
    [[nodiscard]] static double doubleValue(const QString &text);

    StringUtil() = delete;
};

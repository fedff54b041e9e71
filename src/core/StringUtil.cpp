/*
 * Implements the text helpers with three kinds of reading. Money arithmetic goes through the
 * decNumber library: readDecimal checks every input against one pattern, and plainText writes
 * every result without an exponent. Signatures sort their keys with numericLess and hash the
 * result through getmd5WithString. Escaped server texts are wrapped in quotes and read by a small
 * old-style property-list string reader (plistEscape, onlyBlanksFrom). Integer, double and fen
 * texts are parsed by hand, so their overflow and rounding rules are fixed here.
 */
#include "core/StringUtil.h"

#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// Money texts are computed in decimal with up to 38 significant digits.
#define DECNUMDIGITS 38
extern "C" {
#include <decNumber.h>
}

namespace {

// Matches DECNUMDIGITS, so every result fits the 38-digit coefficient each decNumber here holds,
// and the BCD buffer in plainText is large enough.
constexpr int kDecimalDigits = 38;

// Each operation gets a fresh context, so status flags never carry over. With traps off, an
// overflow or a division by zero leaves an infinite or NaN result instead of a trap, and callers
// turn any non-finite value into "NaN". Halves round away from zero: 2.345 to two places gives
// 2.35.
decContext decimalContext()
{
    decContext context;
    decContextDefault(&context, DEC_INIT_BASE);
    context.digits = kDecimalDigits;
    context.emax = 999999;
    context.emin = -999999;
    context.round = DEC_ROUND_HALF_UP;
    context.traps = 0;
    return context;
}

// Only plain decimal numbers are numbers here: no blanks, no "Infinity", no "NaN" spelled out.
bool readDecimal(const QString &text, decNumber *number, decContext *context)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?\\z"));
    if (!pattern.match(text).hasMatch())
        return false;
    // The pattern admits only ASCII, so the Latin-1 bytes are exact. An exponent too large for the
    // context overflows to infinity, which the finite test then rejects, as with "1e9999999".
    decNumberFromString(number, text.toLatin1().constData(), context);
    return decNumberIsFinite(number);
}

// The number in plain notation (no exponent) without trailing zeros, as money texts are written.
QString plainText(decNumber number, decContext *context)
{
    if (!decNumberIsFinite(&number))
        return QStringLiteral("NaN");
    // Reduce moves trailing zeros into the exponent: 1.2300 becomes coefficient 123 with exponent
    // -2.
    decNumberReduce(&number, &number, context);
    // A zero of any sign or exponent is written "0", so "-0.00" never appears.
    if (decNumberIsZero(&number))
        return QStringLiteral("0");
    // Holds one digit per byte, most significant first; number.digits is at most 38 under this
    // context.
    uint8_t bcd[DECNUMDIGITS];
    decNumberGetBCD(&number, bcd);
    QString digits;
    digits.reserve(number.digits);
    for (int i = 0; i < number.digits; ++i)
        digits.append(QLatin1Char(char('0' + bcd[i])));
    const int exponent = number.exponent;
    QString out;
    // For 12E2, digits "12" and exponent 2 give "1200". For 123E-2, the point goes after 1 digit:
    // "1.23". For 5E-3, point is -2, so two zeros follow "0.": "0.005".
    if (exponent >= 0) {
        out = digits + QString(exponent, QLatin1Char('0'));
    } else {
        const int point = digits.size() + exponent;
        if (point > 0)
            out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
        else
            out = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    }
    if (decNumberIsNegative(&number))
        out.prepend(QLatin1Char('-'));
    return out;
}

using DecimalOperation = decNumber *(*)(decNumber *, const decNumber *, const decNumber *, decContext *);

QString decimalOperation(const QString &a, const QString &b, DecimalOperation operation)
{
    decContext context = decimalContext();
    decNumber x;
    decNumber y;
    // Both texts are checked before anything runs, so one bad operand makes the whole result
    // "NaN".
    if (!readDecimal(a, &x, &context) || !readDecimal(b, &y, &context))
        return QStringLiteral("NaN");
    decNumber result;
    // The status this leaves in context is not read; a non-finite result, such as 1/0 or 0/0, is
    // caught by plainText instead.
    operation(&result, &x, &y, &context);
    return plainText(result, &context);
}

// Compares two texts as the platform's numeric search does: runs of digits by their value,
// everything else by UTF-16 code unit.
bool numericLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    while (i < a.size() && j < b.size()) {
        // Two digit runs are compared as numbers. Leading zeros are dropped, keeping one zero. A
        // shorter run is smaller, and runs of equal length compare digit by digit. So "a2" sorts
        // before "a10", while "a007" and "a7" tie on that run and the scan goes on after both
        // runs.
        if (isDigit(a.at(i)) && isDigit(b.at(j))) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && isDigit(a.at(ei)))
                ++ei;
            while (ej < b.size() && isDigit(b.at(ej)))
                ++ej;
            QStringView ra = QStringView(a).mid(i, ei - i);
            QStringView rb = QStringView(b).mid(j, ej - j);
            while (ra.size() > 1 && ra.front() == QLatin1Char('0'))
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == QLatin1Char('0'))
                rb = rb.mid(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size();
            const int c = ra.compare(rb);
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // One text is used up, and the one with fewer characters left is smaller: "ab" < "abc". Texts
    // that tie are less in neither direction, as std::sort needs.
    return a.size() - i < b.size() - j;
}

// One backslash escape of an old-style property-list string; pos points after the backslash.
char16_t plistEscape(const QString &s, qsizetype &pos)
{
    // A backslash at the very end yields a zero character.
    if (pos >= s.size())
        return 0;
    const char16_t ch = s.at(pos).unicode();
    ++pos;
    if (ch >= u'0' && ch <= u'7') {
        // Up to three octal digits make one byte.
        unsigned num = ch - u'0';
        for (int k = 0; k < 2 && pos < s.size() && s.at(pos) >= QLatin1Char('0') && s.at(pos) <= QLatin1Char('7'); ++k) {
            num = (num << 3) + (s.at(pos).unicode() - u'0');
            ++pos;
        }
        // Three octal digits can exceed 255, as in "\777"; only the low byte is kept, as a code
        // unit below 256.
        return char16_t(num & 0xff);
    }
    switch (ch) {
    // Takes up to four hex digits and stops at the first non-hex character. "\U41z" gives code
    // 0x41 and leaves "z" to be read as text; "\Uz" gives a zero character.
    case u'U': {
        unsigned num = 0;
        for (int k = 0; k < 4 && pos < s.size(); ++k) {
            const char16_t h = s.at(pos).unicode();
            int value = -1;
            if (h >= u'0' && h <= u'9')
                value = h - u'0';
            else if (h >= u'a' && h <= u'f')
                value = h - u'a' + 10;
            else if (h >= u'A' && h <= u'F')
                value = h - u'A' + 10;
            if (value < 0)
                break;
            num = (num << 4) + unsigned(value);
            ++pos;
        }
        return char16_t(num);
    }
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'v':
        return u'\v';
    default:
        return ch;
    }
}

// Skips blanks and comments; false when something else is left.
bool onlyBlanksFrom(const QString &s, qsizetype pos)
{
    while (pos < s.size()) {
        const char16_t ch = s.at(pos).unicode();
        // Tab through carriage return, space, and the Unicode line and paragraph separators count
        // as blanks.
        if ((ch >= 9 && ch <= 0x0d) || ch == u' ' || ch == 0x2028 || ch == 0x2029) {
            ++pos;
        } else if (ch == u'/' && pos + 1 < s.size() && s.at(pos + 1) == QLatin1Char('/')) {
            pos += 2;
            while (pos < s.size() && s.at(pos) != QLatin1Char('\n') && s.at(pos) != QLatin1Char('\r')
                   && s.at(pos).unicode() != 0x2028 && s.at(pos).unicode() != 0x2029)
                ++pos;
        } else if (ch == u'/' && pos + 1 < s.size() && s.at(pos + 1) == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), pos + 2);
            // A block comment that is never closed counts as something left over.
            if (end < 0)
                return false;
            pos = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Reads a whole text that must be one double-quoted old-style property-list string.
std::optional<QString> readQuotedPlistString(const QString &s)
{
    qsizetype pos = 0;
    if (s.isEmpty() || s.at(0) != QLatin1Char('"'))
        return std::nullopt;
    ++pos;
    QString out;
    while (pos < s.size()) {
        const QChar ch = s.at(pos);
        if (ch == QLatin1Char('"'))
            break;
        ++pos;
        // A backslash always consumes the character after it, so an escaped quote does not end the
        // string.
        if (ch == QLatin1Char('\\'))
            out.append(QChar(plistEscape(s, pos)));
        else
            out.append(ch);
    }
    if (pos >= s.size())
        return std::nullopt; // unterminated
    // Only blanks and comments may follow the closing quote.
    if (!onlyBlanksFrom(s, pos + 1))
        return std::nullopt;
    return out;
}

bool isBlank(QChar c)
{
    // Any Unicode white space counts, not only ASCII blanks.
    return c.isSpace();
}

bool isAsciiDigit(QChar c)
{
    // Only 0 to 9; other Unicode digits end a number.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

qint64 StringUtil::integerValue(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Overflow saturates, as the platform's own reading of integers does.
    quint64 value = 0;
    // A negative value may reach one beyond the largest positive value, so "-9223372036854775808"
    // reads exactly.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    bool saturated = false;
    for (; i < n && isAsciiDigit(text.at(i)); ++i) {
        if (saturated)
            continue;
        const quint64 digit = quint64(text.at(i).unicode() - '0');
        // Tests whether value * 10 + digit > limit without overflowing. Later digits are only
        // skipped, so "99999999999999999999" gives the largest qint64 and its negative gives the
        // smallest.
        if (value > (limit - digit) / 10) {
            value = limit;
            saturated = true;
        } else {
            value = value * 10 + digit;
        }
    }
    if (negative)
        return value == quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                         : -qint64(value);
    return qint64(value);
}

double StringUtil::doubleValue(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(text.at(i))) {
            ++i;
            ++digits;
        }
    }
    // A mantissa with no digit, as in "", "-" or ".", gives 0; ".5" still counts.
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    // An exponent is taken only with at least one digit, so for "2e+" the number stays "2".
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (j < n && isAsciiDigit(text.at(j))) {
            while (j < n && isAsciiDigit(text.at(j)))
                ++j;
            end = j;
        }
    }
    QString number = text.mid(start, end - start);
    // A point with no digits after it, as in "12.", is dropped before conversion.
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

QString StringUtil::getmd5WithString(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The digest is taken of the text as a C string, up to its first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()).toLower();
}

QString StringUtil::ret32bitString()
{
    QString out;
    out.reserve(32);
    // bounded(26) gives 0 to 25, so each character is A to Z.
    for (int i = 0; i < 32; ++i)
        out.append(QLatin1Char(char('A' + QRandomGenerator::global()->bounded(26))));
    return out;
}

QString StringUtil::createMd5Sign(const QMap<QString, QString> &dict)
{
    return createMd5Sign(dict, AppSettings::shared().value(AppSettings::kWeChatApiKey));
}

QString StringUtil::createMd5Sign(const QMap<QString, QString> &dict, const QString &merchantKey)
{
    // numericLess replaces the map's own key order, so digit runs in keys sort by value: "a2"
    // comes before "a10".
    QStringList keys = dict.keys();
    std::sort(keys.begin(), keys.end(), numericLess);
    QString text;
    for (const QString &key : keys) {
        const QString value = dict.value(key);
        // Empty values and the sign and key entries are left out, and the merchant key always
        // comes last. For example, {body: "", nonce: "X", sign: "s"} with key K signs
        // "nonce=X&key=K".
        if (value.isEmpty() || key == QLatin1String("sign") || key == QLatin1String("key"))
            continue;
        text += key + QLatin1Char('=') + value + QLatin1Char('&');
    }
    text += QStringLiteral("key=") + merchantKey;
    return getmd5WithString(text);
}

QString StringUtil::convertUnicodeToString(const QString &text)
{
    if (text.isNull())
        return QString();
    QString quoted = text;
    quoted.replace(QStringLiteral("\\u"), QStringLiteral("\\U"));
    quoted.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Nothing comes back when the wrapped text cannot be read. A text ending in a lone backslash
    // escapes the closing quote and stays unterminated. A backslash just before a quote becomes a
    // literal backslash, which lets the quote close the string early.
    std::optional<QString> decoded = readQuotedPlistString(quoted);
    if (!decoded)
        return QString();
    // Kept as the client always did it: a CR LF pair becomes the letter n.
    decoded->replace(QStringLiteral("\r\n"), QStringLiteral("n"));
    if (decoded->isNull())
        return QLatin1String("");
    return *decoded;
}

QString StringUtil::formatPhone(const QString &text)
{
    // Texts of 7 or 8 characters also come back unchanged, because the masked range below is then
    // empty.
    if (text.size() <= 6)
        return text;
    QString out = text;
    // Masks indices 4 through size-5: "12345678901", with 11 characters, becomes "1234***8901".
    for (qsizetype i = 4; i < text.size() - 4; ++i)
        out[i] = QLatin1Char('*');
    return out;
}

QString StringUtil::formatSize(qint64 bytes)
{
    // Division truncates: 1500 gives "1K", 999999 gives "999K" and 2500000 gives "2M". A negative
    // count is below 1000, so it is written in bytes.
    if (bytes == 0)
        return QStringLiteral("0K");
    if (bytes < 1000)
        return QStringLiteral("%1B").arg(bytes);
    if (bytes < 1000000)
        return QStringLiteral("%1K").arg(bytes / 1000);
    return QStringLiteral("%1M").arg(bytes / 1000000);
}

QString StringUtil::stringMutiplyWithString(const QString &a, const QString &b)
{
    return decimalOperation(a, b, decNumberMultiply);
}

QString StringUtil::stringDividWithString(const QString &a, const QString &b)
{
    // With 38 significant digits, 1/3 gives "0." followed by thirty-eight threes.
    return decimalOperation(a, b, decNumberDivide);
}

QString StringUtil::stringAddWithString(const QString &a, const QString &b)
{
    return decimalOperation(a, b, decNumberAdd);
}

QString StringUtil::stringRoundWithString(const QString &text, int places)
{
    decContext context = decimalContext();
    decNumber number;
    // Up to 18 places are accepted; a negative count or a text readDecimal rejects gives "NaN".
    if (places < 0 || places > 18 || !readDecimal(text, &number, &context))
        return QStringLiteral("NaN");
    decNumber quantum;
    // The quantum 1E-places fixes the exponent of the result: for 2 places, "2.345" becomes 2.35
    // and "7" becomes 7.00.
    decNumberFromString(&quantum, QStringLiteral("1E-%1").arg(places).toLatin1().constData(), &context);
    decNumber rounded;
    decNumberQuantize(&rounded, &number, &quantum, &context);
    // Quantize fails when the result would need more than 38 digits, for example a 25-digit
    // integer with 18 places.
    if (!decNumberIsFinite(&rounded))
        return QStringLiteral("NaN");
    // The plain text drops trailing zeros (and the sign of a zero); the decimals are put back.
    QString out = plainText(rounded, &context);
    if (out == QLatin1String("NaN"))
        return out;
    // The plain text has lost the zeros quantize put in: 7.00 reads "7", so a point and two zeros
    // are added. "-0.001" rounds to a negative zero, which reads "0", giving "0.00".
    const qsizetype point = out.indexOf(QLatin1Char('.'));
    const qsizetype have = point < 0 ? 0 : out.size() - point - 1;
    if (places > 0 && point < 0)
        out += QLatin1Char('.');
    out += QString(places - have, QLatin1Char('0'));
    return out;
}

bool StringUtil::isDecimalNumber(const QString &text)
{
    decContext context = decimalContext();
    decNumber number;
    // Uses the same reading as the arithmetic, so a text accepted here is never by itself the
    // reason an operation returns "NaN".
    return readDecimal(text, &number, &context);
}

std::optional<qint64> StringUtil::fenFromYuanText(const QString &text)
{
    // Read by hand, digit by digit, so no amount ever passes through a binary fraction.
    constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max());
    const qsizetype n = text.size();
    qsizetype i = 0;
    quint64 yuan = 0;
    // No sign, blank or leading point is accepted; the integer part must start at the first
    // character, so "", ".5" and "-1" give nothing.
    while (i < n && isAsciiDigit(text.at(i))) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        if (yuan > (kLimit - digit) / 10)
            return std::nullopt;
        yuan = yuan * 10 + digit;
        ++i;
    }
    if (i == 0)
        return std::nullopt;
    quint64 fen = 0;
    if (i < n) {
        if (text.at(i) != QLatin1Char('.'))
            return std::nullopt;
        ++i;
        int decimals = 0;
        // A third decimal or any non-digit after the point fails. "12.5" reads yuan 12 and fen 5,
        // which is scaled to 50 because only one decimal was given, for 1250. "12." keeps fen 0,
        // for 1200.
        for (; i < n; ++i, ++decimals) {
            if (decimals == 2 || !isAsciiDigit(text.at(i)))
                return std::nullopt;
            fen = fen * 10 + quint64(text.at(i).unicode() - u'0');
        }
        if (decimals == 1)
            fen *= 10;
    }
    // Checks yuan * 100 + fen against the largest qint64 before computing it.
    if (yuan > (kLimit - fen) / 100)
        return std::nullopt;
    return qint64(yuan * 100 + fen);
}

QString StringUtil::yuanTextFromFen(qint64 fen)
{
    const bool negative = fen < 0;
    // The magnitude as unsigned, so the most negative amount has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(fen) : quint64(fen);
    // -5 fen gives magnitude 5, written "0" and "05", then "-0.05"; 110 gives "1.10".
    QString out = QString::number(magnitude / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

qint64 StringUtil::decimalfloatV(float value)
{
    // The default rounding of the current mode sends exact halves to the even neighbour.
    const double rounded = std::nearbyint(double(value));
    // NaN and infinity give 0.
    if (!std::isfinite(rounded))
        return 0;
    // Values at or beyond ±9.2e18 are clamped, which keeps the cast inside the qint64 range.
    // Within range, 2.5 gives 2 and 3.5 gives 4.
    if (rounded >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

QString StringUtil::getAppVersion()
{
    // The marketing version of this build, unless the application was given another.
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(PMQ_APP_VERSION) : version;
}

QString StringUtil::libCachePath()
{
    // The writable cache folder Qt reports for this application; this call does not create it.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

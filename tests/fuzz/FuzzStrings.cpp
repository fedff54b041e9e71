#include "core/StringUtil.h"

#include "FuzzAssert.h"

#include <QString>

#include <cstdint>

// Server message texts and amount texts of any shape: unescaping and decimal arithmetic
// never fail, and a text without escapes comes back as it was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString decoded = StringUtil::convertUnicodeToString(text);
    if (!text.contains(QLatin1Char('\\')) && !text.contains(QChar(0))) {
        QString expected = text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("n"));
        FUZZ_ASSERT(decoded == expected);
    }

    const qsizetype half = text.size() / 2;
    const QString a = text.left(half);
    const QString b = text.mid(half);
    const QString product = StringUtil::stringMutiplyWithString(a, b);
    FUZZ_ASSERT(!product.isEmpty());
    (void)StringUtil::stringDividWithString(a, b);
    (void)StringUtil::formatPhone(text);
    return 0;
}

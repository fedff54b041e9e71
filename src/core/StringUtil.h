#pragma once

#include <QMap>
#include <QString>

// Text helpers of the client: password digests, the WeChat Pay signature, decoding of the
// server's escaped messages, masking, size texts, exact decimal arithmetic on money texts.
class StringUtil
{
public:
    // The leading decimal integer of a text (after blanks, with an optional sign); 0 when it has none.
    [[nodiscard]] static qint64 integerValue(const QString &text);
    // The leading decimal number of a text (after blanks, with an optional sign and exponent); 0 when it has none.
    [[nodiscard]] static double doubleValue(const QString &text);

    StringUtil() = delete;
};

#include "core/ControlUtil.h"
#include "core/StringUtil.h"

#include "FuzzAssert.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

// Any amount a user can type: reading it as fen never fails, accepts exactly the texts the
// money validator accepts (as long as the amount fits in 64 bits), and gives what exact decimal
// multiplication by 100 gives.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<qint64> fen = StringUtil::fenFromYuanText(text);
    const bool valid = ControlUtil::validateMoney(text);
    if (fen) {
        FUZZ_ASSERT(valid);
        FUZZ_ASSERT(*fen >= 0);
        FUZZ_ASSERT(StringUtil::stringMutiplyWithString(text, QStringLiteral("100")) == QString::number(*fen));
        // Back to yuan and in again gives the same fen.
        FUZZ_ASSERT(StringUtil::fenFromYuanText(StringUtil::yuanTextFromFen(*fen)) == fen);
    } else if (valid) {
        // Refused though valid: only an amount beyond the 64-bit range.
        const QString product = StringUtil::stringMutiplyWithString(text, QStringLiteral("100"));
        const QString limit = QString::number(std::numeric_limits<qint64>::max());
        FUZZ_ASSERT(product != QLatin1String("NaN"));
        FUZZ_ASSERT(product.size() > limit.size() || (product.size() == limit.size() && product > limit));
    }
    return 0;
}

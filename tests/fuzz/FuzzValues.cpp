#include "core/DictionaryAdditional.h"

#include "FuzzAssert.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

// Any answer text: parsed as the request layer parses it, every value of the object read
// back as text. Reading never fails and a present value is never reported absent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonObject object = doc.object();
    const QVariantMap map = object.toVariantMap();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString text = strForKey(object, it.key());
        FUZZ_ASSERT(text == strForKey(map, it.key()) || it.value().isDouble());
        if (it.value().isString())
            FUZZ_ASSERT(text == it.value().toString());
        if (it.value().isNull() || it.value().isArray() || it.value().isObject())
            FUZZ_ASSERT(text.isEmpty());
    }
    FUZZ_ASSERT(strForKey(object, QStringLiteral("\u0000missing")).isEmpty());
    // The raw bytes as a key too: keys come from our code, but nothing may break on odd ones.
    (void)strForKey(object, QString::fromUtf8(bytes));
    return 0;
}

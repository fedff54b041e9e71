#include "core/DictionaryAdditional.h"
#include "net/UpdateCheck.h"

#include "FuzzAssert.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

// Any answer to the update check: reading it never fails, it offers an update only when
// "data"."isUpdate" reads "1", lets the user decline only when "isCompel" reads "0", and the
// text shown has its escaped line breaks made real.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<UpdateCheck::Answer> answer = UpdateCheck::readAnswer(body);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue fields = doc.object().value(QStringLiteral("data"));
    FUZZ_ASSERT(answer.has_value() == (doc.isObject() && fields.isObject()));
    if (!answer)
        return 0;
    const QJsonObject object = fields.toObject();
    FUZZ_ASSERT(answer->isUpdate == (strForKey(object, QStringLiteral("isUpdate")) == QLatin1String("1")));
    FUZZ_ASSERT(answer->mayDecline == (strForKey(object, QStringLiteral("isCompel")) == QLatin1String("0")));
    FUZZ_ASSERT(!answer->updateInfo.contains(QLatin1String("\\n")));
    FUZZ_ASSERT(answer->updateInfo.size() <= strForKey(object, QStringLiteral("updateInfo")).size());
    return 0;
}

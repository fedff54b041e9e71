#include "core/DictionaryAdditional.h"
#include "net/OSSManager.h"
#include "platform/OssClient.h"

#include "FuzzAssert.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cstdint>

// Any answer of the storage's credentials route: reading it never fails and takes each field
// from "data" as text; the expiry, however it is written, makes credentials usable only when
// it reads as a date more than five minutes ahead, so an earlier moment never finds them
// unusable where a later one finds them usable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const OssClient::FederationToken token = OSSManager::parseToken(body);
    const QJsonObject fields = QJsonDocument::fromJson(body).object().value(QStringLiteral("data")).toObject();
    FUZZ_ASSERT(token.accessKeyId == strForKey(fields, QStringLiteral("AccessKeyId")));
    FUZZ_ASSERT(token.securityToken == strForKey(fields, QStringLiteral("SecurityToken")));
    FUZZ_ASSERT(token.expirationTimeInGMTFormat == strForKey(fields, QStringLiteral("Expiration")));

    // The same expiry also read as the whole input, so the fuzzer reaches the date reading at once.
    OssClient::FederationToken bare;
    bare.expirationTimeInGMTFormat = QString::fromUtf8(body);
    const QDateTime now(QDate(2026, 12, 15), QTime(8, 0), QTimeZone::utc());
    for (const OssClient::FederationToken &candidate : {token, bare}) {
        const bool usable = candidate.isUsableAt(now);
        if (usable) {
            const QDateTime expires = QDateTime::fromString(candidate.expirationTimeInGMTFormat, Qt::ISODate);
            FUZZ_ASSERT(expires.isValid() && now.secsTo(expires) > 300);
            FUZZ_ASSERT(candidate.isUsableAt(now.addDays(-1)));
        }
        FUZZ_ASSERT(!candidate.isUsableAt(QDateTime()));
        (void)candidate.isUsableAt(QDateTime::currentDateTimeUtc());
    }
    return 0;
}

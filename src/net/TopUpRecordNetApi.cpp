/*
 * Fetches one page of fund or rebate records with a GET to "getTopUpListForUser"; the page and
 * kind go out as given. The answer gives the page's records and the total under "count".
 */
#include "net/TopUpRecordNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

TopUpRecordNetApi::TopUpRecordNetApi(const QString &page, const QString &type, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
    , m_type(type)
{
}

QString TopUpRecordNetApi::requestUrl() const
{
    return QStringLiteral("getTopUpListForUser");
}

int TopUpRecordNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap TopUpRecordNetApi::requestArgument() const
{
    // Starts from baseArgumentWhenDelegated, so the session id is sent only when a session-expiry
    // delegate is set; page and type are added after it.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_page, QStringLiteral("page"));
    setCustomString(arguments, m_type, QStringLiteral("type"));
    return arguments;
}

std::optional<QList<TopUpRecordModel>> TopUpRecordNetApi::getTopUpRecords() const
{
    std::optional<QList<TopUpRecordModel>> records = ResponseReader::readList<TopUpRecordModel>(responseString());
    if (records) {
        // The server's own type is not trusted: the list is of the kind asked for.
        for (TopUpRecordModel &record : *records)
            record.setType(m_type);
    }
    return records;
}

qint64 TopUpRecordNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

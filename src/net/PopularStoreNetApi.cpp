/*
 * Builds a GET request to "getPopularList" carrying only "area" and "page", then reads the store
 * list and the paged total from the same answer.
 */
#include "net/PopularStoreNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

PopularStoreNetApi::PopularStoreNetApi(const QString &area, const QString &page, QObject *parent)
    : BaseNetApi(parent)
    , m_area(area)
    , m_page(page)
{
    // Errors of this request are not shown to the user.
    setNeedShowError(false);
}

QString PopularStoreNetApi::requestUrl() const
{
    return QStringLiteral("getPopularList");
}

int PopularStoreNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap PopularStoreNetApi::requestArgument() const
{
    // Starts empty instead of from the base arguments, so no session data is sent.
    QVariantMap arguments;
    setCustomString(arguments, m_area, QStringLiteral("area"));
    setCustomString(arguments, m_page, QStringLiteral("page"));
    return arguments;
}

std::optional<QList<StoreInfoModel>> PopularStoreNetApi::getPopularStores() const
{
    return ResponseReader::readList<StoreInfoModel>(responseString());
}

qint64 PopularStoreNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

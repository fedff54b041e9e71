/*
 * Requests one page of favourites and reads the answer as a list plus a total "count". Type 0
 * selects the store list and any other type the deal list. Both list getters parse the same
 * answer, and the caller uses the one that matches the type it asked for.
 */
#include "net/MyBookmarkNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyBookmarkNetApi::MyBookmarkNetApi(const QString &page, qint64 type, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
    , m_type(type)
{
}

QString MyBookmarkNetApi::requestUrl() const
{
    return m_type == 0 ? QStringLiteral("getMyFavorite") : QStringLiteral("getMyCommodityFavorite");
}

int MyBookmarkNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyBookmarkNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_page, QStringLiteral("page"));
    return arguments;
}

std::optional<QList<StoreInfoModel>> MyBookmarkNetApi::getBookmarkStoreList() const
{
    return ResponseReader::readList<StoreInfoModel>(responseString());
}

std::optional<QList<ActivityModel>> MyBookmarkNetApi::getBookmarkActivityList() const
{
    return ResponseReader::readList<ActivityModel>(responseString());
}

// Parses the stored answer again on each call.
qint64 MyBookmarkNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

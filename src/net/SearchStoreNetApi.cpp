/*
 * Sends one page of a store search as a GET whose path and arguments both depend on
 * isKeywordSearch. A condition with a keyword goes to "getSearchList" with its own arguments, and
 * any other goes to "getTypeSearchList". The answer yields the page's stores and the total under
 * "count".
 */
#include "net/SearchStoreNetApi.h"

#include "net/PositionArgument.h"
#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"

SearchStoreNetApi::SearchStoreNetApi(const SearchConditionModel &searchCondition, QObject *parent)
    : BaseNetApi(parent)
    , m_searchCondition(searchCondition)
{
}

bool SearchStoreNetApi::isKeywordSearch() const
{
    return isNonEmptyValue(m_searchCondition.keyword());
}

QString SearchStoreNetApi::requestUrl() const
{
    return isKeywordSearch() ? QStringLiteral("getSearchList") : QStringLiteral("getTypeSearchList");
}

int SearchStoreNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap SearchStoreNetApi::requestArgument() const
{
    QVariantMap arguments;
    // A keyword search sends only keyword, page and area; type, sort, block and position are left
    // out.
    if (isKeywordSearch()) {
        setCustomString(arguments, m_searchCondition.keyword(), QStringLiteral("keyword"));
        setCustomString(arguments, m_searchCondition.page(), QStringLiteral("page"));
        setCustomString(arguments, m_searchCondition.area(), QStringLiteral("area"));
        return arguments;
    }
    // The block wins over the area when it has a value: block "" with area "A" sends "A", while
    // block "B" sends "B".
    const QString area = isNonEmptyValue(m_searchCondition.block()) ? m_searchCondition.block() : m_searchCondition.area();
    setCustomString(arguments, area, QStringLiteral("area"));
    setCustomString(arguments, m_searchCondition.type(), QStringLiteral("type"));
    setCustomString(arguments, m_searchCondition.sort(), QStringLiteral("sort"));
    setCustomString(arguments, m_searchCondition.page(), QStringLiteral("page"));
    // The position is added only when PositionArgument::current yields one; otherwise the search
    // goes out with no "coordinate".
    if (const std::optional<QString> coordinate = PositionArgument::current())
        setCustomString(arguments, *coordinate, QStringLiteral("coordinate"));
    return arguments;
}

std::optional<QList<StoreInfoModel>> SearchStoreNetApi::getSearchStores() const
{
    return ResponseReader::readList<StoreInfoModel>(responseString());
}

qint64 SearchStoreNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

/*
 * Fetches one page of a store's ratings with a GET to "getRemarkMeByUser", sending the store id,
 * page and star class. The answer gives the page's ratings and, in "data", one total per star tab.
 */
#include "net/StoreGradeNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

StoreGradeNetApi::StoreGradeNetApi(const QString &storeId, const QString &page, const QString &star, QObject *parent)
    : BaseNetApi(parent)
    , m_storeId(storeId)
    , m_page(page)
    , m_star(star)
{
}

QString StoreGradeNetApi::requestUrl() const
{
    return QStringLiteral("getRemarkMeByUser");
}

int StoreGradeNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap StoreGradeNetApi::requestArgument() const
{
    QVariantMap arguments;
    setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
    setCustomString(arguments, m_page, QStringLiteral("page"));
    setCustomString(arguments, m_star, QStringLiteral("star"));
    return arguments;
}

std::optional<QList<GradeInfoModel>> StoreGradeNetApi::getGradeList() const
{
    return ResponseReader::readList<GradeInfoModel>(responseString());
}

qint64 StoreGradeNetApi::getTotleCountWithSelectedIndex(qint64 index) const
{
    // Maps the tab index to a count key: 0 reads "three", 1 reads "two" and 2 reads "One", spelled
    // as it stands. For example, index 1 returns the number under "two", while -1 or 3 return 0
    // without parsing.
    switch (index) {
    case 0:
        return ResponseReader::readCount(responseString(), QStringLiteral("three"));
    case 1:
        return ResponseReader::readCount(responseString(), QStringLiteral("two"));
    case 2:
        return ResponseReader::readCount(responseString(), QStringLiteral("One"));
    default:
        return 0;
    }
}

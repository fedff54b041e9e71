/*
 * Requests one page of the user's messages with a GET to "getMyMessage". It reads the answer as a
 * list of NewsInfoModel plus the total "count".
 */
#include "net/MyNewsNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyNewsNetApi::MyNewsNetApi(const QString &page, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
{
}

QString MyNewsNetApi::requestUrl() const
{
    return QStringLiteral("getMyMessage");
}

int MyNewsNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyNewsNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    // The page goes out as given, for example "1" for the first page.
    setCustomString(arguments, m_page, QStringLiteral("page"));
    return arguments;
}

std::optional<QList<NewsInfoModel>> MyNewsNetApi::getNewsList() const
{
    return ResponseReader::readList<NewsInfoModel>(responseString());
}

qint64 MyNewsNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

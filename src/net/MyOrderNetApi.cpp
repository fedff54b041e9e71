/*
 * Requests one page of the user's orders of one list type with a GET to "getMyPosts". It reads the
 * answer as a list of OrderInfoModel plus a total "count".
 */
#include "net/MyOrderNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyOrderNetApi::MyOrderNetApi(const QString &page, qint64 type, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
    , m_type(type)
{
}

QString MyOrderNetApi::requestUrl() const
{
    return QStringLiteral("getMyPosts");
}

int MyOrderNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyOrderNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_page, QStringLiteral("page"));
    // The type goes out as decimal text: type 2 is sent as "2", and a negative type as, for
    // example, "-1".
    setCustomString(arguments, QString::number(m_type), QStringLiteral("type"));
    return arguments;
}

std::optional<QList<OrderInfoModel>> MyOrderNetApi::getOrderList() const
{
    return ResponseReader::readList<OrderInfoModel>(responseString());
}

qint64 MyOrderNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

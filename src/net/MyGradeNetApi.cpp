/*
 * Requests one page of the user's ratings with a GET to "getMyRemark", sending the page. It reads
 * the answer as a list of GradeInfoModel plus a total "count".
 */
#include "net/MyGradeNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyGradeNetApi::MyGradeNetApi(const QString &page, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
{
}

QString MyGradeNetApi::requestUrl() const
{
    return QStringLiteral("getMyRemark");
}

int MyGradeNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyGradeNetApi::requestArgument() const
{
    // The base arguments come from baseArgumentWhenDelegated, not from getBaseArgument as in the
    // logout request.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_page, QStringLiteral("page"));
    return arguments;
}

std::optional<QList<GradeInfoModel>> MyGradeNetApi::getGradeList() const
{
    return ResponseReader::readList<GradeInfoModel>(responseString());
}

qint64 MyGradeNetApi::getTotleCount() const
{
    return ResponseReader::readCount(responseString(), QStringLiteral("count"));
}

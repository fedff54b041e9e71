/*
 * Describes the order-rating POST, sending the order id, the stars and the text from the rating
 * model.
 */
#include "net/GradeStoreNetApi.h"

#include "core/DictionaryAdditional.h"

GradeStoreNetApi::GradeStoreNetApi(const GradeInfoModel &gradeInfo, QObject *parent)
    : BaseNetApi(parent)
    , m_gradeInfo(gradeInfo)
{
}

QString GradeStoreNetApi::requestUrl() const
{
    return QStringLiteral("PostGrade");
}

int GradeStoreNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap GradeStoreNetApi::requestArgument() const
{
    // The session id is included only when a session-expiry delegate is set; the three rating
    // fields follow under "orderId", "star" and "content".
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_gradeInfo.orderId(), QStringLiteral("orderId"));
    setCustomString(arguments, m_gradeInfo.star(), QStringLiteral("star"));
    setCustomString(arguments, m_gradeInfo.content(), QStringLiteral("content"));
    return arguments;
}

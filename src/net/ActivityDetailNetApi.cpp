/*
 * Asks the server for one deal by its id with a GET, and reads the answer's record as an
 * ActivityModel whose content height is then computed.
 */
#include "net/ActivityDetailNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

ActivityDetailNetApi::ActivityDetailNetApi(const QString &activityId, QObject *parent)
    : BaseNetApi(parent)
    , m_activityId(activityId)
{
}

QString ActivityDetailNetApi::requestUrl() const
{
    return QStringLiteral("getCommodityDetailInfo");
}

int ActivityDetailNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap ActivityDetailNetApi::requestArgument() const
{
    // The base arguments carry the session id only while a user with one is signed in.
    QVariantMap arguments = getBaseArgument();
    setCustomString(arguments, m_activityId, QStringLiteral("commodityId"));
    return arguments;
}

std::optional<ActivityModel> ActivityDetailNetApi::getActivityDetail() const
{
    std::optional<ActivityModel> activity = ResponseReader::readRecord<ActivityModel>(responseString());
    // The height is computed only when a record was read; no record passes through as nothing.
    if (activity)
        activity->setContentHeight();
    return activity;
}

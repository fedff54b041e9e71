/*
 * Describes the bookmark POST for a deal, whose id goes out under the key "commodityId".
 */
#include "net/BookmarkActivityNetApi.h"

#include "core/DictionaryAdditional.h"

BookmarkActivityNetApi::BookmarkActivityNetApi(const QString &activityId, QObject *parent)
    : BaseNetApi(parent)
    , m_activityId(activityId)
{
}

QString BookmarkActivityNetApi::requestUrl() const
{
    return QStringLiteral("postCollectCommodity");
}

int BookmarkActivityNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap BookmarkActivityNetApi::requestArgument() const
{
    // The session id is added only when a session-expiry delegate is set.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_activityId, QStringLiteral("commodityId"));
    return arguments;
}

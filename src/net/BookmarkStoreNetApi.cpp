/*
 * Describes the bookmark POST for a store, sending its id as "storeId".
 */
#include "net/BookmarkStoreNetApi.h"

#include "core/DictionaryAdditional.h"

BookmarkStoreNetApi::BookmarkStoreNetApi(const QString &storeId, QObject *parent)
    : BaseNetApi(parent)
    , m_storeId(storeId)
{
}

QString BookmarkStoreNetApi::requestUrl() const
{
    return QStringLiteral("postBookmark");
}

int BookmarkStoreNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap BookmarkStoreNetApi::requestArgument() const
{
    // The session id rides along only when a session-expiry delegate is set.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_storeId, QStringLiteral("storeId"));
    return arguments;
}

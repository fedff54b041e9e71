/*
 * Describes a one-field profile change whose path and argument name come from the caller, and
 * after an answer merges the returned "data" into the user the request was started for.
 */
#include "net/ChangeSelfNetApi.h"

#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"
#include "model/GlobalData.h"

ChangeSelfNetApi::ChangeSelfNetApi(const QString &url, const QString &key, const QString &value, QObject *parent)
    : BaseNetApi(parent)
    , m_url(url)
    , m_key(key)
    , m_value(value)
{
}

QString ChangeSelfNetApi::requestUrl() const
{
    return m_url;
}

int ChangeSelfNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap ChangeSelfNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    // An empty key sends only the base arguments, so no field with an empty name is posted.
    if (!m_key.isEmpty())
        setCustomString(arguments, m_value, m_key);
    return arguments;
}

void ChangeSelfNetApi::saveSelfInfo() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    // A missing or non-object "data" leaves every user record untouched.
    if (!data)
        return;
    // An answer to a request sent for one user never lands in another who signed in later.
    if (hasStarted())
        owner().updateSelfInfo(*data);
    else
        GlobalData::sharedInstance()->updateSelfInfo(*data);
}

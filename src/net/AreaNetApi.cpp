/*
 * Asks for the area list with a GET whose one argument is "ver", the version held, and reads the
 * new list and its version from the answer's "data" object.
 */
#include "net/AreaNetApi.h"

#include "core/AppKeys.h"
#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"
#include "model/DBUtil.h"
#include "platform/UserDefaults.h"

AreaNetApi::AreaNetApi(QObject *parent)
    : BaseNetApi(parent)
{
    // With this off, neither a failed transfer nor a message in the answer shows any text to the
    // user.
    setNeedShowError(false);
}

QString AreaNetApi::requestUrl() const
{
    return QStringLiteral("getAreaList");
}

int AreaNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap AreaNetApi::requestArgument() const
{
    // A stored version rejected by isNonEmptyValue is replaced by "0".
    QString version = UserDefaults::standard().stringForKey(AppKeys::kAreaVersion);
    if (!isNonEmptyValue(version))
        version = QStringLiteral("0");
    // Without a usable cached copy the whole list is needed again.
    if (!DBUtil::cacheDBValid())
        version = QStringLiteral("0");
    // getBaseArgument is not used, so no session id goes with this request.
    QVariantMap arguments;
    arguments.insert(QStringLiteral("ver"), version);
    return arguments;
}

std::optional<QJsonArray> AreaNetApi::getAreaList() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    if (!data)
        return std::nullopt;
    const QJsonValue list = data->value(QStringLiteral("dataList"));
    // A missing "dataList", or one that is not an array, gives nothing rather than an empty list,
    // so a bad answer stays apart from an empty one.
    if (!list.isArray())
        return std::nullopt;
    return list.toArray();
}

std::optional<QString> AreaNetApi::getAreaVersion() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    if (!data)
        return std::nullopt;
    const QString version = strForKey(*data, QStringLiteral("ver"));
    // An empty version gives nothing, so the caller has no version to store.
    if (!isNonEmptyValue(version))
        return std::nullopt;
    return version;
}

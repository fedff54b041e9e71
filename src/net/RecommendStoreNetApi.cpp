/*
 * Builds a GET request to "getRecommendStore" carrying only "area", and reads the store list from
 * its answer.
 */
#include "net/RecommendStoreNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

RecommendStoreNetApi::RecommendStoreNetApi(const QString &area, QObject *parent)
    : BaseNetApi(parent)
    , m_area(area)
{
    // Errors of this silent request are not shown to the user.
    setNeedShowError(false);
}

QString RecommendStoreNetApi::requestUrl() const
{
    return QStringLiteral("getRecommendStore");
}

int RecommendStoreNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap RecommendStoreNetApi::requestArgument() const
{
    // Starts empty, so no base or session arguments are sent.
    QVariantMap arguments;
    setCustomString(arguments, m_area, QStringLiteral("area"));
    return arguments;
}

std::optional<QList<StoreInfoModel>> RecommendStoreNetApi::getRecommendStores() const
{
    return ResponseReader::readList<StoreInfoModel>(responseString());
}

/*
 * Fetches the home banners with a GET to "getCarouselList" that sends no arguments and shows no
 * error; getResources turns the answer's "data"."dataList" into ResourceModel records.
 */
#include "net/ResourcesNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

ResourcesNetApi::ResourcesNetApi(QObject *parent)
    : BaseNetApi(parent)
{
    setNeedShowError(false);
}

QString ResourcesNetApi::requestUrl() const
{
    return QStringLiteral("getCarouselList");
}

int ResourcesNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap ResourcesNetApi::requestArgument() const
{
    QVariantMap arguments;
    return arguments;
}

std::optional<QList<ResourceModel>> ResourcesNetApi::getResources() const
{
    return ResponseReader::readList<ResourceModel>(responseString());
}

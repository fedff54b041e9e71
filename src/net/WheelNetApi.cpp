/*
 * Describes the lucky-wheel fetch: a GET to "getWheels" with only the delegated base arguments.
 * getWheel turns the answer into a WheelModel through ResponseReader::readRecord.
 */
#include "net/WheelNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

WheelNetApi::WheelNetApi(QObject *parent)
    : BaseNetApi(parent)
{
}

QString WheelNetApi::requestUrl() const
{
    return QStringLiteral("getWheels");
}

int WheelNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap WheelNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    return arguments;
}

std::optional<WheelModel> WheelNetApi::getWheel() const
{
    // Parses responseString anew on every call.
    return ResponseReader::readRecord<WheelModel>(responseString());
}

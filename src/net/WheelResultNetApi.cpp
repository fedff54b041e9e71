/*
 * Describes one wheel draw: a GET to "getWheelResult" carrying the wheel id as "id". It is marked
 * not idempotent, and getWheel reads the drawn result as a WheelModel.
 */
#include "net/WheelResultNetApi.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

WheelResultNetApi::WheelResultNetApi(const QString &wheelId, QObject *parent)
    : BaseNetApi(parent)
    , m_wheelId(wheelId)
{
}

QString WheelResultNetApi::requestUrl() const
{
    return QStringLiteral("getWheelResult");
}

int WheelResultNetApi::requestMethod() const
{
    return RequestMethodGet;
}

bool WheelResultNetApi::isIdempotent() const
{
    // Tells the request layer not to treat this GET as repeatable, since each send is a new draw.
    return false;
}

QVariantMap WheelResultNetApi::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    // The wheel id goes out under "id", beside the base arguments.
    setCustomString(arguments, m_wheelId, QStringLiteral("id"));
    return arguments;
}

std::optional<WheelModel> WheelResultNetApi::getWheel() const
{
    return ResponseReader::readRecord<WheelModel>(responseString());
}

/*
 * Describes the avatar upload: a POST to "postPortrait" sent as a multipart form, whose only
 * fields are the base arguments added when a delegate is set, plus one JPEG part. Afterwards,
 * getImageURL reads the stored image address from the last response, and saveImageURL merges that
 * address into the signed-in user's info.
 */
#include "net/UploadFaceNetApi.h"

#include "net/ResponseReader.h"

#include "platform/OneShotBody.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QNetworkRequest>

UploadFaceNetApi::UploadFaceNetApi(const QImage &image, QObject *parent)
    : BaseNetApi(parent)
    , m_image(image)
{
}

QString UploadFaceNetApi::requestUrl() const
{
    return QStringLiteral("postPortrait");
}

int UploadFaceNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap UploadFaceNetApi::requestArgument() const
{
    return baseArgumentWhenDelegated();
}

bool UploadFaceNetApi::hasMultipartBody() const
{
    return true;
}

void UploadFaceNetApi::appendMultipartParts(QHttpMultiPart *body) const
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Each call encodes the image again into the in-memory buffer, at JPEG quality 90.
    m_image.save(&buffer, "JPG", 90);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    file.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"data\"; filename=\"image\""));
    // Sent once: without arguments (signed out) this is the only part that refuses to be sent again.
    file.setBodyDevice(new OneShotBody(jpeg, body));
    body->append(file);
}

std::optional<QString> UploadFaceNetApi::getImageURL() const
{
    const std::optional<QJsonObject> data = ResponseReader::dataObject(responseString());
    if (!data)
        return std::nullopt;
    const QJsonValue url = data->value(QStringLiteral("imgUrl"));
    // An absent or JSON-null imgUrl yields nothing; any other value, a number included, becomes a
    // string through QVariant.
    if (url.isUndefined() || url.isNull())
        return std::nullopt;
    return url.toVariant().toString();
}

bool UploadFaceNetApi::saveImageURL() const
{
    const std::optional<QString> url = getImageURL();
    if (!url)
        return false;
    // Only imgUrl is merged, and whether it was kept is whatever updateSelfInfo answers.
    return owner().updateSelfInfo(QJsonObject{{QStringLiteral("imgUrl"), *url}});
}

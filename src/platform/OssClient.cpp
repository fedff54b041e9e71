/*
 * Decides how clients are made: a replaceable factory kept in a function-local static, or
 * HttpOssClient when no factory is set. It also holds the static checks on credentials and object
 * keys.
 */
#include "platform/OssClient.h"

#include "platform/HttpOssClient.h"

namespace {
OssClient::Factory &factory()
{
    static OssClient::Factory instance;
    return instance;
}
}

std::unique_ptr<OssClient> OssClient::create(const QUrl &endpoint, TokenGetter tokenGetter)
{
    if (factory())
        return factory()(endpoint, std::move(tokenGetter));
    return std::make_unique<HttpOssClient>(endpoint, std::move(tokenGetter));
}

void OssClient::setFactory(Factory f)
{
    factory() = std::move(f);
}

bool OssClient::FederationToken::isUsableAt(const QDateTime &now) const
{
    const QDateTime expires = QDateTime::fromString(expirationTimeInGMTFormat, Qt::ISODate);
    // With an expiry of 08:00:00Z and now at 07:55:00Z, secsTo gives 300, which is not more than
    // 300, so the token is refused; an expiry that does not parse is never usable.
    return expires.isValid() && now.isValid() && now.secsTo(expires) > 300;
}

bool OssClient::isValidObjectKey(const QString &objectKey)
{
    if (objectKey.isEmpty() || objectKey.size() > 255)
        return false;
    if (objectKey == QLatin1String(".") || objectKey == QLatin1String(".."))
        return false;
    for (const QChar c : objectKey) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

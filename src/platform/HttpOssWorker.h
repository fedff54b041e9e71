#pragma once

#include "platform/OssClient.h"

#include <QObject>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The object-storage stand-in's worker: lives on the client's thread, holds the credentials and
// runs the HTTP transfers there.
class HttpOssWorker : public QObject
{
    Q_OBJECT
public:
    // A worker for the service at `endpoint`, asking `tokenGetter` for credentials.
    HttpOssWorker(const QUrl &endpoint, OssClient::TokenGetter tokenGetter);

    // Sends one object request (verb "PUT" with a body, or "GET") and reports on this thread.
    void send(const QByteArray &verb, const QString &bucket, const QString &objectKey, const QByteArray &body,
              const QString &contentType, const QString &contentMd5, OssClient::ProgressHandler progress,
              OssClient::Completion completion);

private:
    // Held credentials that do not expire within five minutes, else fresh ones from the getter.
    std::optional<OssClient::FederationToken> credentials();

    QUrl m_endpoint;
    OssClient::TokenGetter m_tokenGetter;
    std::optional<OssClient::FederationToken> m_token;
    QNetworkAccessManager *m_manager = nullptr;
};

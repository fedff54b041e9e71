#pragma once

#include "platform/OssClient.h"

#include <QUrl>

#include <memory>

class QThread;
class HttpOssWorker;

// The local stand-in of the object-storage service: objects are PUT to and read back by GET from
// "<endpoint>/<bucket>/<key>" on a plain HTTP server (the sample server plays the service), each
// request carrying the federation token and a signature made with its secret. The transfers run
// on the client's own worker thread, as with the real service's client.
class HttpOssClient : public OssClient
{
public:
    // A client for the service at `endpoint` that asks `tokenGetter` for credentials.
    HttpOssClient(const QUrl &endpoint, TokenGetter tokenGetter);
    // Stops the worker; tasks still running end without calling back.
    ~HttpOssClient() override;

    // Starts storing an object; returns at once.
    void putObject(PutObjectRequest request, Completion completion) override;
    // Starts reading an object; returns at once.
    void getObject(GetObjectRequest request, Completion completion) override;

    // The text a request's signature is made from (shared with the service side so both agree).
    [[nodiscard]] static QByteArray stringToSign(const QByteArray &verb, const QString &contentMd5, const QString &contentType,
                                                 const QString &date, const QString &securityToken, const QString &bucket,
                                                 const QString &objectKey);
    // The signature: base64 of HMAC-SHA1 over `stringToSign` keyed with the access key secret.
    [[nodiscard]] static QByteArray signature(const QByteArray &stringToSign, const QString &accessKeySecret);

private:
    std::unique_ptr<QThread> m_thread;
    HttpOssWorker *m_worker = nullptr;
};

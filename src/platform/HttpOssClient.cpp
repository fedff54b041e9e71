/*
 * Runs object-storage transfers on a thread the client owns and builds the request signatures. The
 * constructor moves a new worker onto that thread and starts it. putObject and getObject queue a
 * lambda onto the worker, so they return at once, and the worker's send() runs and calls back on
 * that thread. The destructor stops the thread's loop and waits for it. The static helpers build
 * the signed text and the HMAC that the worker puts into the Authorization header.
 */
#include "platform/HttpOssClient.h"

#include "platform/HttpOssWorker.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QMetaObject>
#include <QThread>

HttpOssClient::HttpOssClient(const QUrl &endpoint, TokenGetter tokenGetter)
    : m_thread(std::make_unique<QThread>())
    , m_worker(new HttpOssWorker(endpoint, std::move(tokenGetter)))
{
    m_thread->setObjectName(QStringLiteral("oss-client"));
    m_worker->moveToThread(m_thread.get());
    // The worker is freed by deleteLater when the thread finishes, so the client never deletes it
    // from another thread.
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

HttpOssClient::~HttpOssClient()
{
    m_thread->quit();
    m_thread->wait();
}

void HttpOssClient::putObject(PutObjectRequest request, Completion completion)
{
    // The request and the completion are moved into the queued lambda, and the worker pointer is
    // captured by value.
    HttpOssWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, request = std::move(request), completion = std::move(completion)]() {
            worker->send("PUT", request.bucketName, request.objectKey, request.uploadingData, request.contentType,
                         request.contentMd5, request.uploadProgress, completion);
        },
        Qt::QueuedConnection);
}

void HttpOssClient::getObject(GetObjectRequest request, Completion completion)
{
    HttpOssWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, request = std::move(request), completion = std::move(completion)]() {
            // A GET has no body, type or MD5, so those lines of its signed text are empty.
            worker->send("GET", request.bucketName, request.objectKey, QByteArray(), QString(), QString(),
                         request.downloadProgress, completion);
        },
        Qt::QueuedConnection);
}

QByteArray HttpOssClient::stringToSign(const QByteArray &verb, const QString &contentMd5, const QString &contentType,
                                       const QString &date, const QString &securityToken, const QString &bucket,
                                       const QString &objectKey)
{
    // A PUT of "bucket"/"a.jpg" typed image/jpeg gives
    // "PUT\n<md5>\nimage/jpeg\n<date>\nx-oss-security-token:<token>\n/bucket/a.jpg". The key goes
    // in unencoded, unlike in the URL.
    QByteArray text = verb;
    text += '\n' + contentMd5.toUtf8();
    text += '\n' + contentType.toUtf8();
    text += '\n' + date.toUtf8();
    text += "\nx-oss-security-token:" + securityToken.toUtf8();
    text += "\n/" + bucket.toUtf8() + '/' + objectKey.toUtf8();
    return text;
}

QByteArray HttpOssClient::signature(const QByteArray &stringToSign, const QString &accessKeySecret)
{
    // SHA-1 gives a 20-byte digest, which becomes a 28-character base64 string.
    return QMessageAuthenticationCode::hash(stringToSign, accessKeySecret.toUtf8(), QCryptographicHash::Sha1).toBase64();
}

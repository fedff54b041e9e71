/*
 * Performs one signed HTTP request per send() call, on the worker's thread. send() checks the
 * bucket and key, then gets a federation token, which is cached while it stays usable. It builds
 * "<endpoint path>/<bucket>/<encoded key>" and sets the Date, token, type, MD5 and "OSS
 * id:signature" Authorization headers before starting the transfer. Progress signals are turned
 * into per-chunk amounts, and the finished signal turns the reply into a TaskResult: an error
 * text, or the body when it is non-empty. Failures found before sending are reported at once,
 * inside send().
 */
#include "platform/HttpOssWorker.h"

#include "platform/HttpOssClient.h"
#include "platform/TransferDeadline.h"

#include <QDateTime>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimeZone>

#include <memory>

namespace {

// A stored object (a photo going up) travels whole within this many seconds, or fails.
constexpr double kTransferSeconds = 30.0;

// Bucket names are 1 to 63 characters of lowercase letters, digits and hyphens: "photos-01"
// passes, "Photos_01" fails.
bool isValidBucket(const QString &bucket)
{
    if (bucket.isEmpty() || bucket.size() > 63)
        return false;
    for (const QChar c : bucket) {
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

QString httpDate()
{
    // The C locale keeps the day and month names in English whatever the user's locale.
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
}

} // namespace

HttpOssWorker::HttpOssWorker(const QUrl &endpoint, OssClient::TokenGetter tokenGetter)
    : m_endpoint(endpoint)
    , m_tokenGetter(std::move(tokenGetter))
{
}

std::optional<OssClient::FederationToken> HttpOssWorker::credentials()
{
    // The held token is reused while it is usable now. Otherwise it is dropped and the getter is
    // asked; with no getter, or when the getter returns nothing, there are no credentials.
    if (m_token && m_token->isUsableAt(QDateTime::currentDateTimeUtc()))
        return m_token;
    m_token.reset();
    if (m_tokenGetter)
        m_token = m_tokenGetter();
    return m_token;
}

void HttpOssWorker::send(const QByteArray &verb, const QString &bucket, const QString &objectKey, const QByteArray &body,
                         const QString &contentType, const QString &contentMd5, OssClient::ProgressHandler progress,
                         OssClient::Completion completion)
{
    // Tolerates an empty completion, and is copied into the reply handler so it outlives this
    // call.
    auto finish = [completion](OssClient::TaskResult result) {
        if (completion)
            completion(result);
    };
    // The key becomes one segment of a URL path: anything that could climb out of the bucket is refused.
    if (!isValidBucket(bucket) || !OssClient::isValidObjectKey(objectKey)) {
        finish({QStringLiteral("InvalidObjectName"), std::nullopt});
        return;
    }
    const std::optional<OssClient::FederationToken> token = credentials();
    if (!token || token->accessKeyId.isEmpty() || token->securityToken.isEmpty()) {
        finish({QStringLiteral("InvalidCredentials"), std::nullopt});
        return;
    }
    // Made on the first request that passes the checks, so it lives on the worker's thread,
    // parented to the worker.
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);

    QUrl url = m_endpoint;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The key is percent-encoded as a single segment, so "a/b" becomes "a%2Fb". The bucket is
    // appended as is, since it is limited to safe characters.
    path += bucket + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(objectKey));
    url.setPath(path, QUrl::TolerantMode);

    // The same date string goes into the header and into the signed text, so the server can
    // rebuild the signature.
    const QString date = httpDate();
    QNetworkRequest request(url);
    request.setRawHeader("Date", date.toUtf8());
    request.setRawHeader("x-oss-security-token", token->securityToken.toUtf8());
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    else if (verb == "PUT")
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    if (!contentMd5.isEmpty())
        request.setRawHeader("Content-MD5", contentMd5.toUtf8());
    // The signed type must match the header sent: a PUT with no type is sent and signed as
    // application/octet-stream, and a GET with no type signs an empty line.
    const QString signedType = contentType.isEmpty() && verb == "PUT" ? QStringLiteral("application/octet-stream") : contentType;
    const QByteArray toSign = HttpOssClient::stringToSign(verb, contentMd5, signedType, date, token->securityToken, bucket, objectKey);
    request.setRawHeader("Authorization",
                         "OSS " + token->accessKeyId.toUtf8() + ':' + HttpOssClient::signature(toSign, token->accessKeySecret));

    // Any verb other than "PUT" is sent as a GET.
    QNetworkReply *reply = verb == "PUT" ? m_manager->put(request, body) : m_manager->get(request);
    TransferDeadline::arm(reply, kTransferSeconds);
    // Shared by the progress calls; holds the byte count reported so far.
    auto sent = std::make_shared<qint64>(0);
    if (progress) {
        auto report = [progress, sent](qint64 done, qint64 total) {
            // Unknown totals and counts that go backwards are skipped. Reports of 100 and then 250
            // of 1000 give progress(100, 100, 1000) and then progress(150, 250, 1000).
            if (total <= 0 || done < *sent)
                return;
            const qint64 bytes = done - *sent;
            *sent = done;
            progress(bytes, done, total);
        };
        if (verb == "PUT")
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply, report);
        else
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply, report);
    }
    // The reply is freed after this handler returns. Status 0, meaning no HTTP response, reports
    // the network error text; a non-2xx status reports e.g. "HTTP 404"; "RequestFailed" is used
    // when neither gives text.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish]() {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            QString error = status ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
            finish({error.isEmpty() ? QStringLiteral("RequestFailed") : error, std::nullopt});
            return;
        }
        const QByteArray data = reply->readAll();
        // An empty body, usual for a PUT, reports no data rather than an empty array.
        finish({QString(), data.isEmpty() ? std::nullopt : std::optional<QByteArray>(data)});
    });
}

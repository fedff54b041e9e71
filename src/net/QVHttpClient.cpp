/*
 * Sends each request through the shared network manager and tracks its reply in m_running until it
 * finishes. When the reply finishes, ended removes it from the list and passes the parsed answer
 * to the success or failure block according to its "success" field. The destructor disconnects and
 * aborts whatever is still running, so no block fires after the client is gone.
 */
#include "net/QVHttpClient.h"

#include "core/DictionaryAdditional.h"
#include "net/BaseNetApi.h"
#include "net/FormEncoding.h"
#include "net/NetworkAgent.h"
#include "platform/TransferDeadline.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHttpClient, "pmq.net.http", QtWarningMsg)

QVHttpClient::QVHttpClient(QObject *parent)
    : QObject(parent)
{
}

QVHttpClient::~QVHttpClient()
{
    // Walks a copy after clearing the member, so nothing triggered by abort can change the list
    // being iterated.
    const QList<QPointer<QNetworkReply>> running = m_running;
    m_running.clear();
    for (const QPointer<QNetworkReply> &reply : running) {
        if (!reply)
            continue;
        // Disconnecting before abort keeps the finished signal from reaching ended and its blocks.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void QVHttpClient::GETAuthenticationWithUrl(const QString &url, const QVariantMap &param, SuccessBlock success, FailureBlock failure)
{
    send(false, url, param, std::move(success), std::move(failure));
}

void QVHttpClient::POSTAuthenticationWithUrl(const QString &url, const QVariantMap &param, SuccessBlock success, FailureBlock failure)
{
    send(true, url, param, std::move(success), std::move(failure));
}

int QVHttpClient::runningCount() const
{
    // Counts only live pointers; a reply destroyed elsewhere leaves a null entry that is skipped.
    return int(std::count_if(m_running.cbegin(), m_running.cend(), [](const QPointer<QNetworkReply> &r) { return !r.isNull(); }));
}

void QVHttpClient::send(bool post, const QString &url, const QVariantMap &param, SuccessBlock success, FailureBlock failure)
{
    // StrictMode makes a malformed URL invalid, so isUsableUrl refuses it.
    QUrl target(url.trimmed(), QUrl::StrictMode);
    if (!BaseNetApi::isUsableUrl(target)) {
        qCWarning(lcHttpClient) << "refused request to" << FormEncoding::redacted(target);
        // A refused URL fails later, like a lost connection, never inside the call.
        QTimer::singleShot(0, this, [failure] {
            if (failure)
                failure(QJsonObject());
        });
        return;
    }
    QNetworkRequest request;
    // Together with the next line, the request neither loads from nor saves to a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkAccessManager *manager = NetworkAgent::shared().manager();
    QNetworkReply *reply = nullptr;
    if (post) {
        request.setUrl(target);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        reply = manager->post(request, FormEncoding::encode(param));
    } else {
        if (!param.isEmpty()) {
            // Existing query items are kept and the encoded params are appended, so "a=1" plus {b:
            // 2} gives "a=1&b=2".
            QByteArray query = target.query(QUrl::FullyEncoded).toLatin1();
            if (!query.isEmpty())
                query += '&';
            query += FormEncoding::encode(param);
            target.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
        }
        request.setUrl(target);
        reply = manager->get(request);
    }
    qCDebug(lcHttpClient) << (post ? "POST" : "GET") << FormEncoding::redacted(target);
    m_running.append(reply);
    // The blocks are moved into the lambda; the raw reply pointer is enough because ended runs on
    // the reply's own finished signal, while the reply still exists.
    connect(reply, &QNetworkReply::finished, this, [this, reply, success = std::move(success), failure = std::move(failure)] {
        ended(reply, success, failure);
    });
    // As in the request layer, the deadline counts from sending, however the answer trickles in.
    TransferDeadline::arm(reply, kTimeoutSeconds);
}

void QVHttpClient::ended(QNetworkReply *reply, const SuccessBlock &success, const FailureBlock &failure)
{
    m_running.removeAll(reply);
    // Also drops entries whose replies were already destroyed.
    m_running.removeAll(nullptr);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QJsonObject answer;
    // A non-2xx status or a transport error leaves answer empty, which then goes to failure; a 404
    // with a JSON body still reports {}.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            answer = document.object();
    }
    // "success" is read as the request layer reads it, so a number 0 counts as "0" there too.
    if (strForKey(answer, QStringLiteral("success")) == QLatin1String("0")) {
        if (success)
            success(answer);
        return;
    }
    if (failure)
        failure(answer);
}

/*
 * Owns one storage client, created on first use by sharedManager and rebuilt whenever an endpoint
 * is set or the signed-in session changes. The client is given fetchToken, which blocks its
 * calling thread on a local event loop while it GETs the token URL, then reads credentials from
 * the answer's "data" object. Upload and download first call followSession, so a change of user
 * since the client was built yields a new client. Without a client, an upload reports false
 * asynchronously and a download reports nothing. A post routine, registered on first use, drops
 * the client before the application object goes away.
 */
#include "net/OSSManager.h"

#include "core/DictionaryAdditional.h"
#include "model/GlobalData.h"
#include "platform/AppSettings.h"
#include "platform/Dispatch.h"
#include "platform/Hud.h"
#include "platform/TransferDeadline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

namespace {

// Gives the signed-in user's session id, or an empty string when no user info is held;
// followSession compares this value against m_clientSession.
QString currentSessionId()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? user->sessionId() : QString();
}

// The lone instance, never deleted; shutDownClient reads it at application exit.
OSSManager *g_manager = nullptr;

// Passing an empty QUrl makes initOSSClientWithEndPoint drop the client without building another.
void shutDownClient()
{
    // The worker thread must end while the application object still exists.
    if (g_manager)
        g_manager->initOSSClientWithEndPoint(QUrl());
}

} // namespace

OSSManager::OSSManager() = default;

OSSManager *OSSManager::sharedManager()
{
    // Only the first call builds the instance, makes its client from the settings and registers
    // the exit routine, so the routine is added once.
    if (!g_manager) {
        g_manager = new OSSManager;
        g_manager->initOSSClientWithEndPoint(endpointFromSettings());
        qAddPostRoutine(shutDownClient);
    }
    return g_manager;
}

void OSSManager::initOSSClientWithEndPoint(const QUrl &endPoint)
{
    // The old client is released before a new one is made, so an invalid or empty endPoint leaves
    // m_client null and later transfers take the no-client paths.
    m_client.reset();
    m_endpoint = endPoint;
    // Records the session that the new client's credentials belong to; followSession rebuilds the
    // client when the current session differs.
    m_clientSession = currentSessionId();
    if (endPoint.isValid() && !endPoint.isEmpty())
        m_client = OssClient::create(endPoint, &OSSManager::fetchToken);
}

void OSSManager::followSession()
{
    // Reuses the stored endpoint, so a session change never rereads the settings.
    if (m_client && currentSessionId() != m_clientSession)
        initOSSClientWithEndPoint(m_endpoint);
}

QUrl OSSManager::endpointFromSettings()
{
    const AppSettings &settings = AppSettings::shared();
    // StrictMode, the host check and the allow-list check together make a malformed or foreign
    // setting fall back to the API server.
    const QUrl configured(settings.value(kEndpointSetting).trimmed(), QUrl::StrictMode);
    if (configured.isValid() && !configured.host().isEmpty() && settings.isAllowedServerUrl(configured))
        return configured;
    // Fallback: the API root with its path replaced by "/oss/" and any query dropped, so a base
    // URL with "?x=1" loses that query.
    QUrl url(settings.baseUrl());
    url.setPath(QStringLiteral("/oss/"));
    url.setQuery(QString());
    return url;
}

QUrl OSSManager::tokenUrl()
{
    // kTokenPath already carries a query, so the session id goes through QUrlQuery and is joined
    // with '&' instead of a second '?'.
    QUrl url(AppSettings::shared().baseUrl() + kTokenPath);
    const QString sessionId = currentSessionId();
    if (isNonEmptyValue(sessionId)) {
        QUrlQuery query(url);
        // The id is percent-encoded before it is added, so reserved characters in it cannot split
        // the query.
        query.addQueryItem(QStringLiteral("sessionId"), QString::fromLatin1(QUrl::toPercentEncoding(sessionId)));
        url.setQuery(query);
    }
    return url;
}

std::optional<OssClient::FederationToken> OSSManager::fetchToken()
{
    // A plain GET outside the request layer: no session id, no envelope check.
    QNetworkAccessManager manager;
    QNetworkRequest request(tokenUrl());
    QNetworkReply *reply = manager.get(request);
    TransferDeadline::arm(reply);
    // The isFinished check prevents waiting forever when the reply finished before the connection
    // was made.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // deleteLater acts only once control returns to an event loop, so the reply can still be read
    // below.
    reply->deleteLater();
    // Only a failure with no HTTP status counts as a transport error; an HTTP error answer is
    // still parsed, so a 500 with a non-JSON body gives a token with empty fields.
    const bool transportError = reply->error() != QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0;
    if (transportError)
        return std::nullopt;
    return parseToken(reply->readAll());
}

OssClient::FederationToken OSSManager::parseToken(const QByteArray &body)
{
    // Any missing level (a non-JSON body, no "data", or a "data" that is not an object) yields an
    // empty object, and every field below then comes out empty.
    const QJsonObject data = QJsonDocument::fromJson(body).object().value(QStringLiteral("data")).toObject();
    OssClient::FederationToken token;
    token.accessKeyId = strForKey(data, QStringLiteral("AccessKeyId"));
    token.accessKeySecret = strForKey(data, QStringLiteral("AccessKeySecret"));
    token.securityToken = strForKey(data, QStringLiteral("SecurityToken"));
    token.expirationTimeInGMTFormat = strForKey(data, QStringLiteral("Expiration"));
    return token;
}

void OSSManager::uploadObjectAsyncWithData(const QByteArray &data, const QString &fileName, UploadCompletion isSuccess,
                                           OssClient::ProgressHandler progressBlock)
{
    // Runs before the client check, so a session change rebuilds the client before this upload
    // uses it.
    followSession();
    if (!m_client) {
        // The failure is posted through Dispatch::globalAsync, so the completion never runs inside
        // this call.
        if (isSuccess)
            Dispatch::globalAsync([isSuccess]() { isSuccess(false); });
        return;
    }
    OssClient::PutObjectRequest put;
    put.bucketName = kBucketName;
    put.objectKey = fileName;
    put.uploadingData = data;
    // fraction is totalBytes/totalExpected, so 300 of 1200 bytes gives 0.25; an unknown total of 0
    // gives 0 instead of a division by zero.
    put.uploadProgress = [progressBlock](qint64 bytes, qint64 totalBytes, qint64 totalExpected) {
        const double fraction = totalExpected > 0 ? double(totalBytes) / double(totalExpected) : 0.0;
        // Only the HUD update hops to the main thread; the caller's progressBlock then gets the
        // raw counts on whatever thread the client calls this lambda.
        Dispatch::mainAsync(nullptr, [fraction]() { Hud::showProgress(fraction, QString()); });
        if (progressBlock)
            progressBlock(bytes, totalBytes, totalExpected);
    };
    m_client->putObject(std::move(put), [isSuccess](const OssClient::TaskResult &result) {
        // The HUD is hidden on success and failure alike before the completion reports
        // !hasError().
        Dispatch::mainAsync(nullptr, []() { Hud::hide(); });
        if (isSuccess)
            isSuccess(!result.hasError());
    });
}

void OSSManager::downloadObjectAsyncWithFileName(const QString &fileName, ImageCompletion getImage)
{
    followSession();
    if (!m_client)
        return;
    OssClient::GetObjectRequest get;
    get.bucketName = kBucketName;
    get.objectKey = fileName;
    // The progress handler is empty, so downloads show no HUD.
    get.downloadProgress = [](qint64, qint64, qint64) {};
    m_client->getObject(std::move(get), [getImage](const OssClient::TaskResult &result) {
        // An error returns without calling getImage at all. A body that does not decode still
        // reports true, with a null QImage.
        if (result.hasError() || !getImage)
            return;
        if (result.data)
            getImage(true, QImage::fromData(*result.data));
        else
            getImage(false, QImage());
    });
}

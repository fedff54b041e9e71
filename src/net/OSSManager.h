#pragma once

#include "platform/OssClient.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The single gateway to the object storage that holds the avatars (bucket "pmq-header"). It owns
// one storage client with federation credentials fetched from our server, and uploads or
// downloads on that client's worker thread. Completions and the caller's progress callback run on
// the worker; callers move screen updates to the GUI thread. The manager's own HUD updates go
// through the GUI thread.
class OSSManager
{
public:
    // Reports whether an upload worked.
    using UploadCompletion = std::function<void(bool isSuccess)>;
    // Reports a download: whether an object came back, and the picture decoded from it.
    using ImageCompletion = std::function<void(bool isSuccess, const QImage &image)>;

    // The bucket of every object.
    static inline const QString kBucketName = QStringLiteral("pmq-header");
    // The token path on the server, joined to the built-in API root.
    static inline const QString kTokenPath = QStringLiteral("postImageOss?bucketName=pmq-header");
    // The setting naming the storage service's endpoint.
    static inline const QString kEndpointSetting = QStringLiteral("oss_endpoint");

    // The one manager, made on first use (GUI thread).
    static OSSManager *sharedManager();

    // Makes the storage client for `endPoint`, replacing any earlier one.
    void initOSSClientWithEndPoint(const QUrl &endPoint);
    // Stores `data` under `fileName`; returns at once. Shows the progress in the HUD and hides it at the end.
    void uploadObjectAsyncWithData(const QByteArray &data, const QString &fileName, UploadCompletion isSuccess,
                                   OssClient::ProgressHandler progressBlock);
    // Reads the object `fileName` as a picture; returns at once. A transfer error reports nothing.
    void downloadObjectAsyncWithFileName(const QString &fileName, ImageCompletion getImage);

    // The endpoint from the settings: the "oss_endpoint" setting, else "oss/" on the API server.
    [[nodiscard]] static QUrl endpointFromSettings();
    // Where the credentials come from: the API root set at start-up plus the token path, with the
    // signed-in user's session id (the server lets a user write only its own avatar).
    [[nodiscard]] static QUrl tokenUrl();
    // Fetches credentials, blocking the calling (worker) thread; nothing on a transport error.
    [[nodiscard]] static std::optional<OssClient::FederationToken> fetchToken();
    // Reads credentials from the token answer's "data" (no envelope check; missing keys give empty fields).
    [[nodiscard]] static OssClient::FederationToken parseToken(const QByteArray &body);

    // A completion kept with the manager for a caller that wants one at hand; the manager itself
    // never calls it.
    [[nodiscard]] UploadCompletion block() const { return m_block; }
    // Keeps a copy of `block`.
    void setBlock(UploadCompletion block) { m_block = std::move(block); }
    // A progress callback kept the same way; the manager itself never calls it.
    [[nodiscard]] OssClient::ProgressHandler progressBlock() const { return m_progressBlock; }
    // Keeps a copy of `progressBlock`.
    void setProgressBlock(OssClient::ProgressHandler progressBlock) { m_progressBlock = std::move(progressBlock); }

    // The client in use (tests).
    OssClient *client() const { return m_client.get(); }

private:
    OSSManager();
    // Credentials are scoped to a session: a new client (with no held token) after a change of user.
    void followSession();

    std::unique_ptr<OssClient> m_client;
    QUrl m_endpoint;
    QString m_clientSession;
    UploadCompletion m_block;
    OssClient::ProgressHandler m_progressBlock;
};

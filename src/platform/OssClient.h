#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The object-storage service's client, as its client library offers it: made from an endpoint and
// a federation credential provider, it puts and gets the objects of a bucket on its own worker
// thread. Every callback (the token getter, progress, completion) runs on that worker.
class OssClient
{
public:
    // Temporary federation credentials handed out by our server.
    struct FederationToken
    {
        QString accessKeyId;
        QString accessKeySecret;
        QString securityToken;
        // When the credentials stop working, GMT text ("2024-01-31T08:00:00Z").
        QString expirationTimeInGMTFormat;

        // Whether the credentials still work five minutes after `now` (a transfer started now
        // may take that long): their expiry must read as an ISO date later than that.
        [[nodiscard]] bool isUsableAt(const QDateTime &now) const;
    };

    // Asked for credentials whenever the client needs them; nothing when none could be had.
    using TokenGetter = std::function<std::optional<FederationToken>()>;
    // Transfer progress: bytes just moved, bytes moved so far, bytes expected in all.
    using ProgressHandler = std::function<void(qint64 bytes, qint64 totalBytes, qint64 totalExpected)>;

    // What a finished task reports: an error text (empty when it worked) and, for a get, the object.
    struct TaskResult
    {
        QString error;
        std::optional<QByteArray> data;
        // Whether the task ended with an error.
        bool hasError() const { return !error.isEmpty(); }
    };
    using Completion = std::function<void(const TaskResult &)>;

    // Stores `uploadingData` under `objectKey` in `bucketName`.
    struct PutObjectRequest
    {
        QString bucketName;
        QString objectKey;
        QByteArray uploadingData;
        QString contentType;
        QString contentMd5;
        QString contentEncoding;
        QString contentDisposition;
        ProgressHandler uploadProgress;
    };

    // Reads the object under `objectKey` in `bucketName`.
    struct GetObjectRequest
    {
        QString bucketName;
        QString objectKey;
        ProgressHandler downloadProgress;
    };

    // Makes the client the app uses (the local stand-in of the service).
    using Factory = std::function<std::unique_ptr<OssClient>(const QUrl &endpoint, TokenGetter tokenGetter)>;
    [[nodiscard]] static std::unique_ptr<OssClient> create(const QUrl &endpoint, TokenGetter tokenGetter);
    // Replaces the maker of clients (tests); an empty factory restores the stand-in.
    static void setFactory(Factory factory);

    // Whether a key can name an object: not empty, no path separators, no "." or ".." segment,
    // no control characters, at most 255 characters.
    [[nodiscard]] static bool isValidObjectKey(const QString &objectKey);

    // Starts storing an object; returns at once, the completion follows on the worker.
    virtual void putObject(PutObjectRequest request, Completion completion) = 0;
    // Starts reading an object; returns at once, the completion follows on the worker.
    virtual void getObject(GetObjectRequest request, Completion completion) = 0;

    virtual ~OssClient() = default;
};

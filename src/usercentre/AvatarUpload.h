#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

// The road of a new avatar: the picture as small JPEG data to object storage under
// "<userName>.png", kept on the phone once stored, then read back from storage and kept again at
// full quality. Every write of the kept avatar happens on the GUI thread, the small data before
// the full one, and only while the same user is signed in, so a transfer that ends after a
// sign-out or a change of user leaves the next user's avatar alone. The road goes on after the
// page that started it has gone; only the calls back to the page stop with it.
class AvatarUpload
{
public:
    // The JPEG quality sent to storage (0.1 of the phone's scale).
    static constexpr int kUploadQuality = 10;
    // The JPEG quality the read-back is kept at (1.0 of the phone's scale).
    static constexpr int kReadBackQuality = 100;

    // Tells whether the upload worked (GUI thread, after the small data was kept).
    using Uploaded = std::function<void(bool isSuccess)>;
    // Hands over the picture read back (GUI thread, after it was kept).
    using ReadBack = std::function<void(const QImage &image)>;

    // The storage key of a user's avatar: the user name followed by ".png" (the data is JPEG).
    [[nodiscard]] static QString objectKey(const QString &userName);
    // `image` encoded as JPEG at `quality` (0 to 100); empty when it cannot be encoded.
    [[nodiscard]] static QByteArray jpegData(const QImage &image, int quality);

    // Starts the road for `picture` and `userName`; `uploaded` and `readBack` run only while
    // `context` lives. False, and nothing is sent, when there is no user name or no picture.
    static bool start(const QImage &picture, const QString &userName, QObject *context, Uploaded uploaded, ReadBack readBack);
    // Stores `data` under `key` in object storage; `sent` runs on the GUI thread with the outcome,
    // whoever asked still being there or not.
    static void send(const QByteArray &data, const QString &key, Uploaded sent);

    AvatarUpload() = delete;
};

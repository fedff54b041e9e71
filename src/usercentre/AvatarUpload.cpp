/*
 * Uploads a user's avatar to object storage and keeps copies on the phone. start encodes the
 * picture, and send uploads it and brings the outcome to the GUI thread. On success the stored
 * object is downloaded and kept again at full quality.
 */
#include "usercentre/AvatarUpload.h"

#include "core/DictionaryAdditional.h"
#include "model/HeaderImage.h"
#include "net/OSSManager.h"
#include "platform/Dispatch.h"

#include <QBuffer>
#include <QPointer>

QString AvatarUpload::objectKey(const QString &userName)
{
    return QStringLiteral("%1.png").arg(userName);
}

QByteArray AvatarUpload::jpegData(const QImage &image, int quality)
{
    QByteArray data;
    // A null image, or a failed encode, gives empty data, which start treats as no picture.
    if (image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        data.clear();
    return data;
}

bool AvatarUpload::start(const QImage &picture, const QString &userName, QObject *context, Uploaded uploaded, ReadBack readBack)
{
    // Without a user name every user would share the key ".png".
    if (!isNonEmptyValue(userName))
        return false;
    const QByteArray small = jpegData(picture, kUploadQuality);
    if (small.isEmpty())
        return false;
    const QString key = objectKey(userName);
    // The QPointer lets later steps skip the page's callbacks once it is destroyed, while storing
    // goes on. The data and names are captured by value, so they outlive this call.
    QPointer<QObject> page(context);
    send(small, key, [page, small, key, userName, uploaded, readBack](bool isSuccess) {
        if (isSuccess)
            HeaderImage::storeForUser(small, userName);
        if (page && uploaded)
            uploaded(isSuccess);
        if (!isSuccess)
            return;
        // The read-back runs only after a successful upload, under the same key.
        OSSManager::sharedManager()->downloadObjectAsyncWithFileName(key, [page, userName, readBack](bool gotData, const QImage &image) {
            if (!gotData || image.isNull())
                return;
            const QByteArray full = jpegData(image, kReadBackQuality);
            // The re-encoded copy is stored only after hopping to the GUI thread, like the first
            // copy.
            Dispatch::mainAsync(nullptr, [page, userName, readBack, full, image]() {
                if (!full.isEmpty())
                    HeaderImage::storeForUser(full, userName);
                if (page && readBack)
                    readBack(image);
            });
        });
    });
    return true;
}

void AvatarUpload::send(const QByteArray &data, const QString &key, Uploaded sent)
{
    // Progress reports are ignored.
    OSSManager::sharedManager()->uploadObjectAsyncWithData(
        data, key,
        [sent = std::move(sent)](bool isSuccess) {
            // On the storage worker: the outcome goes to the GUI thread.
            Dispatch::mainAsync(nullptr, [sent, isSuccess]() {
                if (sent)
                    sent(isSuccess);
            });
        },
        [](qint64, qint64, qint64) {});
}

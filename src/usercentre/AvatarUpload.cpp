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
    QPointer<QObject> page(context);
    OSSManager::sharedManager()->uploadObjectAsyncWithData(
        small, key,
        [page, small, key, userName, uploaded, readBack](bool isSuccess) {
            // On the storage worker: everything from here goes to the GUI thread, in order.
            Dispatch::mainAsync(nullptr, [page, small, key, userName, uploaded, readBack, isSuccess]() {
                if (isSuccess)
                    HeaderImage::storeForUser(small, userName);
                if (page && uploaded)
                    uploaded(isSuccess);
                if (!isSuccess)
                    return;
                OSSManager::sharedManager()->downloadObjectAsyncWithFileName(
                    key, [page, userName, readBack](bool gotData, const QImage &image) {
                        if (!gotData || image.isNull())
                            return;
                        const QByteArray full = jpegData(image, kReadBackQuality);
                        Dispatch::mainAsync(nullptr, [page, userName, readBack, full, image]() {
                            if (!full.isEmpty())
                                HeaderImage::storeForUser(full, userName);
                            if (page && readBack)
                                readBack(image);
                        });
                    });
            });
        },
        [](qint64, qint64, qint64) {});
    return true;
}

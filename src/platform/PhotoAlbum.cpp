/*
 * Writes pictures as PNG files into an album folder and lists them back, behind a scripted access
 * decision. writeImage settles the access question on its first use, then either picks an error or
 * names a new file, which it saves through Dispatch on another thread. Every result goes through
 * one queued report that adds a saved picture to ImagePickerLibrary before calling the completion.
 */
#include "platform/PhotoAlbum.h"

#include "platform/Dispatch.h"
#include "platform/ImagePickerAsset.h"
#include "platform/ImagePickerLibrary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QStandardPaths>

#include <utility>

namespace {

// These texts are what a completion receives; an empty text means the write succeeded.
const QString kDenied = QStringLiteral("album access was not granted");
const QString kNoImage = QStringLiteral("there is no picture to write");
const QString kWriteFailed = QStringLiteral("the picture could not be written");

} // namespace

PhotoAlbum &PhotoAlbum::shared()
{
    static PhotoAlbum album;
    return album;
}

PhotoAlbum::Authorization PhotoAlbum::authorizationStatus() const
{
    return m_status;
}

void PhotoAlbum::setAuthorizationStatus(Authorization status)
{
    m_status = status;
}

void PhotoAlbum::setUserChoice(bool allow)
{
    m_userChoice = allow;
}

void PhotoAlbum::setNextWriteError(const QString &error)
{
    m_nextError = error;
}

QString PhotoAlbum::albumFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/album");
}

QStringList PhotoAlbum::savedFiles() const
{
    QStringList files;
    const QFileInfoList entries = QDir(albumFolder()).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &entry : entries)
        files << entry.filePath();
    return files;
}

void PhotoAlbum::writeImage(const QImage &image, QObject *context, Completion completion)
{
    // The user is asked only once: later writes keep the stored decision, even a denial, until
    // setAuthorizationStatus changes it.
    if (m_status == Authorization::NotDetermined)
        m_status = m_userChoice ? Authorization::Authorized : Authorization::Denied;

    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // Every answer arrives later on the GUI thread, also one known at once.
    auto report = [guard, hasContext, completion](const QString &error, const QString &file, const QImage &written) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, hasContext, completion, error, file, written] {
                if (error.isEmpty())
                    ImagePickerLibrary::shared().addAsset(ImagePickerAsset(file, written, QDateTime::currentDateTime()));
                // A null context means the caller always hears back. A context that was given and
                // then destroyed silences the completion, but a saved picture still reaches the
                // library.
                if ((hasContext && !guard) || !completion)
                    return;
                completion(error);
            },
            Qt::QueuedConnection);
    };

    QString error;
    // The checks run in this order, so a denied write or a null image never uses up a scripted
    // error; the first write that reaches it consumes it.
    if (m_status != Authorization::Authorized)
        error = kDenied;
    else if (image.isNull())
        error = kNoImage;
    else if (!m_nextError.isEmpty())
        error = std::exchange(m_nextError, QString());
    if (!error.isEmpty()) {
        report(error, QString(), QImage());
        return;
    }

    // Names sort by the time they were written; the counter keeps two writes in one millisecond apart.
    const QString folder = albumFolder();
    // The third write of this run is named IMG_<yyyyMMdd_HHmmsszzz>_0003.png. The timestamp comes
    // first and has a fixed width, so the reversed name sort in savedFiles lists the newest first.
    const QString file = folder + QStringLiteral("/IMG_%1_%2.png")
                                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")))
                                      .arg(++m_written, 4, 10, QLatin1Char('0'));
    // The counter has already been bumped on the calling thread. The worker only creates the
    // folder and saves the file, and it reports either way.
    Dispatch::globalAsync([image, folder, file, report] {
        const bool saved = QDir().mkpath(folder) && image.save(file, "PNG");
        report(saved ? QString() : kWriteFailed, file, image);
    });
}

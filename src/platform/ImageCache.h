#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures downloaded by URL: kept in memory and in the app's cache folder, so a picture is
// fetched once. The disk keeps the downloaded bytes; memory keeps decoded pictures, each at the
// size it is asked for (a row's thumbnail is decoded at the row's size, not at the size sent),
// and at most memoryLimit() bytes of them, the least recently used going first (they are read
// back from disk when needed again), so a long scroll through pictures does not grow without
// end. An entry can be removed by its URL (to fetch it anew), and the whole cache can be
// measured and cleared.
class ImageCache : public QObject
{
    Q_OBJECT
public:
    // Called with the picture, or a null picture when the download failed.
    using Completion = std::function<void(const QPixmap &image)>;

    // The cache of this run.
    static ImageCache &shared();

    // The cached picture of `url` (memory, then disk), or a null picture.
    QPixmap imageForUrl(const QUrl &url);
    // The same decoded for `pixels` (see decodedSize; an empty size gives the picture as sent).
    QPixmap imageForUrl(const QUrl &url, const QSize &pixels, Qt::AspectRatioMode mode);
    // Keeps a picture for `url` (in memory, in place of every size held of the old one, and its
    // bytes on disk when given).
    void storeImage(const QUrl &url, const QPixmap &image, const QByteArray &data = QByteArray());
    // Forgets the picture of `url`, in memory and on disk.
    void removeImageForUrl(const QUrl &url);
    // Forgets every picture held in memory.
    void clearMemory();
    // The most bytes of pictures kept in memory (unless changed, what three screens of
    // Screen::size() hold in pixels at the application's device pixel ratio).
    qint64 memoryLimit() const;
    // Changes the most bytes of pictures kept in memory; pictures over the new limit go at once.
    void setMemoryLimit(qint64 bytes);
    // The bytes of the pictures held in memory now.
    qint64 memoryCost() const;
    // Deletes every picture on disk.
    void clearDisk();
    // Bytes the pictures on disk take.
    qint64 diskSizeBytes() const;
    // The folder of the pictures on disk.
    QString diskPath() const;

    // Gets the picture of `url`: from the cache, else downloaded. `done` runs on the GUI thread,
    // unless `context` has gone away by then; a cached picture is handed over at once.
    void load(const QUrl &url, QObject *context, Completion done);
    // The same decoded for `pixels` (see decodedSize); one download serves every size asked.
    void load(const QUrl &url, const QSize &pixels, Qt::AspectRatioMode mode, QObject *context, Completion done);
    // The size a picture of `original` pixels is decoded at to be drawn into `pixels` with
    // `mode`: `original` scaled into (or, expanding, over) `pixels`, never larger than
    // `original`; `original` itself for an empty `pixels`.
    static QSize decodedSize(const QSize &original, const QSize &pixels, Qt::AspectRatioMode mode);
    // The network access manager used for downloads (tests may give their own).
    QNetworkAccessManager *networkAccessManager();
    // Uses `manager` for downloads (not owned).
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    // How many downloads were started so far (for tests).
    int downloadCount() const;
    // How many downloads are on their way now.
    int pendingDownloadCount() const;

private:
    ImageCache();
    QString fileFor(const QUrl &url) const;
    void finished(QNetworkReply *reply, const QString &url);

    struct Waiter
    {
        QPointer<QObject> context;
        bool hasContext = false;
        QSize pixels;
        Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio;
        Completion done;
    };
    static QString keyFor(const QString &url, const QSize &pixels, Qt::AspectRatioMode mode);
    static QPixmap decode(QIODevice *device, const QSize &pixels, Qt::AspectRatioMode mode);
    void remember(const QString &key, const QPixmap &image);
    // Drops every size of the picture of `url` from memory.
    void forgetInMemory(const QString &url);

    // Costs are kept in kilobytes, so a limit of gigabytes still fits the cache's int. Keyed by
    // URL and the size asked for.
    QCache<QString, QPixmap> m_memory;
    // The views waiting for each download, by URL.
    QHash<QString, QList<Waiter>> m_waiting;
    QPointer<QNetworkAccessManager> m_manager;
    QNetworkAccessManager *m_ownManager = nullptr;
    int m_downloads = 0;
};

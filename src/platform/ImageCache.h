#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures downloaded by URL: kept in memory and in the app's cache folder, so a picture is
// fetched once. Memory holds at most memoryLimit() bytes of pictures, the least recently used
// going first (they are read back from disk when needed again), so a long scroll through
// pictures does not grow without end. An entry can be removed by its URL (to fetch it anew),
// and the whole cache can be measured and cleared.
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
    // Keeps a picture for `url` (in memory, and its bytes on disk when given).
    void storeImage(const QUrl &url, const QPixmap &image, const QByteArray &data = QByteArray());
    // Forgets the picture of `url`, in memory and on disk.
    void removeImageForUrl(const QUrl &url);
    // Forgets every picture held in memory.
    void clearMemory();
    // The most bytes of pictures kept in memory (32 MB unless changed).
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
    // The network access manager used for downloads (tests may give their own).
    QNetworkAccessManager *networkAccessManager();
    // Uses `manager` for downloads (not owned).
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    // How many downloads were started so far (for tests).
    int downloadCount() const;

private:
    ImageCache();
    QString fileFor(const QUrl &url) const;
    void finished(QNetworkReply *reply, const QString &key);

    struct Waiter
    {
        QPointer<QObject> context;
        bool hasContext = false;
        Completion done;
    };
    void remember(const QString &key, const QPixmap &image);

    // Costs are kept in kilobytes, so a limit of gigabytes still fits the cache's int.
    QCache<QString, QPixmap> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
    QPointer<QNetworkAccessManager> m_manager;
    QNetworkAccessManager *m_ownManager = nullptr;
    int m_downloads = 0;
};

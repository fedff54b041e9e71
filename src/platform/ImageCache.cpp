#include "platform/ImageCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace {
const int kTimeoutMs = 15000;
}

ImageCache::ImageCache() = default;

ImageCache &ImageCache::shared()
{
    static ImageCache *cache = new ImageCache;
    return *cache;
}

QString ImageCache::diskPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString ImageCache::fileFor(const QUrl &url) const
{
    const QByteArray digest = QCryptographicHash::hash(url.toString().toUtf8(), QCryptographicHash::Md5).toHex();
    return diskPath() + QLatin1Char('/') + QString::fromLatin1(digest);
}

QPixmap ImageCache::imageForUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return QPixmap();
    const QString key = url.toString();
    auto it = m_memory.constFind(key);
    if (it != m_memory.constEnd())
        return *it;
    QPixmap image;
    const QString file = fileFor(url);
    if (QFile::exists(file) && image.load(file)) {
        m_memory.insert(key, image);
        return image;
    }
    return QPixmap();
}

void ImageCache::storeImage(const QUrl &url, const QPixmap &image, const QByteArray &data)
{
    if (!url.isValid() || url.isEmpty() || image.isNull())
        return;
    m_memory.insert(url.toString(), image);
    if (data.isEmpty())
        return;
    QDir().mkpath(diskPath());
    QFile file(fileFor(url));
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

void ImageCache::removeImageForUrl(const QUrl &url)
{
    m_memory.remove(url.toString());
    QFile::remove(fileFor(url));
}

void ImageCache::clearMemory()
{
    m_memory.clear();
}

void ImageCache::clearDisk()
{
    QDir(diskPath()).removeRecursively();
}

qint64 ImageCache::diskSizeBytes() const
{
    qint64 total = 0;
    QDirIterator it(diskPath(), QDir::Files);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QNetworkAccessManager *ImageCache::networkAccessManager()
{
    if (!m_manager) {
        if (!m_ownManager)
            m_ownManager = new QNetworkAccessManager(this);
        m_manager = m_ownManager;
    }
    return m_manager;
}

void ImageCache::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
}

int ImageCache::downloadCount() const
{
    return m_downloads;
}

void ImageCache::load(const QUrl &url, QObject *context, Completion done)
{
    const QPixmap cached = imageForUrl(url);
    if (!cached.isNull()) {
        if (done)
            done(cached);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (done)
            done(QPixmap());
        return;
    }
    const QString key = url.toString();
    const bool running = m_waiting.contains(key);
    m_waiting[key].append(Waiter{context, context != nullptr, std::move(done)});
    if (running)
        return;
    ++m_downloads;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = networkAccessManager()->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageCache::finished(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    QPixmap image;
    QByteArray data;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        data = reply->readAll();
        if (!image.loadFromData(data))
            image = QPixmap();
    }
    if (!image.isNull())
        storeImage(QUrl(key), image, data);
    const QList<Waiter> waiters = m_waiting.take(key);
    for (const Waiter &waiter : waiters) {
        if (waiter.hasContext && !waiter.context)
            continue;
        if (waiter.done)
            waiter.done(image);
    }
}

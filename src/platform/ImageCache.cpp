#include "platform/ImageCache.h"

#include "platform/AppSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <algorithm>

Q_LOGGING_CATEGORY(lcImages, "pmq.images", QtWarningMsg)

namespace {
const int kTimeoutMs = 15000;
const qint64 kDefaultLimitBytes = 32 * 1024 * 1024;

// What a picture takes in memory, in kilobytes (at least 1, so every picture counts).
qsizetype kilobytesOf(const QPixmap &image)
{
    const qint64 bytes = qint64(image.width()) * image.height() * std::max(1, image.depth()) / 8;
    return qsizetype(std::max<qint64>(1, (bytes + 1023) / 1024));
}
} // namespace

ImageCache::ImageCache()
    : m_memory(qsizetype(kDefaultLimitBytes / 1024))
{
}

void ImageCache::remember(const QString &key, const QPixmap &image)
{
    // A picture larger than the whole limit is not kept in memory (the cache refuses it).
    m_memory.insert(key, new QPixmap(image), kilobytesOf(image));
}

qint64 ImageCache::memoryLimit() const
{
    return qint64(m_memory.maxCost()) * 1024;
}

void ImageCache::setMemoryLimit(qint64 bytes)
{
    m_memory.setMaxCost(qsizetype(std::max<qint64>(0, bytes) / 1024));
}

qint64 ImageCache::memoryCost() const
{
    return qint64(m_memory.totalCost()) * 1024;
}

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
    if (const QPixmap *held = m_memory.object(key))
        return *held;
    QPixmap image;
    const QString file = fileFor(url);
    if (QFile::exists(file) && image.load(file)) {
        remember(key, image);
        return image;
    }
    return QPixmap();
}

void ImageCache::storeImage(const QUrl &url, const QPixmap &image, const QByteArray &data)
{
    if (!url.isValid() || url.isEmpty() || image.isNull())
        return;
    remember(url.toString(), image);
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
    // Pictures follow the request layer's rule: plain http only where the settings allow it.
    if (!AppSettings::shared().isAllowedServerUrl(url)) {
        qCWarning(lcImages) << "refused plain-http picture from" << url.host();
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

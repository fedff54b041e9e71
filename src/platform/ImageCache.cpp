/*
 * Caches downloaded pictures at two levels: a QCache in memory holding decoded pixmaps under a key
 * of the URL text plus the size asked for, and a folder on disk holding each URL's downloaded
 * bytes in a file named by the MD5 hex digest of the URL text. Lookups go to memory first, then to
 * disk, where the file is decoded at the requested size and the result remembered. load() starts
 * at most one network request per URL and queues every caller in m_waiting. finished() decodes
 * each distinct requested size once, writes the bytes to disk only when they form a readable
 * image, and then runs the callbacks.
 */
#include "platform/ImageCache.h"

#include "platform/AppSettings.h"
#include "platform/Screen.h"
#include "platform/TransferDeadline.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

Q_LOGGING_CATEGORY(lcImages, "pmq.images", QtWarningMsg)

namespace {
// A picture comes whole within this many seconds from asking, or is given up.
constexpr double kDownloadSeconds = 15.0;
// Screens of pictures kept in memory: what is shown, and the screens just scrolled past.
const int kScreensKept = 3;

// The default bound: kScreensKept screens full of 32-bit pixels.
qint64 defaultLimitBytes()
{
    // Before a QGuiApplication exists qGuiApp is null, so the ratio falls back to 1. Example: a
    // screen of 390 by 844 at ratio 3 gives 1170 × 2532 = 2,962,440 pixels, which times 4 bytes
    // and 3 screens is 35,549,280 bytes.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const qint64 pixels = qint64(Screen::width() * ratio) * qint64(Screen::height() * ratio);
    return kScreensKept * pixels * 4;
}

// What a picture takes in memory, in kilobytes (at least 1, so every picture counts).
qsizetype kilobytesOf(const QPixmap &image)
{
    // A depth of 0 counts as one bit per pixel, and the kilobytes are rounded up. A 100 by 100
    // picture at depth 32 is 40,000 bytes, and (40,000 + 1023) / 1024 = 40 kilobytes. A 10 by 10
    // one-bit picture is 12 bytes and counts as 1.
    const qint64 bytes = qint64(image.width()) * image.height() * std::max(1, image.depth()) / 8;
    return qsizetype(std::max<qint64>(1, (bytes + 1023) / 1024));
}
} // namespace

ImageCache::ImageCache()
    : m_memory(qsizetype(defaultLimitBytes() / 1024))
{
}

void ImageCache::remember(const QString &key, const QPixmap &image)
{
    // A picture larger than the whole limit is not kept in memory (the cache refuses it).
    m_memory.insert(key, new QPixmap(image), kilobytesOf(image));
}

qint64 ImageCache::memoryLimit() const
{
    // The cache counts kilobytes, so the reported limit is always a multiple of 1024 bytes.
    return qint64(m_memory.maxCost()) * 1024;
}

void ImageCache::setMemoryLimit(qint64 bytes)
{
    // Negative bytes become 0, and the rest is rounded down to whole kilobytes. 1,500 bytes gives
    // a cost limit of 1, and any limit under 1024 bytes keeps nothing.
    m_memory.setMaxCost(qsizetype(std::max<qint64>(0, bytes) / 1024));
}

qint64 ImageCache::memoryCost() const
{
    return qint64(m_memory.totalCost()) * 1024;
}

ImageCache &ImageCache::shared()
{
    // The instance is created on first use and never deleted.
    static ImageCache *cache = new ImageCache;
    return *cache;
}

QString ImageCache::diskPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString ImageCache::fileFor(const QUrl &url) const
{
    // Equal URL texts always map to the same file name, so bytes downloaded once are found again
    // in later runs.
    const QByteArray digest = QCryptographicHash::hash(url.toString().toUtf8(), QCryptographicHash::Md5).toHex();
    return diskPath() + QLatin1Char('/') + QString::fromLatin1(digest);
}

QPixmap ImageCache::imageForUrl(const QUrl &url)
{
    return imageForUrl(url, QSize(), Qt::IgnoreAspectRatio);
}

QPixmap ImageCache::imageForUrl(const QUrl &url, const QSize &pixels, Qt::AspectRatioMode mode)
{
    if (!url.isValid() || url.isEmpty())
        return QPixmap();
    const QString key = keyFor(url.toString(), pixels, mode);
    // A hit counts only for this exact URL, size and mode; a picture held at another size is not
    // reused, and the file is decoded again.
    if (const QPixmap *held = m_memory.object(key))
        return *held;
    QFile file(fileFor(url));
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    const QPixmap image = decode(&file, pixels, mode);
    if (!image.isNull())
        remember(key, image);
    return image;
}

QString ImageCache::keyFor(const QString &url, const QSize &pixels, Qt::AspectRatioMode mode)
{
    // A URL's text never holds a raw line break, so the size after one cannot clash.
    if (pixels.isEmpty())
        return url;
    return url + QStringLiteral("\n%1x%2/%3").arg(pixels.width()).arg(pixels.height()).arg(int(mode));
}

QSize ImageCache::decodedSize(const QSize &original, const QSize &pixels, Qt::AspectRatioMode mode)
{
    if (pixels.isEmpty() || original.isEmpty())
        return original;
    // Example: a 1000 by 500 original drawn into 200 by 200 gives 200 by 100 with KeepAspectRatio
    // and 400 by 200 with KeepAspectRatioByExpanding. Into 2000 by 2000 it stays 1000 by 500
    // because of boundedTo. expandedTo keeps a very thin picture from rounding to zero height, as
    // 1000 by 1 kept within 200 by 200 would.
    return original.scaled(pixels, mode).boundedTo(original).expandedTo(QSize(1, 1));
}

QPixmap ImageCache::decode(QIODevice *device, const QSize &pixels, Qt::AspectRatioMode mode)
{
    QImageReader reader(device);
    // reader.size() comes from the header only, and it is invalid for formats that do not report a
    // size before decoding.
    const QSize original = reader.size();
    const QSize wanted = decodedSize(original, pixels, mode);
    // Readers that can decode smaller (JPEG) never hold the whole picture; the others scale
    // once after reading. Either way only the picture at the size asked for is kept.
    if (wanted.isValid() && wanted != original)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return QPixmap();
    // When the size was unknown beforehand, the scale is worked out from the decoded picture
    // instead.
    if (!original.isValid() && !pixels.isEmpty()) {
        const QSize late = decodedSize(image.size(), pixels, mode);
        if (late != image.size())
            image = image.scaled(late, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(std::move(image));
}

void ImageCache::storeImage(const QUrl &url, const QPixmap &image, const QByteArray &data)
{
    if (!url.isValid() || url.isEmpty() || image.isNull())
        return;
    // Every size held of the old picture is dropped, so no lookup returns a thumbnail of the
    // replaced picture.
    forgetInMemory(url.toString());
    remember(url.toString(), image);
    if (data.isEmpty())
        return;
    // If the open fails, the bytes are not on disk but the memory entry stays.
    QDir().mkpath(diskPath());
    QFile file(fileFor(url));
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

void ImageCache::forgetInMemory(const QString &url)
{
    const QString sized = url + QLatin1Char('\n');
    const QStringList held = m_memory.keys();
    for (const QString &key : held) {
        if (key == url || key.startsWith(sized))
            m_memory.remove(key);
    }
}

void ImageCache::removeImageForUrl(const QUrl &url)
{
    forgetInMemory(url.toString());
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
    // Only files directly in the folder are counted; subfolders are not walked.
    QDirIterator it(diskPath(), QDir::Files);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QNetworkAccessManager *ImageCache::networkAccessManager()
{
    // m_manager is a QPointer, so once a manager given through setNetworkAccessManager() is
    // destroyed, this falls back to the cache's own manager. That manager is created once, as a
    // child of the cache.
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

int ImageCache::pendingDownloadCount() const
{
    return int(m_waiting.size());
}

void ImageCache::load(const QUrl &url, QObject *context, Completion done)
{
    load(url, QSize(), Qt::IgnoreAspectRatio, context, std::move(done));
}

void ImageCache::load(const QUrl &url, const QSize &pixels, Qt::AspectRatioMode mode, QObject *context, Completion done)
{
    const QPixmap cached = imageForUrl(url, pixels, mode);
    if (!cached.isNull()) {
        if (done)
            done(cached);
        return;
    }
    const QString scheme = url.scheme().toLower();
    // A URL that the cache does not hold and that is not http or https is answered with a null
    // picture, and no request is made.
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
    // Only the first caller for a URL starts a request; later callers, at any size, join its
    // waiter list. hasContext separates a caller that gave no context, whose callback always runs,
    // from one whose context has since been destroyed.
    const bool running = m_waiting.contains(key);
    m_waiting[key].append(Waiter{context, context != nullptr, pixels, mode, std::move(done)});
    if (running)
        return;
    // downloadCount counts requests actually sent, not calls to load().
    ++m_downloads;
    QNetworkRequest request(url);
    QNetworkReply *reply = networkAccessManager()->get(request);
    TransferDeadline::arm(reply, kDownloadSeconds);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageCache::finished(QNetworkReply *reply, const QString &url)
{
    // A failed request or a status outside 200 to 299 leaves data empty. Every waiter then gets a
    // null picture, and nothing is written to disk.
    reply->deleteLater();
    QByteArray data;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        data = reply->readAll();
    // The waiter list is taken out before any callback runs, so a callback that calls load() again
    // for the same URL starts fresh instead of joining a finished download.
    QList<Waiter> waiters = m_waiting.take(url);
    // Waiters whose context is gone are dropped first, so their sizes are never decoded.
    waiters.removeIf([](const Waiter &waiter) { return waiter.hasContext && !waiter.context; });
    // Each size asked for is decoded once, straight from the bytes; with nobody left waiting
    // the bytes only go to disk, to be decoded when a view asks again.
    QHash<QString, QPixmap> decoded;
    bool readable = false;
    for (const Waiter &waiter : std::as_const(waiters)) {
        const QString key = keyFor(url, waiter.pixels, waiter.mode);
        // Waiters asking for the same size and mode share one decoded picture.
        if (decoded.contains(key))
            continue;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QPixmap image = data.isEmpty() ? QPixmap() : decode(&buffer, waiter.pixels, waiter.mode);
        decoded.insert(key, image);
        if (!image.isNull()) {
            readable = true;
            remember(key, image);
        }
    }
    // canRead checks the format from the bytes without decoding them.
    if (waiters.isEmpty() && !data.isEmpty()) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        readable = QImageReader(&buffer).canRead();
    }
    if (readable) {
        QDir().mkpath(diskPath());
        QFile file(fileFor(QUrl(url)));
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    }
    // The bytes are released here, so they are not held while the callbacks run.
    data = QByteArray();
    for (const Waiter &waiter : std::as_const(waiters)) {
        // Checked again because an earlier callback may have destroyed a later waiter's context.
        if (waiter.hasContext && !waiter.context)
            continue;
        if (waiter.done)
            waiter.done(decoded.value(keyFor(url, waiter.pixels, waiter.mode)));
    }
}

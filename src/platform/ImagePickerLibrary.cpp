/*
 * Builds the photo library on demand. Assets added at run time come first, followed either by an
 * override list alone or by lazily made sample photos and then the user's Pictures folder. The
 * folder is read again on every assets() call, while samples are made once and kept until a new
 * maker is set.
 */
#include "platform/ImagePickerLibrary.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>

namespace {
// Enough for a picker page; a huge Pictures folder must not stall the screen.
constexpr int kMaxFolderPhotos = 200;
}

ImagePickerLibrary &ImagePickerLibrary::shared()
{
    static ImagePickerLibrary library;
    return library;
}

QList<ImagePickerAsset> ImagePickerLibrary::assets() const
{
    QList<ImagePickerAsset> all = m_added;
    if (m_override) {
        // An override replaces samples and folder entirely; only added assets stay in front of it.
        all += *m_override;
        return all;
    }
    if (!m_samples && m_makeSamples)
        m_samples = m_makeSamples();
    if (m_samples)
        all += *m_samples;
    all += folderAssets();
    return all;
}

void ImagePickerLibrary::setSamplePhotos(std::function<QList<ImagePickerAsset>()> make)
{
    m_makeSamples = std::move(make);
    // Dropping the cached samples makes the new maker run on the next assets() call.
    m_samples.reset();
}

void ImagePickerLibrary::setAssets(std::optional<QList<ImagePickerAsset>> assets)
{
    m_override = std::move(assets);
    // Setting nullopt brings back samples and folder; either way the added assets are discarded.
    m_added.clear();
}

void ImagePickerLibrary::addAsset(const ImagePickerAsset &asset)
{
    if (!asset.isNull())
        m_added.prepend(asset);
}

QList<ImagePickerAsset> ImagePickerLibrary::drawnAssets(int count)
{
    QList<ImagePickerAsset> assets;
    for (int i = 1; i <= count; ++i) {
        QImage image(120, 90, QImage::Format_RGB32);
        // The hue steps 47 degrees per photo and wraps: photo 8 gets (8×47) mod 360 = 16.
        image.fill(QColor::fromHsv((i * 47) % 360, 120, 230));
        QPainter painter(&image);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
        painter.end();
        assets.append(ImagePickerAsset(QStringLiteral("photo-%1").arg(i), image,
                                       QDateTime::fromSecsSinceEpoch(1'500'000'000 + i)));
    }
    return assets;
}

QList<ImagePickerAsset> ImagePickerLibrary::folderAssets() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                                      QStringLiteral("*.png")},
                                                     QDir::Files | QDir::Readable, QDir::Time);
    QList<ImagePickerAsset> assets;
    for (const QFileInfo &file : files) {
        // The cap counts only pictures that decoded, since unreadable files are skipped without
        // taking a place.
        if (assets.size() >= kMaxFolderPhotos)
            break;
        QImageReader reader(file.filePath());
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            assets.append(ImagePickerAsset(file.canonicalFilePath(), image, file.lastModified()));
    }
    return assets;
}

#include "app/SampleAlbum.h"

#include "core/InviteLink.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/QrImage.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace, as the resource initialiser requires.
static void initAlbumResources()
{
    Q_INIT_RESOURCE(album);
}

namespace {
// The size a phone camera's picture is shown at.
const QSize kPhotoSize(800, 600);
// When the sample photos were "taken": a fixed day, so their order never changes. Made when the
// album is, not by a static initialiser (a date reads the time zone at every start).
QDateTime taken()
{
    return QDateTime::fromSecsSinceEpoch(1'700'000'000);
}

QImage drawn(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    QImage image(kPhotoSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
} // namespace

QImage SampleAlbum::invitationCard(const QString &text)
{
    const int module = 6;
    const QImage code = QrImage::imageForText(text, QrImage::moduleCount(text) * module, Qt::black, QImage(), 1.0);
    if (code.isNull())
        return QImage();
    // A card held up to the camera: the login header's picture above the code, on a desk.
    const int cardWidth = code.width() + 80;
    const int headerHeight = cardWidth * 515 / 750;
    const QSize cardSize(cardWidth, headerHeight + code.height() + 8 * module + 40);
    QImage image(std::max(kPhotoSize.width(), cardSize.width() + 80),
                 std::max(kPhotoSize.height(), cardSize.height() + 80), QImage::Format_RGB32);
    image.fill(QColor(214, 204, 186));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card(QPoint((image.width() - cardSize.width()) / 2, (image.height() - cardSize.height()) / 2), cardSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(card.translated(6, 8), 14, 14);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 14, 14);
    painter.drawPixmap(QRect(card.topLeft(), QSize(cardWidth, headerHeight)),
                       Images::named(ImageNames::LoginHeader));
    // The card's white around the code is its quiet zone.
    painter.drawImage(card.left() + 40, card.top() + headerHeight + 10 + 4 * module, code);
    return image;
}

QList<ImagePickerAsset> SampleAlbum::photos()
{
    initAlbumResources();
    QList<ImagePickerAsset> photos;
    const QDateTime day = taken();
    const QImage card = invitationCard(InviteLink::linkWithInviterID(kSampleInviterId));
    if (!card.isNull())
        photos.append(ImagePickerAsset(QStringLiteral("sample-album/invitation"), card, day));
    const QDir folder(QStringLiteral(":/album"));
    const QStringList names = folder.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = drawn(folder.filePath(names.at(i)));
        if (image.isNull())
            continue;
        QString id = names.at(i);
        id.chop(4);
        photos.append(ImagePickerAsset(QStringLiteral("sample-album/") + id, image, day.addDays(-1 - i)));
    }
    return photos;
}

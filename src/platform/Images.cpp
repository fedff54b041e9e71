/*
 * Finds the app's compiled-in pictures under :/images/ by name, with or without an extension, and
 * renders SVGs to pixmaps. Each result is cached under the name asked for. A name that resolves
 * nowhere or fails to load is cached as the drawn placeholder, so named never returns a null
 * pixmap and repeats no failed lookup. The resource bundle is registered on the first path lookup.
 */
#include "platform/Images.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>

// Outside any namespace, as the resource initialiser requires.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {
void ensureResources()
{
    // A function-local static runs the registration once, including under concurrent first calls.
    static const bool done = [] {
        initImageResources();
        return true;
    }();
    (void)done;
}

QHash<QString, QPixmap> &cache()
{
    // Keyed by the name as passed, so "a" and "a.png" are cached separately even when they resolve
    // to one file.
    static QHash<QString, QPixmap> images;
    return images;
}

QString resourcePath(const QString &name)
{
    ensureResources();
    // Names containing ".." are refused, so lookups stay under :/images/.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return QString();
    const QString base = QStringLiteral(":/images/") + name;
    // A name with its own known extension is used as is. Otherwise each extension is tried, SVG
    // first: "icon" tries icon.svg, then icon.png, then icon.jpg.
    if (QFile::exists(base) && (name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".svg"))
                                || name.endsWith(QLatin1String(".jpg"))))
        return base;
    for (const char *ext : {".svg", ".png", ".jpg"}) {
        const QString candidate = base + QLatin1String(ext);
        if (QFile::exists(candidate))
            return candidate;
    }
    // "launch1.jpg" may be drawn as "launch1.svg".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 is not treated as an extension separator.
    if (dot > 0) {
        const QString svg = QStringLiteral(":/images/") + name.left(dot) + QStringLiteral(".svg");
        if (QFile::exists(svg))
            return svg;
    }
    return QString();
}

QPixmap load(const QString &path)
{
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return QPixmap();
        QSize size = renderer.defaultSize();
        // An SVG that declares no size is drawn at 60x60.
        if (size.isEmpty())
            size = QSize(60, 60);
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        return pixmap;
    }
    return QPixmap(path);
}
} // namespace

QPixmap Images::named(const QString &name)
{
    auto &images = cache();
    auto it = images.constFind(name);
    if (it != images.constEnd())
        return *it;
    const QString path = resourcePath(name);
    QPixmap pixmap = path.isEmpty() ? QPixmap() : load(path);
    // A missing or unreadable picture is cached as the placeholder, so the next call for that name
    // returns it at once.
    if (pixmap.isNull())
        pixmap = placeholder();
    images.insert(name, pixmap);
    return pixmap;
}

QPixmap Images::named(ImageNames::Picture picture)
{
    return named(ImageNames::name(picture));
}

bool Images::exists(const QString &name)
{
    return !resourcePath(name).isEmpty();
}

QPixmap Images::placeholder(const QSize &size)
{
    const QSize s = size.isEmpty() ? QSize(60, 60) : size;
    QPixmap pixmap(s);
    pixmap.fill(QColor(238, 238, 238));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything scales from side, half the shorter edge. A 60x60 placeholder has side 30, a 30x24
    // frame at (15,15) and a pen 1.5 wide.
    const qreal side = std::min(s.width(), s.height()) * 0.5;
    const QRectF frame((s.width() - side) / 2.0, (s.height() - side) / 2.0, side, side * 0.8);
    QPen pen(QColor(200, 200, 200));
    pen.setWidthF(std::max(1.0, side / 20.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, side / 12.0, side / 12.0);
    // A sun and a hill: the usual sign for "a picture goes here".
    painter.setBrush(QColor(210, 210, 210));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(frame.left() + side * 0.3, frame.top() + side * 0.25), side * 0.09, side * 0.09);
    QPainterPath hill;
    hill.moveTo(frame.left() + side * 0.08, frame.bottom() - side * 0.08);
    hill.lineTo(frame.left() + side * 0.4, frame.top() + side * 0.38);
    hill.lineTo(frame.left() + side * 0.6, frame.top() + side * 0.55);
    hill.lineTo(frame.left() + side * 0.75, frame.top() + side * 0.42);
    hill.lineTo(frame.right() - side * 0.08, frame.bottom() - side * 0.08);
    hill.closeSubpath();
    painter.drawPath(hill);
    return pixmap;
}

QPixmap Images::tinted(const QPixmap &pixmap, const QColor &color)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap result(pixmap.size());
    // Keeping the pixel ratio makes the tinted icon draw at the same logical size as the original.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, pixmap);
    // SourceIn paints the colour only where the original has pixels, keeping their alpha, so the
    // shape survives in one colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

// Draws the sample server's store and banner pictures from the sample data:
//   cards <data-dir> <static-dir>
// Each store of stores.json whose picture address is "{host}/static/stores/<id>.jpg" gets a card:
// its category's food or shop glyph (Debian's colour emoji font) on a colour of its category,
// varied by the store, with the store's name along the bottom. Each banner of home.json whose
// picture address is "{host}/static/banners/<n>.jpg" gets a wide card with its title.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>

#include <cstdio>

namespace {

// Draws JPEG cards for the sample data and writes them under the static directory. main reads the
// entries of stores.json and the "carousel" of home.json from the data directory. For each picture
// address that pictureName accepts, it asks card for an image and saves it under stores/ or
// banners/. card takes its glyphs and base colour from lookFor and splits the glyphs with
// glyphsOf. It draws each glyph with drawGlyph, which falls back to plain discs when main has
// found no emoji font. All layout comes from a generator seeded by the seed text and variant, so
// the same inputs give the same draws.
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");
const QString kTextFamily = QStringLiteral("WenQuanYi Micro Hei");

// glyphs is UTF-8 text holding several glyphs, split apart later by glyphsOf. colour is the
// category colour before card varies it per store.
struct Look
{
    const char *glyphs;
    QColor colour;
};

// The glyphs (the first is the main one) and the base colour of each category.
Look lookFor(const QString &category)
{
    static const QHash<QString, Look> looks = {
        {"11", {"🍲🌶️🥩", QColor(226, 87, 56)}},  {"12", {"🍱🍣🍤", QColor(236, 128, 44)}},
        {"13", {"🥟🍚🥢", QColor(214, 140, 60)}},  {"14", {"🧋🍓🍹", QColor(232, 99, 141)}},
        {"15", {"🎂🍰🧁", QColor(240, 120, 160)}}, {"16", {"🥂🍾🦐", QColor(180, 60, 70)}},
        {"17", {"🍜🥬🍳", QColor(205, 110, 50)}},  {"18", {"🍢🔥🍖", QColor(190, 70, 40)}},
        {"21", {"💆🌸🕯️", QColor(120, 150, 90)}}, {"22", {"🏋️💪🚴", QColor(60, 120, 200)}},
        {"23", {"🌿🍵🪷", QColor(80, 150, 110)}},  {"24", {"♨️🛁🧖", QColor(70, 140, 170)}},
        {"31", {"🎬🍿🎞️", QColor(90, 70, 160)}},  {"32", {"🎤🎶🎧", QColor(170, 60, 170)}},
        {"33", {"☕🥐🍪", QColor(140, 95, 70)}},   {"34", {"🎠🎈🧸", QColor(240, 150, 60)}},
        {"35", {"🎲🃏🧩", QColor(70, 110, 150)}},  {"41", {"💃🩰🎵", QColor(200, 80, 130)}},
        {"42", {"💇✂️💈", QColor(110, 90, 170)}}, {"43", {"💅💎✨", QColor(220, 100, 150)}},
        {"44", {"🧖🌹🧴", QColor(210, 120, 120)}}, {"45", {"💄👁️✨", QColor(190, 90, 110)}},
        {"51", {"💐🌷🌻", QColor(120, 170, 80)}},  {"52", {"🚗🧽💦", QColor(50, 130, 190)}},
        {"53", {"📚✏️🎓", QColor(60, 140, 160)}}, {"54", {"🍼🧸👶", QColor(240, 170, 120)}},
        {"55", {"📷🌄💍", QColor(80, 100, 130)}},  {"56", {"🧹🧺🏠", QColor(90, 160, 150)}},
        {"61", {"🏨🛏️🧳", QColor(60, 90, 150)}},  {"71", {"🎁🌰🍯", QColor(180, 120, 50)}},
        {"81", {"🛍️🏷️🛒", QColor(130, 130, 140)}},
    };
    // value() hands back this default for any unlisted or empty category without adding it to the
    // table.
    return looks.value(category, {"🏪🛍️✨", QColor(241, 161, 72)});
}

QStringList glyphsOf(const char *text)
{
    // Split into user-visible characters (an emoji may be several code points).
    QStringList parts;
    const QString all = QString::fromUtf8(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all);
    int start = 0;
    // The finder starts at position 0, so the first boundary found ends the first glyph. The loop
    // stops when the finder returns -1. An emoji followed by a variation selector stays one part,
    // and empty text gives an empty list.
    for (int end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        parts << all.mid(start, end - start);
        start = end;
    }
    return parts;
}

QFont emojiFont(int pixels)
{
    QFont font(kEmojiFamily);
    font.setPixelSize(pixels);
    return font;
}

void drawGlyph(QPainter &painter, const QString &glyph, const QPointF &centre, int pixels, bool haveEmoji,
               const QColor &fallback)
{
    if (haveEmoji) {
        // Text is drawn with the pen, even a colour glyph.
        painter.setPen(Qt::black);
        painter.setFont(emojiFont(pixels));
        // The box is twice the glyph size on each side and centred on centre, so a glyph drawn at
        // that pixel size fits inside it.
        painter.drawText(QRectF(centre.x() - pixels, centre.y() - pixels, 2.0 * pixels, 2.0 * pixels), Qt::AlignCenter, glyph);
        return;
    }
    // Without the emoji font: a plate with a rim, so the card still reads as a picture.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    // This is a white plate of 0.6 × pixels radius with a 0.4 × pixels disc of the lightened
    // colour inside it, which leaves a rim of 0.2 × pixels.
    painter.drawEllipse(centre, pixels * 0.6, pixels * 0.6);
    painter.setBrush(fallback.lighter(130));
    painter.drawEllipse(centre, pixels * 0.4, pixels * 0.4);
}

QImage card(const QSize &size, const QString &seedText, const QString &category, const QString &caption, bool haveEmoji,
            int variant)
{
    // Variant 0 leaves the hash unchanged. A store's second address (variant 1) gets a different
    // seed, and so a different layout.
    QRandomGenerator random(qHash(seedText) ^ uint(variant * 7919));
    const Look look = lookFor(category);
    QColor base = look.colour;
    // Each store gets its own shade of its category's colour.
    base = QColor::fromHsv((base.hsvHue() + random.bounded(-14, 15) + 360) % 360, qBound(60, base.hsvSaturation() + random.bounded(-30, 20), 255),
                           qBound(120, base.value() + random.bounded(-25, 25), 255));
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, base.lighter(125));
    fill.setColorAt(1, base.darker(120));
    // The gradient covers the whole image, so every pixel of the uninitialised RGB32 image is set.
    painter.fillRect(image.rect(), fill);
    // Soft circles behind the glyphs.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(QColor(255, 255, 255, random.bounded(18, 45)));
        // The radius is 15–44% of the height. On a 330-pixel card a draw of 15 gives 49.5 pixels.
        const qreal r = size.height() * random.bounded(15, 45) / 100.0;
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())), r, r);
    }
    const QStringList glyphs = glyphsOf(look.glyphs);
    // The main glyph is 42% of the height: 138 pixels on a store card (330 high) and 157 on a
    // banner (375 high).
    const int main = size.height() * 42 / 100;
    // Only the horizontal position varies, between 38% and 61% of the width. The vertical position
    // is fixed at 42%.
    const QPointF centre(size.width() * random.bounded(38, 62) / 100.0, size.height() * 0.42);
    if (!glyphs.isEmpty())
        drawGlyph(painter, glyphs.first(), centre, main, haveEmoji, base);
    for (int i = 1; i < glyphs.size(); ++i) {
        const int small = size.height() * random.bounded(14, 22) / 100;
        // Small glyphs alternate sides as i rises, and an odd variant flips the side the first one
        // starts on.
        const bool left = (i + variant) % 2 == 0;
        const QPointF at(left ? size.width() * random.bounded(10, 26) / 100.0 : size.width() * random.bounded(74, 90) / 100.0,
                         size.height() * random.bounded(18, 58) / 100.0);
        drawGlyph(painter, glyphs.at(i), at, small, haveEmoji, base);
    }
    // The name on a band along the bottom.
    const int band = size.height() * 24 / 100;
    painter.fillRect(QRect(0, size.height() - band, size.width(), band), QColor(0, 0, 0, 85));
    QFont text(kTextFamily);
    text.setPixelSize(band * 55 / 100);
    text.setBold(true);
    painter.setFont(text);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, size.height() - band, size.width() - 16, band), Qt::AlignCenter, caption);
    painter.end();
    return image;
}

// An unreadable file gives a null document, as does invalid JSON. array() and object() on it are
// empty, so that section writes no pictures.
QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

// The file name under `folder` that a "{host}/static/<folder>/<name>.jpg" address names, or "".
QString pictureName(const QString &address, const QString &folder)
{
    // For folder "stores", "{host}/static/stores/s1.jpg" yields "s1.jpg".
    // "{host}/static/stores/a/b.jpg" yields "" because of the slash, so nothing is written outside
    // the folder.
    const QString prefix = QStringLiteral("{host}/static/%1/").arg(folder);
    if (!address.startsWith(prefix) || !address.endsWith(QLatin1String(".jpg")))
        return QString();
    const QString name = address.mid(prefix.size());
    return name.contains(QLatin1Char('/')) ? QString() : name;
}

} // namespace

int main(int argc, char **argv)
{
    // This must come before QGuiApplication is built, so the tool can draw and load fonts without
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data-dir> <static-dir>\n", argv[0]);
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(QStringLiteral("stores"));
    out.mkpath(QStringLiteral("banners"));
    // The font check is made once and passed to every card.
    const bool haveEmoji = QFontDatabase::families().contains(kEmojiFamily);
    if (!haveEmoji)
        std::fprintf(stderr, "the colour emoji font is missing (fonts-noto-color-emoji): plain shapes are drawn\n");

    int written = 0;
    const QJsonArray stores = readJson(data + QStringLiteral("/stores.json")).array();
    for (const QJsonValue &value : stores) {
        const QJsonObject entry = value.toObject();
        const QJsonObject store = entry.value(QStringLiteral("store")).toObject();
        // imageURL may list several addresses separated by '|'. Each accepted one gets its own
        // card, with its index as the variant.
        const QStringList addresses = store.value(QStringLiteral("imageURL")).toString().split(QLatin1Char('|'));
        for (int i = 0; i < addresses.size(); ++i) {
            const QString name = pictureName(addresses.at(i), QStringLiteral("stores"));
            if (name.isEmpty())
                continue;
            // The category comes from the entry, not from the store object. The store id seeds the
            // layout and the store name is the caption.
            const QImage image = card(QSize(484, 330), store.value(QStringLiteral("storeId")).toString(),
                                      entry.value(QStringLiteral("category")).toString(),
                                      store.value(QStringLiteral("storeName")).toString(), haveEmoji, i);
            // The first failed save ends the run with status 1. Pictures already written stay on
            // disk.
            if (!image.save(out.filePath(QStringLiteral("stores/") + name), "JPEG", 82))
                return 1;
            ++written;
        }
    }
    const QJsonArray banners = readJson(data + QStringLiteral("/home.json")).object().value(QStringLiteral("carousel")).toArray();
    for (int i = 0; i < banners.size(); ++i) {
        const QJsonObject banner = banners.at(i).toObject();
        const QString name = pictureName(banner.value(QStringLiteral("imageURL")).toString(), QStringLiteral("banners"));
        if (name.isEmpty())
            continue;
        // The title serves as both seed and caption, and the banner's index is the variant.
        const QImage image = card(QSize(750, 375), banner.value(QStringLiteral("title")).toString(),
                                  banner.value(QStringLiteral("category")).toString(),
                                  banner.value(QStringLiteral("title")).toString(), haveEmoji, i);
        if (!image.save(out.filePath(QStringLiteral("banners/") + name), "JPEG", 85))
            return 1;
        ++written;
    }
    // The count covers both folders and is printed only if every save succeeded.
    std::printf("%d pictures written\n", written);
    return 0;
}

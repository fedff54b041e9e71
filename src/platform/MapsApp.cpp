#include "platform/MapsApp.h"

#include "platform/Alert.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace {

MapsApp *g_shared = nullptr;

// Panels show only where someone can see them: never in offscreen runs (tests, CI).
bool showsPanels()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

MapsApp &MapsApp::shared()
{
    return g_shared ? *g_shared : LocalMapsApp::instance();
}

void MapsApp::setShared(MapsApp *app)
{
    g_shared = app;
}

LocalMapsApp &LocalMapsApp::instance()
{
    static LocalMapsApp app;
    return app;
}

bool LocalMapsApp::openMapsWithItems(const QList<MapItem> &items, const QString &directionsMode, bool showsTraffic)
{
    // An empty route returns false and records nothing. With a single item, that item is both the
    // start and the end in `describe`.
    if (items.isEmpty())
        return false;
    // The route is recorded even in offscreen runs, so tests can read it back through
    // `handOffs()`.
    const MapsHandOff handOff{items, directionsMode, showsTraffic};
    m_handOffs.append(handOff);
    if (showsPanels())
        Alert::show(QStringLiteral("地图"), describe(handOff), {QStringLiteral("好")});
    return true;
}

QString LocalMapsApp::describe(const MapsHandOff &handOff)
{
    const auto nameOf = [](const MapItem &item) {
        if (item.isCurrentLocation)
            return QStringLiteral("我的位置");
        // Coordinates are printed with six decimals, so a latitude of 39.9 shows as 39.900000.
        return QStringLiteral("%1（%2, %3）")
            .arg(item.name)
            .arg(item.coordinate.latitude(), 0, 'f', 6)
            .arg(item.coordinate.longitude(), 0, 'f', 6);
    };
    // Only the first and last items are named; any items in between do not appear in the text.
    QString text = QStringLiteral("从 %1 到 %2").arg(nameOf(handOff.items.first()), nameOf(handOff.items.last()));
    // Only the driving mode adds a note; any other mode string adds nothing.
    if (handOff.directionsMode == MapsApp::kDirectionsModeDriving)
        text += QStringLiteral(" · 驾车");
    if (handOff.showsTraffic)
        text += QStringLiteral(" · 显示路况");
    return text;
}

QString LocalMapsApp::describeUrl(const QUrl &url)
{
    // A URL has no spaces to wrap at: without breaks the panel would cut it off.
    static const QRegularExpression parts(QStringLiteral("(\\?|&+)"));
    QString text = url.toString();
    // The `\1` puts the matched "?" or run of "&" back after the newline. The '=' pass then breaks
    // after each equals sign, so "a?x=1&&y=2" becomes "a", "?x=", "1", "&&y=", "2" on separate
    // lines.
    text.replace(parts, QStringLiteral("\n\\1"));
    text.replace(QLatin1Char('='), QStringLiteral("=\n"));
    return text;
}

void LocalMapsApp::showOpenedUrl(const QUrl &url)
{
    if (showsPanels())
        Alert::show(QStringLiteral("地图"), describeUrl(url), {QStringLiteral("好")});
}

#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QString>
#include <QUrl>

// One end of a route handed to a maps app: the user's current location, or a place (a point
// in GCJ-02, as the system maps app takes it) with its name.
struct MapItem
{
    // Whether this is the user's current location (the point and name are then not read).
    bool isCurrentLocation = false;
    QGeoCoordinate coordinate;
    QString name;
};

// A route handed to the system maps app.
struct MapsHandOff
{
    QList<MapItem> items;
    // The directions mode ("driving").
    QString directionsMode;
    // Whether traffic is shown.
    bool showsTraffic = false;
};

// The phone's system maps app, which takes routes from other apps. There is none on this
// machine: the stand-in records every hand-off and, in the running client, shows a panel naming
// the route. The same panel shows a map app's URL the client opened ("baidumap://...").
class MapsApp
{
public:
    // The directions mode for driving.
    static inline const QString kDirectionsModeDriving = QStringLiteral("driving");

    virtual ~MapsApp() = default;
    // The maps app of this run (the stand-in unless a test set another).
    static MapsApp &shared();
    // Makes `app` the maps app (nullptr: the stand-in again; the caller keeps ownership).
    static void setShared(MapsApp *app);

    // Opens the maps app with the route from the first item to the last; false when it cannot.
    virtual bool openMapsWithItems(const QList<MapItem> &items, const QString &directionsMode, bool showsTraffic) = 0;
};

// The maps app stand-in: it records what it is handed and shows it in the running client.
class LocalMapsApp : public MapsApp
{
public:
    // The stand-in of this run.
    static LocalMapsApp &instance();

    bool openMapsWithItems(const QList<MapItem> &items, const QString &directionsMode, bool showsTraffic) override;
    // Every route handed over, in order.
    QList<MapsHandOff> handOffs() const { return m_handOffs; }
    // The text of the panel that names a route ("从 我的位置 到 … · 驾车 · 路况").
    [[nodiscard]] static QString describe(const MapsHandOff &handOff);
    // Shows the panel naming a map app's URL the client opened (the running client only).
    static void showOpenedUrl(const QUrl &url);
    // The text of that panel: the URL whole, broken into lines before its "?" and each run of
    // "&" and after each "=", so that its parts (origin, destination, mode) can be read on a
    // phone-wide panel.
    [[nodiscard]] static QString describeUrl(const QUrl &url);
    // Forgets what was recorded (tests).
    void reset() { m_handOffs.clear(); }

private:
    LocalMapsApp() = default;
    QList<MapsHandOff> m_handOffs;
};

#pragma once

#include "platform/WeakDelegate.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class LocationManager;

// What a location manager tells its delegate; every call arrives on the GUI thread.
class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    // The app's location permission changed (the new status).
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager *manager, int status);
    // New positions (WGS-84), the newest last.
    virtual void locationManagerDidUpdateLocations(LocationManager *manager, const QList<QGeoCoordinate> &locations);
    // Locating failed (the permission was refused, or no position could be found).
    virtual void locationManagerDidFailWithError(LocationManager *manager, const QString &error);
};

// The phone's location service. A started manager reports the device's position (WGS-84) to
// its delegate until stopped. There is no positioning hardware here: the phone is simulated.
// In the running client the position comes from the setting "location" ("latitude,longitude"
// in WGS-84; a point in 临沂市 when unset; "off" turns location services off); tests script
// the simulated phone with the static setters and simulate*() calls.
class LocationManager : public QObject
{
    Q_OBJECT
public:
    // The app's location permission.
    enum AuthorizationStatus {
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        AuthorizedAlways = 3,
        AuthorizedWhenInUse = 4,
    };
    // The best accuracy the phone can give (metres; negative by the phone's convention).
    static constexpr double kDesiredAccuracyBest = -1.0;
    // A distance filter that reports every move.
    static constexpr double kDistanceFilterNone = -1.0;
    // The setting that gives the simulated position.
    static inline const QString kLocationSetting = QStringLiteral("location");
    // The position used when the setting gives none: the centre of 临沂市.
    static QGeoCoordinate defaultPosition();
    // The error text of a refused permission.
    static inline const QString kErrorDenied = QStringLiteral("kCLErrorDomain error 1");
    // The error text when no position could be found.
    static inline const QString kErrorLocationUnknown = QStringLiteral("kCLErrorDomain error 0");

    // A stopped manager with no delegate.
    explicit LocationManager(QObject *parent = nullptr);
    ~LocationManager() override;

    // Whether the phone's location services are on at all.
    static bool locationServicesEnabled();
    // The app's permission as the user left it.
    static AuthorizationStatus authorizationStatus();

    // The delegate while the object it is lives (it must be a QObject to be held).
    LocationManagerDelegate *delegate() const;
    // Sets the delegate that hears about positions and failures.
    void setDelegate(LocationManagerDelegate *delegate);
    // The accuracy asked for, in metres.
    double desiredAccuracy() const { return m_desiredAccuracy; }
    // Asks for an accuracy (kDesiredAccuracyBest for the best).
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    // The distance the device must move before a new position is reported, in metres.
    double distanceFilter() const { return m_distanceFilter; }
    // Sets the distance the device must move before a new position is reported.
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }
    // Whether this manager can ask for the permission to locate while in use (always here).
    bool respondsToRequestWhenInUseAuthorization() const { return true; }
    // Whether this manager can ask for the permission to locate always (always here).
    bool respondsToRequestAlwaysAuthorization() const { return true; }
    // Asks the user for the permission to locate while the app is in use (once; later calls do nothing).
    void requestWhenInUseAuthorization();
    // Starts reporting positions; a refused permission or switched-off services report a failure.
    void startUpdatingLocation();
    // Stops reporting positions.
    void stopUpdatingLocation();
    // Whether the manager reports positions.
    bool isUpdatingLocation() const { return m_updating; }
    // The last position reported by this manager (invalid before one).
    QGeoCoordinate location() const { return m_lastLocation; }

    // The simulated phone (tests and the running client's setting).
    // Turns the phone's location services on or off.
    static void setLocationServicesEnabled(bool enabled);
    // What the user answers when asked for the permission (AuthorizedWhenInUse unless set).
    static void setAuthorizationAnswer(AuthorizationStatus answer);
    // Sets the permission as if the user had answered before.
    static void setAuthorizationStatus(AuthorizationStatus status);
    // The position a manager reports soon after it starts (none: it waits for simulateUpdate).
    static void setSimulatedPosition(const std::optional<QGeoCoordinate> &position);
    // The position a starting manager reports, if any.
    static std::optional<QGeoCoordinate> simulatedPosition();
    // Every updating manager reports these positions now.
    static void simulateUpdate(const QList<QGeoCoordinate> &locations);
    // Every updating manager reports a failure now.
    static void simulateFailure(const QString &error = kErrorLocationUnknown);
    // Back to the phone the settings describe, permission not yet asked.
    static void resetSimulation();
    // The managers alive right now (tests).
    static QList<LocationManager *> managers();

private:
    void tellDelegateLater(std::function<void(LocationManagerDelegate *)> call);
    void reportLocations(const QList<QGeoCoordinate> &locations);
    void reportFailure(const QString &error);

    WeakDelegate<LocationManagerDelegate> m_delegate;
    double m_desiredAccuracy = 100.0;
    double m_distanceFilter = kDistanceFilterNone;
    bool m_updating = false;
    QGeoCoordinate m_lastLocation;
};
